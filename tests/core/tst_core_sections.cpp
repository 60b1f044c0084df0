// A screen's sections table: entering a section shows its panels and puts up its title, back
// follows the table, and the named widgets a view asks for are checked against the ones the
// controller uses when the view state is strict.

#include "RecordingSceneHost.h"
#include "TestEnvironment.h"

#include "ui/ScreenController.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtTest>

#include <memory>

using namespace velmora;

namespace {

// A list with a detail over it, a picture over the detail and a form whose back is decided
// when back is pressed.
class TableScreen : public ScreenController {
public:
    // Builds a table that covers the different kinds of section: with and without a title, with a
    // fixed back target, with an extra action on back, and with a target worked out at the time.
    // The lambdas capture this, so they count into the fields of the screen they belong to.
    TableScreen()
    {
        declareSections(
            {
                { .name = "List",
                    .panels = { "pnlList" },
                    .title = "LISTA",
                    .back = "Dashboard",
                    .onEnter = [this] { ++entered[QStringLiteral("List")]; } },
                { .name = "Detail",
                    .panels = { "pnlList", "pnlDetail" },
                    .title = "DETALLE",
                    .back = "List",
                    .onEnter = [this] { ++entered[QStringLiteral("Detail")]; } },
                { .name = "Picture",
                    .panels = { "pnlDetail", "pnlPicture" },
                    .back = "Detail",
                    .onEnter = [this] { ++entered[QStringLiteral("Picture")]; },
                    .onBack = [this] { ++leftPicture; } },
                { .name = "Form",
                    .panels = { "pnlForm" },
                    .title = "FORMULARIO",
                    .onEnter = [this] { ++entered[QStringLiteral("Form")]; },
                    .backTo = [this] { return formBack; } },
            },
            [this] { ++everyEntering; });
        // Using a widget from the controller is what declares its name; the strict view test
        // relies on "lblName" being known this way.
        ui(QStringLiteral("lblName")).setText(QStringLiteral("Ana"));
    }

    // Counts entries per section name, so a test can tell which section's onEnter ran and how
    // often.
    QHash<QString, int> entered;
    // Counted by the action given beside the table, which runs on entering a section of the table,
    // whichever one it is.
    int everyEntering = 0;
    int leftPicture = 0;
    // Read when back is pressed, so a test may set it after the screen is built. It may name a
    // section or another screen; empty means stay.
    QString formBack;
};

// The panels named by the table above. Tests go through the full list, so a panel wrongly left
// visible is noticed as well as a missing one.
const QStringList kEveryPanel { "pnlList", "pnlDetail", "pnlPicture", "pnlForm" };

// What the given QML expression reads of the screen, evaluated as a view binds it.
QString readThroughView(QQmlEngine& engine, ScreenController& screen, const QString& expression)
{
    // The locals are destroyed in reverse order, so the created view goes before the context its
    // binding reads from.
    QQmlContext context(engine.rootContext());
    context.setContextProperty(QStringLiteral("controller"), &screen);
    QQmlComponent component(&engine);
    // The expression becomes the binding of a string property, which is evaluated while the
    // component is created. That evaluation is what asks the screen for the widget name.
    component.setData(
        QStringLiteral("import QtQuick\nItem { property string read: %1 }").arg(expression).toUtf8(), QUrl());
    std::unique_ptr<QObject> view(component.create(&context));
    // If the QML cannot be created, the error text is returned in place of the value, so a
    // comparison on it shows the reason.
    return view ? view->property("read").toString() : component.errorString();
}

} // namespace

// Each row gets a new scene host before its screen is built. The screens are locals of the test
// functions, so they are gone by the time cleanup drops the host.
class TestSections : public QObject {
    Q_OBJECT

    std::unique_ptr<test::RecordingSceneHost> host;

private slots:
    void init()
    {
        test::freshRun();
        host = std::make_unique<test::RecordingSceneHost>(QStringLiteral("Table"));
    }
    void cleanup()
    {
        host.reset();
        // Strictness is a static setting that outlives the screen, so it is turned off again for
        // the tests that do not set it.
        ViewState::setStrict(false);
    }

    void enteringShowsThePanelsAndTitleOfTheSection_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("title");
        QTest::newRow("top") << "List" << QStringList { "pnlList" } << "LISTA";
        QTest::newRow("over the top") << "Detail" << QStringList { "pnlList", "pnlDetail" } << "DETALLE";
        // A section without a title leaves the one that is up.
        QTest::newRow("untitled") << "Picture" << QStringList { "pnlDetail", "pnlPicture" } << "antes";
        QTest::newRow("apart") << "Form" << QStringList { "pnlForm" } << "FORMULARIO";
        // A name the table does not have hides every panel and is entered all the same.
        QTest::newRow("not in the table") << "Elsewhere" << QStringList {} << "antes";
    }
    void enteringShowsThePanelsAndTitleOfTheSection()
    {
        QFETCH(QString, section);
        QFETCH(QStringList, shown);
        QFETCH(QString, title);
        TableScreen screen;
        // A known title is put up first, so a section without one can be seen to leave it alone.
        screen.ui(QStringLiteral("lblTitle")).setText(QStringLiteral("antes"));
        QSignalSpy changes(&screen, &ScreenController::currentSectionChanged);

        screen.SetPanel(section);

        QCOMPARE(screen.currentSection(), section);
        QCOMPARE(changes.count(), 1);
        // Both directions are checked: for "Picture", pnlDetail and pnlPicture must show while
        // pnlList and pnlForm must be hidden.
        for (const QString& panel : kEveryPanel)
            QVERIFY2(screen.ui(panel).shown() == shown.contains(panel), qPrintable(panel));
        QCOMPARE(screen.ui(QStringLiteral("lblTitle")).text(), title);
        // section() gives null for a name outside the table. "Elsewhere" therefore expects no
        // entering action at all, although currentSection still takes the name.
        const bool inTable = screen.section(section) != nullptr;
        QCOMPARE(screen.entered.value(section), inTable ? 1 : 0);
        QCOMPARE(screen.everyEntering, inTable ? 1 : 0);
    }

    // Entering the section that shows runs its entering again, once, and says nothing changed.
    void enteringTheSameSectionAgainRunsItsEnteringOnce()
    {
        TableScreen screen;
        screen.SetPanel(QStringLiteral("Detail"));
        QSignalSpy changes(&screen, &ScreenController::currentSectionChanged);
        screen.SetPanel(QStringLiteral("Detail"));
        QCOMPARE(changes.count(), 0);
        // One entry from the first SetPanel and one from the repeat.
        QCOMPARE(screen.entered.value(QStringLiteral("Detail")), 2);
        // The detail also shows the list's panel, but sharing a panel does not count as entering
        // the list's section.
        QCOMPARE(screen.entered.value(QStringLiteral("List")), 0);
    }

    void backGoesWhereTheTableSays_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("formBack");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("screen");
        // The screen column names what the scene host must have been asked to open; empty means
        // nothing. A back target that is a section of the table is entered in place, while another
        // name, such as "Dashboard" here, is opened as a screen.
        QTest::newRow("top to the parent screen") << "List"
                                                  << ""
                                                  << "List"
                                                  << "Dashboard";
        QTest::newRow("detail to the list") << "Detail"
                                            << ""
                                            << "List"
                                            << "";
        QTest::newRow("picture to the detail") << "Picture"
                                               << ""
                                               << "Detail"
                                               << "";
        QTest::newRow("decided: a section") << "Form"
                                            << "Detail"
                                            << "Detail"
                                            << "";
        // The same rule holds for a target decided at the time: "Payments" is no section, so the
        // form stays current and the host opens the screen.
        QTest::newRow("decided: a screen") << "Form"
                                           << "Payments"
                                           << "Form"
                                           << "Payments";
        QTest::newRow("decided: stay") << "Form"
                                       << ""
                                       << "Form"
                                       << "";
        // Outside the table (before any section is entered) back does nothing.
        QTest::newRow("before any section") << ""
                                            << ""
                                            << ""
                                            << "";
        QTest::newRow("not in the table") << "Elsewhere"
                                          << ""
                                          << "Elsewhere"
                                          << "";
    }
    void backGoesWhereTheTableSays()
    {
        QFETCH(QString, from);
        QFETCH(QString, formBack);
        QFETCH(QString, section);
        QFETCH(QString, screen);
        TableScreen table;
        table.formBack = formBack;
        if (!from.isEmpty())
            table.SetPanel(from);
        // Forgets the entry made while getting to the starting section, so the counts below belong
        // to Return alone.
        table.entered.clear();

        table.Return();

        QCOMPARE(table.currentSection(), section);
        QCOMPARE(host->opened, screen.isEmpty() ? QStringList() : QStringList { screen });
        // The section back lands on is entered once, with its entering actions.
        const bool movedWithin = section != from;
        // From "Detail" the list is entered once; from "List" the section stays the same and the
        // count is 0, because another screen opens instead.
        QCOMPARE(table.entered.value(section), movedWithin ? 1 : 0);
        // The picture's onBack runs in addition to its fixed back target and does not replace it.
        QCOMPARE(table.leftPicture, from == QLatin1String("Picture") ? 1 : 0);
    }

    void viewNamesAreCheckedWhenStrict_data()
    {
        QTest::addColumn<bool>("strict");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QStringList>("undeclared");
        QTest::newRow("a name the controller set") << true << R"(controller.ui.get("lblName").text)" << QStringList {};
        // The table itself declares its panels, including one that the current section keeps
        // hidden.
        QTest::newRow("a panel of the table") << true << R"(controller.ui.get("pnlPicture").shown)" << QStringList {};
        QTest::newRow("a misspelt name") << true << R"(controller.ui.get("lblNmae").text)" << QStringList { "lblNmae" };
        // A name asked for within a panel is reported with the panel in front, which tells it
        // apart from the same name asked of the screen.
        QTest::newRow("a misspelt name in a panel")
            << true << R"(controller.part("pnlDetail").get("lblNmae").text)" << QStringList { "pnlDetail/lblNmae" };
        QTest::newRow("not strict") << false << R"(controller.ui.get("lblNmae").text)" << QStringList {};
    }
    void viewNamesAreCheckedWhenStrict()
    {
        QFETCH(bool, strict);
        QFETCH(QString, expression);
        QFETCH(QStringList, undeclared);
        ViewState::setStrict(strict);
        TableScreen screen;
        screen.SetPanel(QStringLiteral("List"));
        QQmlEngine engine;

        // The value read is of no interest here; asking for the name is what may leave a record.
        readThroughView(engine, screen, expression);

        QCOMPARE(screen.undeclaredWidgets(), undeclared);
    }

    // A list's row is checked as the screen is: its delegate asks for the names the row holds.
    void aRowsMisspeltNameIsReported()
    {
        ViewState::setStrict(true);
        TableScreen screen;
        ListModel list(&screen);
        // The function fills the row for the appended item. By setting "Title" it declares that
        // name for the row.
        list.append<QString>(
            QString(), [](ViewState& row, const QString&) { row(QStringLiteral("Title")).setText("Uno"); });

        list.item(0).get(QStringLiteral("Title"));
        QCOMPARE(screen.undeclaredWidgets(), QStringList());
        // The row's misspelt name must reach the screen's own list, with "row/" in front.
        list.item(0).get(QStringLiteral("Ttle"));
        QCOMPARE(screen.undeclaredWidgets(), QStringList { "row/Ttle" });
    }

    // A name the controller uses after the view first asked for it is the controller's: the
    // check is made once the screen has filled itself.
    void aNameTheControllerUsesLaterIsDeclared()
    {
        ViewState::setStrict(true);
        TableScreen screen;
        QQmlEngine engine;
        // The view asks first, so the widget is still empty and its name is undeclared at this
        // point.
        QCOMPARE(readThroughView(engine, screen, R"(controller.ui.get("lblPhone").text)"), QString());
        QCOMPARE(screen.undeclaredWidgets(), QStringList { "lblPhone" });

        screen.ui(QStringLiteral("lblPhone")).setText(QStringLiteral("4421234567"));

        // The same query that gave "lblPhone" above now gives nothing: declaring a name later
        // takes it off the list.
        QCOMPARE(screen.undeclaredWidgets(), QStringList());
    }
};

// The tests create QtQuick items, so a full GUI application is used here.
QTEST_MAIN(TestSections)
#include "tst_core_sections.moc"
