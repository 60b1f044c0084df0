# The voting and facility-booking tests (screens, and end to end against the stand-in server).
velmora_add_test(tst_voting SOURCES community/tst_voting.cpp LIBS velmora_client)
velmora_add_test(tst_facilities SOURCES community/tst_facilities.cpp LIBS velmora_client)
velmora_add_test(tst_voting_facilities_devserver SOURCES community/tst_voting_facilities_devserver.cpp LIBS velmora_client velmora_devserver_testkit)
