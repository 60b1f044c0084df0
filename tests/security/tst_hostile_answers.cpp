// Every call of one part of the client against hostile answers: refused, cut, timed out,
// server errors, bodies that are no envelope or do not fit, a 1 MB text and an answer above the
// size limit. After each the client still runs, the loader is gone, the screen keeps its rows,
// the stored login is as it was and the interface thread never stalled for more than 100 ms.
// Built once per part (HOSTILE_CALLS names the part's table).

#include "HostileCalls.h"

#include <QtTest>

using namespace velmora::test::hostile;

class TestHostileAnswers : public QObject {
    Q_OBJECT

    Harness harness { HOSTILE_CALLS() };

private slots:
    void initTestCase() { QVERIFY(harness.start()); }
    void aCallSurvivesEveryAnswer_data() { harness.addRows(); }
    void aCallSurvivesEveryAnswer() { harness.runRow(); }
    void everyEndpointSentIsInTheTable() { harness.verifyCoverage(endpointsOf(allCalls())); }
};

QTEST_MAIN(TestHostileAnswers)
#include "tst_hostile_answers.moc"
