// The shell's screen services: navigation by name, the back key, sections, alerts with
// their timing, money texts, the carousel and the routing of opened push notifications.

#include "RecordingSceneHost.h"
#include "TestEnvironment.h"
#include "text/DisplayText.h"

#include "app/Navigator.h"
#include "state/AppDataConfig.h"
#include "state/PushNotificationsHandler.h"
#include "time/Clock.h"
#include "ui/LoadSceneController.h"
#include "ui/MenuController.h"
#include "ui/ScreenController.h"
#include "ui/UtilsCommon.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using namespace velmora;

namespace {

// Screen whose Return() only adds to a counter, so a test can tell whether the back key reached
// it. The counter belongs to the caller and must outlive the screen.
class StubScreen : public ScreenController {
public:
    explicit StubScreen(int* returns)
        : m_returns(returns)
    {
        // Both sections list pnlHeader, so a switch between them has one panel to hide, one to
        // show and one that belongs to both.
        declareSections({
            { .name = "User", .panels = { "pnlUser", "pnlHeader" } },
            { .name = "ViewCodes", .panels = { "pnlCodes", "pnlHeader" } },
        });
    }
    void Return() override { ++*m_returns; }

private:
    int* m_returns;
};

} // namespace

// Qt Test calls init() and cleanup() around each test function and each data row, so a test starts
// with a zero counter and the clock at the same manual time. The screens a test makes through
// screens() share the one `returns` counter.
class TestShell : public QObject {
    Q_OBJECT

    int returns = 0;
    QList<QPointer<ScreenController>> made;

    // The table the Navigator tests work with. The last field says whether the back key reaches
    // the screen: false for Login, true for the other two. Names left out of this list, such as
    // "Voting", stand for screens that are not built.
    QList<ScreenEntry> screens()
    {
        // The factory captures `this` and hands out the address of `returns`, so neither the table
        // nor a screen made from it may outlive the test object.
        auto make = [this] {
            auto* s = new StubScreen(&returns);
            made.append(s);
            return s;
        };
        return { { QStringLiteral("Login"), QUrl(), make, false }, { QStringLiteral("Dashboard"), QUrl(), make, true },
            { QStringLiteral("Payments"), QUrl(), make, true } };
    }

private slots:
    void init()
    {
        test::freshRun();
        returns = 0;
        made.clear();
        // With manual time a wait ends only when a test calls Clock::advance(), which makes the
        // alert timings exact and independent of the machine's speed.
        Clock::useManualTime(QDateTime(QDate(2026, 12, 23), QTime(9, 0)));
    }
    // Runs after a failed test too, so a failure does not leave the manual clock in force.
    void cleanup() { Clock::useSystemTime(); }

    void openingDestroysThePreviousScreen()
    {
        Navigator nav(screens());
        // OpenNow() has switched by the time it returns, so controller() below is already Login's
        // screen. OpenScene() only asks for the switch, which is why Login is still current right
        // after it.
        nav.OpenNow(QStringLiteral("Login"));
        // A QPointer turns null when its object is destroyed. A plain pointer would dangle and
        // could not show that the old screen is gone.
        QPointer<ScreenController> login = nav.controller();
        nav.OpenScene(QStringLiteral("Dashboard"));
        QCOMPARE(nav.CurrentScene(), QStringLiteral("Login")); // opens on the next turn
        WAIT_COMPARE(nav.CurrentScene(), QStringLiteral("Dashboard"));
        QVERIFY(login.isNull());
    }

    void aScreenNotBuiltIsIgnored_data()
    {
        // Neither name is in screens(), and the navigator must treat both alike: a warning, and
        // the current screen stays.
        QTest::addColumn<QString>("name");
        QTest::newRow("known, not built") << QStringLiteral("Voting");
        QTest::newRow("unknown") << QStringLiteral("NoSuchScreen");
    }
    void aScreenNotBuiltIsIgnored()
    {
        QFETCH(QString, name);
        Navigator nav(screens());
        nav.OpenNow(QStringLiteral("Dashboard"));
        QPointer<ScreenController> dashboard = nav.controller();
        // Must come before the call that logs. It also makes the warning compulsory: the test
        // fails if no warning containing the name arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(name));
        nav.OpenScene(name);
        // Gives a deferred opening its chance to run. Without this the checks below would pass
        // simply because nothing had happened yet.
        QCoreApplication::processEvents();
        QCOMPARE(nav.CurrentScene(), QStringLiteral("Dashboard"));
        // The name alone would also match a Dashboard that had been destroyed and built again; the
        // pointer shows it is the same screen.
        QVERIFY(!dashboard.isNull());
    }

    // A control leading to a screen this build lacks tells the user it comes soon; one whose
    // screen is in the table opens it.
    void aControlForAScreenNotBuiltSaysItComesSoon_data()
    {
        QTest::addColumn<QString>("name");
        // `built` is the answer expected from IsBuilt() and also picks which of the two outcomes
        // the test goes on to check.
        QTest::addColumn<bool>("built");
        QTest::newRow("in the table") << QStringLiteral("Payments") << true;
        QTest::newRow("known, not built") << QStringLiteral("Voting") << false;
        QTest::newRow("unknown") << QStringLiteral("NoSuchScreen") << false;
    }
    void aControlForAScreenNotBuiltSaysItComesSoon()
    {
        QFETCH(QString, name);
        QFETCH(bool, built);
        Navigator nav(screens());
        nav.OpenNow(QStringLiteral("Dashboard"));
        ScreenController* dashboard = nav.controller();
        QCOMPARE(dashboard->IsBuilt(name), built);
        // The request goes through the screen instead of the navigator, because the alert for a
        // missing screen appears on the screen that asked, which stays open.
        dashboard->LoadScene(name);
        // Once Payments is open the Dashboard has been destroyed, so `dashboard` must not be used
        // any more and this case ends here.
        if (built) {
            WAIT_COMPARE(nav.CurrentScene(), name);
            return;
        }
        QCoreApplication::processEvents();
        QCOMPARE(nav.CurrentScene(), QStringLiteral("Dashboard"));
        QVERIFY(dashboard->alert().shown());
        QCOMPARE(dashboard->alert().titleText(), QStringLiteral("Disponible próximamente"));
        QCOMPARE(dashboard->alert().Type, 1);
    }

    // Both requests are made before the event loop runs again, so the second is made while the
    // first is still waiting. The later name must win.
    void severalOpensInOneTurnEndOnTheLast()
    {
        Navigator nav(screens());
        nav.OpenNow(QStringLiteral("Login"));
        nav.OpenScene(QStringLiteral("Payments"));
        nav.OpenScene(QStringLiteral("Dashboard"));
        WAIT_COMPARE(nav.CurrentScene(), QStringLiteral("Dashboard"));
    }

    // Login's entry has false as its last field, so back() leaves the counter at 0. Dashboard's
    // has true, and the same key brings it to 1.
    void backKeyCallsReturnExceptWhereIgnored()
    {
        Navigator nav(screens());
        nav.OpenNow(QStringLiteral("Login"));
        nav.back();
        QCOMPARE(returns, 0);
        nav.OpenNow(QStringLiteral("Dashboard"));
        nav.back();
        QCOMPARE(returns, 1);
    }

    // Only one previous screen is remembered, so going back twice swaps between two screens. From
    // Dashboard, LoadScene() opens Payments; the first BackScene() opens Dashboard and remembers
    // Payments; the second opens Payments and remembers Dashboard again.
    void loadSceneRemembersWhereTheUserCameFrom()
    {
        // Stands in for the navigator: it starts with Dashboard as the current scene and notes the
        // names it is asked to open, in order, without building a screen.
        test::RecordingSceneHost host(QStringLiteral("Dashboard"));
        AppDataConfig* config = AppDataConfig::Instance();
        LoadSceneController back;
        back.BackScene(); // nothing remembered yet
        QVERIFY(host.opened.isEmpty());

        LoadSceneController toPayments(QStringLiteral("Payments"));
        toPayments.LoadScene();
        QCOMPARE(config->PreviousScene, QStringLiteral("Dashboard"));
        QCOMPARE(config->ActualScene, QStringLiteral("Payments"));
        back.BackScene();
        back.BackScene();
        QCOMPARE(host.opened,
            (QStringList { QStringLiteral("Payments"), QStringLiteral("Dashboard"), QStringLiteral("Payments") }));
        QCOMPARE(config->PreviousScene, QStringLiteral("Dashboard"));
    }

    // Choosing a section shows its own panels and hides those that belong only to the other.
    // pnlHeader is in both, so it must not be hidden along with the section being left.
    void setPanelShowsOneSection()
    {
        StubScreen screen(&returns);
        screen.SetPanel(QStringLiteral("ViewCodes"));
        QCOMPARE(screen.currentSection(), QStringLiteral("ViewCodes"));
        QVERIFY(screen.ui(QStringLiteral("pnlCodes")).shown());
        QVERIFY(screen.ui(QStringLiteral("pnlHeader")).shown());
        QVERIFY(!screen.ui(QStringLiteral("pnlUser")).shown());
        screen.SetPanel(QStringLiteral("User"));
        QVERIFY(!screen.ui(QStringLiteral("pnlCodes")).shown());
        QVERIFY(screen.ui(QStringLiteral("pnlUser")).shown());
    }

    // A second Show() replaces the texts but does not put off the hiding started by the first.
    // Shown at 0 ms and again at 3000 ms, the alert is still up at 4999 ms and gone at 5000 ms.
    // Hiding leaves the last texts in place.
    void alertHidesFiveSecondsAfterEachShow()
    {
        AlertMessage alert;
        alert.Show(QStringLiteral("Guardado"), QStringLiteral("Se ha guardado el vehículo"), 0);
        QVERIFY(alert.shown());
        QCOMPARE(alert.titleText(), QStringLiteral("Guardado"));
        // The third argument of Show() is an index into typesColor, so type 0 takes the first
        // colour.
        QCOMPARE(alert.indicatorColor(), alert.typesColor.at(0));
        Clock::advance(3000);
        alert.Show(QStringLiteral("Aviso"), QStringLiteral("Segundo"), 1);
        Clock::advance(1999);
        QVERIFY(alert.shown());
        Clock::advance(1); // the first wait ends 5 s after the first Show
        QVERIFY(!alert.shown());
        QCOMPARE(alert.contentText(), QStringLiteral("Segundo"));
    }

    void alertWithoutAutoHideStays()
    {
        AlertMessage alert;
        alert.AutoHideEnabled = false;
        alert.Show(QStringLiteral("Error"), QStringLiteral("Sin conexión"), 2);
        // Twelve times the usual five seconds, so a hide that was still scheduled would show up
        // here.
        Clock::advance(60000);
        QVERIFY(alert.shown());
        alert.Hide();
        QVERIFY(!alert.shown());
    }

    void aClosedScreenTakesItsWaitsWithIt()
    {
        // Made on the heap so that the test can destroy it while its hide is still pending.
        auto* alert = new AlertMessage;
        alert->Show();
        QCOMPARE(Clock::pendingWaits(), 1);
        delete alert;
        QCOMPARE(Clock::pendingWaits(), 0);
        // Runs past the five seconds at which the hide was due. A wait left behind by the
        // destructor would now call into freed memory.
        Clock::advance(10000); // nothing runs on the deleted alert
    }

    // Two decimals in every row, with the separators of the default locale: 1234.5 gives
    // "1,234.50" in en_US and "1.234,50" in de_DE. 0.999 checks the edge where rounding carries
    // into the whole part.
    void currencyText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << "en_US" << 0.0 << "0.00";
        QTest::newRow("below one") << "en_US" << 0.5 << "0.50";
        QTest::newRow("thousands") << "en_US" << 1234.5 << "1,234.50";
        QTest::newRow("negative is grouped too") << "en_US" << -1234.5 << "-1,234.50";
        QTest::newRow("rounds up to one") << "en_US" << 0.999 << "1.00";
        QTest::newRow("device separators") << "de_DE" << 1234.5 << "1.234,50";
        QTest::newRow("device separators below one") << "de_DE" << 0.5 << "0,50";
    }
    void currencyText()
    {
        QFETCH(QString, locale);
        QFETCH(double, amount);
        QFETCH(QString, text);
        // A default-constructed QLocale is the default of that moment, so it has to be taken
        // before setDefault() replaces it.
        const QLocale previous;
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(display::AmountNumber(amount), text);
        QLocale::setDefault(previous);
    }

    // With three items the counter runs 0, 1, 2 and then back to 0, and one step left from 0 gives
    // 2. With no items there is nothing to step to, and it stays at 0.
    void carouselWraps()
    {
        ScrollerController scroller;
        scroller.GoRight(); // empty: ignored
        QCOMPARE(scroller.counter(), 0);
        scroller.RefreshScroller(3);
        scroller.GoRight();
        scroller.GoRight();
        QCOMPARE(scroller.counter(), 2);
        scroller.GoRight();
        QCOMPARE(scroller.counter(), 0);
        scroller.GoLeft();
        QCOMPARE(scroller.counter(), 2);
    }

    // ShowOptions() names the page to move to, and OnCentered() reports that it has arrived.
    // isShowOption() and arrowFlipped() are read only after that report. The same ShowOptions()
    // call leads to Options the first time and back to Protect the second.
    void menuFollowsTheCentredPage()
    {
        MenuController menu;
        menu.ShowOptions();
        QCOMPARE(menu.centeredPage(), QStringLiteral("Options"));
        QVERIFY(menu.backOptions());
        menu.OnCentered(QStringLiteral("Options"));
        QVERIFY(menu.isShowOption());
        QVERIFY(!menu.arrowFlipped());
        menu.ShowOptions();
        QCOMPARE(menu.centeredPage(), QStringLiteral("Protect"));
        menu.OnCentered(QStringLiteral("Protect"));
        QVERIFY(!menu.isShowOption());
        QVERIFY(menu.arrowFlipped());
        QVERIFY(!menu.backOptions());
    }

    void openedNotificationRouting_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QVariantMap>("data");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QString>("internalSection");
        // Carries the same data as the payment row below, so the missing user is the only reason
        // nothing opens.
        QTest::newRow("no user") << false << QVariantMap { { "TypeNotification", "payment" } } << QStringList {} << "";
        QTest::newRow("payment") << true << QVariantMap { { "TypeNotification", "payment" } }
                                 << QStringList { "Payments" } << "";
        QTest::newRow("watch") << true << QVariantMap { { "TypeNotification", "Vigilant" } }
                               << QStringList { "Vigilant" } << "";
        QTest::newRow("sos") << true << QVariantMap { { "TypeNotification", "sos" } } << QStringList { "sos" } << "";
        QTest::newRow("other type") << true << QVariantMap { { "TypeNotification", "news" } } << QStringList {} << "";
        // The type and the screen name are handled separately, so one notification can open two
        // screens. The order matters, since the last one asked for is where the user ends up.
        QTest::newRow("both keys, screen last")
            << true << QVariantMap { { "TypeNotification", "payment" }, { "LoadScene", "Voting" } }
            << QStringList { "Payments", "Voting" } << "";
        // AccessControl also leaves "ViewCodes" in InternalSection. The other rows expect that
        // field to stay empty.
        QTest::newRow("access codes") << true << QVariantMap { { "LoadScene", "AccessControl" } }
                                      << QStringList { "AccessControl" } << "ViewCodes";
        QTest::newRow("no data") << true << QVariantMap {} << QStringList {} << "";
    }
    void openedNotificationRouting()
    {
        QFETCH(bool, loggedIn);
        QFETCH(QVariantMap, data);
        QFETCH(QStringList, opened);
        QFETCH(QString, internalSection);
        test::RecordingSceneHost host(QStringLiteral("Dashboard"));
        // An empty profile is enough to count as logged in; what matters is that one is set, not
        // what it holds.
        if (loggedIn)
            AppDataConfig::Instance()->CurrentProfileUser = ProfileUserNeighbor {};
        PushNotificationsHandler::Instance()->HandleNotificationOpened(
            { QStringLiteral("t"), QStringLiteral("b"), data });
        QCOMPARE(host.opened, opened);
        QCOMPARE(AppDataConfig::Instance()->InternalSection, internalSection);
    }
};

// Runs with a QCoreApplication and needs no display: the table's view URLs are empty and the tests
// work on controllers only.
QTEST_GUILESS_MAIN(TestShell)
#include "tst_shell.moc"
