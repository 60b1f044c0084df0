// The self-test's check of the widget names a view asks for: a name the client's C++ writes
// (as it is, or as a prefix and a number) is a controller's; a misspelt one is reported.

#include "tours/WidgetNameCheck.h"

#include <QtTest>

using namespace velmora;

class TestWidgetNames : public QObject {
    Q_OBJECT

private slots:
    void namesTheCodeDoesNotWriteAreReported_data()
    {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("reported");
        QTest::newRow("a section's panel") << "pnlMain" << false;
        QTest::newRow("a label the tags screen sets") << "lblDebtor" << false;
        QTest::newRow("that label misspelt") << "lblDebtr" << true;
        QTest::newRow("in a panel") << "pnlInfoUser/lblPhone" << false;
        QTest::newRow("misspelt in a list's row") << "row/Nmae" << true;
        QTest::newRow("numbered in the code") << "row/bar_3" << false;
        QTest::newRow("a number on a name the code does not write") << "row/bra_3" << true;
    }
    void namesTheCodeDoesNotWriteAreReported()
    {
        QFETCH(QString, asked);
        QFETCH(bool, reported);
        QCOMPARE(namesNoControllerDeclares({ asked }), reported ? QStringList { asked } : QStringList());
    }
};

QTEST_GUILESS_MAIN(TestWidgetNames)
#include "tst_widget_names.moc"
