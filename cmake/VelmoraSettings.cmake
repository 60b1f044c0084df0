# Build settings of the client. Each one can be overridden at run time by the environment
# variable of the same name or by the matching command-line option (velmora --help).
set(VELMORA_SERVER_URL "http://127.0.0.1:8787/api/Mobile/" CACHE STRING "Server API base URL, ending in /api/Mobile/")
set(VELMORA_WEB_URL "http://127.0.0.1:8787/" CACHE STRING "Base URL of the service's web site, with trailing slash")
set(VELMORA_PREFS_KEY "VelmoraPrefs2026Key" CACHE STRING "Key of the encrypted preferences and of the authorization token")
set(VELMORA_PUSH_APP_ID "6f1c2b4e-8a3d-4c5e-9b7f-2d1e0a9c8b7d" CACHE STRING "Push service application identifier (GUID)")
set(VELMORA_PUSH_SENDER_ID "4815162342108" CACHE STRING "Push sender identifier (13 digits)")
set(VELMORA_REQUEST_TIMEOUT "30" CACHE STRING "Seconds a request may go without an answer")
set(VELMORA_MAX_ANSWER_MB "16" CACHE STRING "Megabytes above which an answer is refused as a transport failure")
set(VELMORA_PROFILE_CODE_SECONDS "300" CACHE STRING "Seconds a profile access code stays valid (the server's setting)")
set(VELMORA_TEST_USER "" CACHE STRING "User of the diagnostic screen's secure probe (none unless set)")
set(VELMORA_TEST_PASSWORD "" CACHE STRING "Password of the diagnostic screen's secure probe (none unless set)")
set(VELMORA_MAPS_HOST "maps.google.com" CACHE STRING "Host of the maps web pages that show an alert's position (https)")
