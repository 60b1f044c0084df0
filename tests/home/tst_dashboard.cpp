// The dashboard: what each standing shows, the splash, the badges, the property list and
// switching, the profile picture upload, and the profile access code with its countdown.

#include "LoopbackServer.h"
#include "RecordingSceneHost.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "account/LogoutController.h"
#include "home/DashboardController.h"
#include "net/ServerConnect.h"
#include "state/AppDataConfig.h"
#include "state/DashboardNotification.h"
#include "state/EncryptedPreferences.h"
#include "time/Clock.h"

#include <QtTest>

using namespace velmora;
using test::envelope;

namespace {

// The manual time that init() sets. The access code tests date their codes as offsets from it, so
// the seconds left come out as exact numbers whenever the suite runs.
const QDateTime kNow(QDate(2026, 12, 23), QTime(15, 0), Qt::UTC);

// What varies between properties in these tests. The defaults give an owner who is not in debt,
// with no roles, no areas and no splash. Tests fill it by position, as in { owner, roles, areas,
// financial, preloader }, so the order of the fields must stay as it is.
struct Standing {
    bool owner = true;
    QStringList roles;
    QStringList areas;
    QString financialStatus = QStringLiteral("Pay");
    QString preloader;
};

// Builds a property from a standing. The name follows the id, so id 9 gives "Casa 9", while the
// association is the same for each id, so two of these properties differ in id, name and standing
// alone.
NeighborProperty aProperty(int id, const Standing& s = {})
{
    NeighborProperty p;
    p.Id = id;
    p.Name = QStringLiteral("Casa %1").arg(id);
    p.IsOwner = s.owner;
    p.RolesUser = s.roles;
    p.Areas = s.areas;
    p.FinancialStatus = s.financialStatus;
    AssociationNeighbor a;
    a.Id = 7;
    a.Name = QStringLiteral("Residencial Las Palmas");
    a.EnabledPreloader = s.preloader;
    p.Assocation = a;
    return p;
}

// Puts user 42 and the property straight into the shared state, with no request to the server.
// Tests that open a dashboard call it first, then change single fields of the stored user where
// they need more.
void logIn(const NeighborProperty& p)
{
    ProfileUserNeighbor user;
    user.Id = 42;
    user.Name = QStringLiteral("Lucía");
    user.LastName = QStringLiteral("Hernández");
    AppDataConfig::Instance()->CurrentProfileUser = user;
    AppDataConfig::Instance()->CurrentProperty = p;
}

// The server's counters as JSON text. A badge shows total minus seen: with (3, 1) the news badge
// reads 2 and payments read 2 - 0 = 2, while voting gives 1 - 1 = 0 and sos gives 1 - 4, which is
// below zero.
QString countersJson(int totNotices, int notices)
{
    DashboardProperty d;
    d.TotNotices = totNotices;
    d.Notices = notices;
    d.TotPayments = 2;
    d.Payments = 0;
    d.TotVoting = 1;
    d.Voting = 1;
    d.Totsos = 1;
    d.sos = 4;
    return QString::fromUtf8(json::toJson(d));
}

// Every count different, so that a changed field shows in the record sent back.
DashboardProperty distinctCounters()
{
    DashboardProperty d;
    d.Notices = 1;
    d.TotNotices = 11;
    d.Community = 2;
    d.TotCommunity = 12;
    d.Comments = 3;
    d.TotComments = 13;
    d.Vigilant = 4;
    d.TotVigilant = 14;
    d.sos = 5;
    d.Totsos = 15;
    d.Payments = 6;
    d.TotPayments = 16;
    d.Voting = 7;
    d.TotVoting = 17;
    return d;
}

// The counters travel as JSON text inside the envelope's "Dashboard" entry, not as a nested
// object, so they are serialised here before the envelope is built around them.
QByteArray countersAnswer(const DashboardProperty& d)
{
    return envelope(
        QStringLiteral("Success"), {}, { { QStringLiteral("Dashboard"), QString::fromUtf8(json::toJson(d)) } });
}

} // namespace

// Runs a real DashboardController against a local server and a host that records the scenes asked
// for. The clock is manual but the network is not, so timers are driven with Clock::advance() and
// answers are awaited with the WAIT_ macros or waitUntil().
class TestDashboard : public QObject {
    Q_OBJECT

    std::unique_ptr<test::LoopbackServer> server;
    std::unique_ptr<test::RecordingSceneHost> host;

    // The host must know the controller before Start() runs, because Start() already sends
    // requests and shows panels. The caller owns the screen and the host just points at it; a
    // second call moves the host on to the newer screen.
    std::unique_ptr<DashboardController> open()
    {
        auto screen = std::make_unique<DashboardController>();
        host->controller = screen.get();
        screen->Start();
        return screen;
    }

    // Returns copies of the captured requests, so a test can keep the result while the server goes
    // on receiving.
    QList<test::CapturedRequest> updatesSent() const
    {
        QList<test::CapturedRequest> updates;
        for (const auto& r : server->requests()) {
            if (r.endpoint() == "UpdateDashboardPropertyNeighbor")
                updates.append(r);
        }
        return updates;
    }
    // The updates on the wire once this many have arrived (or the wait is over).
    QList<test::CapturedRequest> updatesOnceThereAre(qsizetype count)
    {
        // The result of the wait is not looked at here. After a timeout the caller gets a shorter
        // list, and extra updates are returned too, so callers compare the size themselves.
        test::waitUntil([&] { return updatesSent().size() >= count; });
        return updatesSent();
    }
    // No update went out: a request sent after it by the same client has arrived, and no
    // update before it.
    bool noUpdateSent()
    {
        // The context object for the marker request, which needs no handling of its answer.
        QObject owner;
        // Remembers where the marker request can start, so that a "GetNews" captured earlier is
        // not mistaken for it.
        const qsizetype before = server->requests().size();
        ServerConnect::Instance()->Post(QStringLiteral("GetNews"), Form(), &owner, [](const RequestResult&) {});
        // The iterators are taken again on each poll because the list grows while the wait runs,
        // which could leave older ones pointing at nothing.
        test::waitUntil([&] {
            return std::any_of(server->requests().cbegin() + before, server->requests().cend(),
                [](const auto& r) { return r.endpoint() == "GetNews"; });
        });
        // Looks at the updates captured since init(), not just those since the call, so use this
        // before the test's first expected update.
        return updatesSent().isEmpty();
    }

    // Lists Casa 5 in row 0 and Casa 9 in row 1, so that SelectProperty(1) afterwards means a move
    // to Casa 9. It waits for both rows because the list is filled when the answer arrives, not
    // when ShowPropertyInfo() returns.
    void listTwoProperties(DashboardController& screen)
    {
        const QList<NeighborProperty> list { aProperty(5), aProperty(9) };
        server->replyTo("GetPropertiesNeighborByUser", 200,
            envelope(QStringLiteral("Success"), {},
                { { QStringLiteral("Properties"),
                    QString::fromUtf8(json::toJson(JsonList<NeighborProperty>(list))) } }));
        screen.ShowPropertyInfo();
        test::waitUntil([&] { return screen.properties().count() == 2; });
    }

private slots:
    // Each test starts with a new server, which already answers the counters request with 3
    // notices of which 1 is seen. A test that needs other counters calls replyTo() again for the
    // same endpoint before it asks.
    void init()
    {
        test::freshRun();
        Clock::useManualTime(kNow);
        server = std::make_unique<test::LoopbackServer>();
        server->replyTo("GetDashboardPropertyNeighbor", 200,
            envelope(QStringLiteral("Success"), {}, { { QStringLiteral("Dashboard"), countersJson(3, 1) } }));
        host = std::make_unique<test::RecordingSceneHost>(QStringLiteral("Dashboard"));
        AppDataConfig::Instance()->UrlServer = server->baseUrl();
    }
    // QtTest calls this after a failed test too, so the process-wide clock goes back to system
    // time whatever happened in the test.
    void cleanup()
    {
        host.reset();
        server.reset();
        Clock::useSystemTime();
    }

    // Each row gives a standing and what the dashboard must make of it. An owner has nothing
    // dimmed even with an empty area list: the areas count for a tenant, whose buttons stay lit
    // only where the matching area is listed.
    void standingDecidesThePanels_data()
    {
        QTest::addColumn<bool>("owner");
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<QStringList>("areas");
        QTest::addColumn<QString>("financial");
        QTest::addColumn<bool>("guardPanel");
        QTest::addColumn<bool>("debtor");
        QTest::addColumn<QStringList>("dimmed");
        QTest::newRow("owner") << true << QStringList {} << QStringList {} << "Pay" << false << false << QStringList {};
        QTest::newRow("owner in debt") << true << QStringList {} << QStringList {} << "Debtor" << false << true
                                       << QStringList {};
        // The guard role outranks the debt: this row has the financial status "Debtor" and still
        // expects no debtor alert.
        QTest::newRow("guard") << true << QStringList { "Vigilancia" } << QStringList {} << "Debtor" << true << false
                               << QStringList {};
        // The "Voting" area keeps btnVoting lit. The other three buttons are dimmed because their
        // areas are missing from the list.
        QTest::newRow("tenant with voting") << false << QStringList {} << QStringList { "Voting" } << "Pay" << false
                                            << false << QStringList { "btnPayments", "btnFinances", "btnBooking" };
        QTest::newRow("tenant with no lists")
            << false << QStringList {} << QStringList {} << "Pay" << false << false
            << QStringList { "btnPayments", "btnFinances", "btnBooking", "btnVoting" };
        // With a small first letter the role does not match, so the resident's panels stay and the
        // guard's panel is hidden.
        QTest::newRow("role compared exactly")
            << true << QStringList { "vigilancia" } << QStringList {} << "Pay" << false << false << QStringList {};
    }
    void standingDecidesThePanels()
    {
        QFETCH(bool, owner);
        QFETCH(QStringList, roles);
        QFETCH(QStringList, areas);
        QFETCH(QString, financial);
        QFETCH(bool, guardPanel);
        QFETCH(bool, debtor);
        QFETCH(QStringList, dimmed);
        // The preloader is set to "Show" in each row, so a hidden splash can only come from the
        // guard role.
        logIn(aProperty(5, { owner, roles, areas, financial, QStringLiteral("Show") }));
        auto screen = open();
        QCOMPARE(screen->ui(QStringLiteral("pnlOptionVigilant")).shown(), guardPanel);
        // The resident's three panels are the exact opposite of the guard's panel, so one of the
        // two sets is on show in each row.
        for (const char* panel : { "pnlOptionsUser", "pnlTools", "pnlShortcuts" })
            QCOMPARE(screen->ui(QString::fromLatin1(panel)).shown(), !guardPanel);
        QCOMPARE(screen->ui(QStringLiteral("alertDebtor")).shown(), debtor);
        QCOMPARE(screen->ui(QStringLiteral("pnlPreloader")).shown(), !guardPanel); // the splash never shows to a guard
        // A dimmed button must be both disabled and faded to 0.25. Checking the two together
        // catches a button that looks off but still takes a tap, or the reverse.
        for (const char* button : { "btnPayments", "btnFinances", "btnBooking", "btnVoting" }) {
            const bool off = dimmed.contains(QString::fromLatin1(button));
            QCOMPARE(screen->ui(QString::fromLatin1(button)).enabled(), !off);
            QCOMPARE(screen->ui(QString::fromLatin1(button)).alpha(), off ? 0.25 : 1.0);
        }
        // Calls the controller directly, past the disabled button: OpenFeature() itself must
        // refuse a dimmed feature. For the tenant rows "Payments" must therefore be absent from
        // the opened scenes.
        screen->OpenFeature(QStringLiteral("btnPayments"), QStringLiteral("Payments"));
        QCOMPARE(host->opened.contains(QStringLiteral("Payments")), !dimmed.contains(QStringLiteral("btnPayments")));
    }

    // The splash lasts 3000 ms on the manual clock. At 2999 ms it must still be there and one more
    // millisecond must hide it, which pins the limit from both sides.
    void theSplashShowsOncePerProperty()
    {
        logIn(aProperty(5, { true, {}, {}, QStringLiteral("Pay"), QStringLiteral("Show") }));
        auto first = open();
        QVERIFY(first->ui(QStringLiteral("pnlPreloader")).shown());
        QCOMPARE(
            first->ui(QStringLiteral("lblNameAsociationPreloader")).text(), QStringLiteral("Residencial Las Palmas"));
        Clock::advance(2999);
        QVERIFY(first->ui(QStringLiteral("pnlPreloader")).shown());
        Clock::advance(1);
        QVERIFY(!first->ui(QStringLiteral("pnlPreloader")).shown());
        // The flag means the splash has been shown. It lives in the shared state, not in the
        // controller, which is why a second dashboard for the same property opens without a
        // splash.
        QVERIFY(AppDataConfig::Instance()->PreloaderShow);
        auto second = open();
        QVERIFY(!second->ui(QStringLiteral("pnlPreloader")).shown());
    }

    // With the answer from init() there are 3 notices and 1 seen, so the news badge reads 3 - 1 =
    // 2. The request must name both the user and the property, because the counters belong to that
    // pair.
    void badgesShowWhatIsUnseen()
    {
        logIn(aProperty(5));
        auto screen = open();
        QVERIFY(server->waitForRequests(1));
        const auto& request = server->requests().at(0);
        QCOMPARE(request.endpoint(), QByteArray("GetDashboardPropertyNeighbor"));
        QCOMPARE(request.field(QStringLiteral("idUser")), QStringLiteral("42"));
        QCOMPARE(request.field(QStringLiteral("idPropertyId")), QStringLiteral("5"));
        // The badge appears when the answer has been handled, so this line has to wait. The checks
        // after it need no wait, as the same answer sets the other badges.
        WAIT_VERIFY(screen->ui(QStringLiteral("Dashboard_News")).shown());
        QCOMPARE(screen->ui(QStringLiteral("Dashboard_News")).text(), QStringLiteral("2"));
        QCOMPARE(screen->ui(QStringLiteral("Dashboard_Payments")).text(), QStringLiteral("2"));
        // equal counts and a seen count above its total both read "0" and stay hidden
        for (const char* badge : { "Dashboard_Voting", "Dashboard_sos", "Dashboard_Comments" }) {
            // Voting is 1 - 1 = 0. For sos, 1 - 4 would be -3, and the badge must show "0" instead
            // of a negative number.
            QCOMPARE(screen->ui(QString::fromLatin1(badge)).text(), QStringLiteral("0"));
            QVERIFY(!screen->ui(QString::fromLatin1(badge)).shown());
        }
    }

    // The answer can arrive while a screen without badges is in front. The counters must still be
    // stored, but no badge may be added to that screen's widgets.
    void badgesSkipAScreenWithoutThem()
    {
        logIn(aProperty(5));
        ScreenController other;
        host->controller = &other;
        DashboardNotification::Instance()->GetDashboard();
        WAIT_VERIFY(DashboardNotification::Instance()->DashboardInfo.has_value());
        QVERIFY(!other.widgets().has(QStringLiteral("Dashboard_News")));
    }

    // An update carries the complete counters record, not the one changed field, so the other
    // counts must come back to the server exactly as they were received.
    void aSeenAreaIsSentBackWhole()
    {
        logIn(aProperty(5));
        server->replyTo("UpdateDashboardPropertyNeighbor", 200, envelope(QStringLiteral("Success")));
        DashboardNotification* counters = DashboardNotification::Instance();
        // Checked through the order of requests: had this call sent anything, the update would be
        // request 0 and the counters request would stand at index 1, where the update is expected.
        counters->UpdateDashboard(); // nothing to send before the first answer
        counters->GetDashboard();
        WAIT_VERIFY(counters->DashboardInfo.has_value());
        counters->DashboardInfo->Notices = counters->DashboardInfo->TotNotices;
        counters->UpdateDashboard();
        QVERIFY(server->waitForRequests(2));
        const auto& request = server->requests().at(1);
        QCOMPARE(request.endpoint(), QByteArray("UpdateDashboardPropertyNeighbor"));
        // Starts from the same record the server sent and changes Notices from 1 to 3, its total.
        // Comparing the JSON bytes then shows a change in any other field as well.
        DashboardProperty expected = *json::fromJson<DashboardProperty>(countersJson(3, 1));
        expected.Notices = 3;
        QCOMPARE(request.field(QStringLiteral("dashboard")).toUtf8(), json::toJson(expected));
    }

    // The seen and total columns hold the JSON keys of the record. The area is stored as an int
    // and cast back to SeenArea in the test.
    void markSeenSendsTheAreaAsSeen_data()
    {
        QTest::addColumn<int>("area");
        QTest::addColumn<QString>("seen");
        QTest::addColumn<QString>("total");
        QTest::newRow("notices") << int(SeenArea::Notices) << "Notices"
                                 << "TotNotices";
        QTest::newRow("community") << int(SeenArea::Community) << "Community"
                                   << "TotCommunity";
        QTest::newRow("comments") << int(SeenArea::Comments) << "Comments"
                                  << "TotComments";
        QTest::newRow("neighbour watch") << int(SeenArea::Vigilant) << "Vigilant"
                                         << "TotVigilant";
        // The keys are spelled differently here, with a small "sos" and "Totsos", and must match
        // the serialised field names to the letter.
        QTest::newRow("sos") << int(SeenArea::Sos) << "sos"
                             << "Totsos";
    }
    void markSeenSendsTheAreaAsSeen()
    {
        QFETCH(int, area);
        QFETCH(QString, seen);
        QFETCH(QString, total);
        logIn(aProperty(5));
        // Takes the place of the answer set in init(). As no two counts are equal, copying the
        // wrong total or touching the wrong area cannot pass unnoticed.
        server->replyTo("GetDashboardPropertyNeighbor", 200, countersAnswer(distinctCounters()));
        server->replyTo("UpdateDashboardPropertyNeighbor", 200, envelope(QStringLiteral("Success")));
        DashboardNotification* counters = DashboardNotification::Instance();
        counters->GetDashboard();
        WAIT_VERIFY(counters->DashboardInfo.has_value());

        // For the notices row this must raise Notices from 1 to 11 and leave the rest alone. The
        // other rows do the same for their own pair of fields.
        counters->MarkSeen(SeenArea(area));
        const auto updates = updatesOnceThereAre(1);
        QCOMPARE(updates.size(), 1);
        QCOMPARE(updates.at(0).field(QStringLiteral("idUser")), QStringLiteral("42"));
        QCOMPARE(updates.at(0).field(QStringLiteral("idPropertyId")), QStringLiteral("5"));
        QJsonObject expected = QJsonDocument::fromJson(json::toJson(distinctCounters())).object();
        expected.insert(seen, expected.value(total));
        // Compared as JSON objects, so the order of the keys in the text does not matter, unlike
        // in a comparison of bytes.
        QCOMPARE(QJsonDocument::fromJson(updates.at(0).field(QStringLiteral("dashboard")).toUtf8()).object(), expected);
    }

    // Marking an area as seen sends a whole record for the current property. If the counters of
    // Casa 5 outlived the switch, they would be written over those of Casa 9.
    void switchingPropertyForgetsTheCounters()
    {
        logIn(aProperty(5));
        server->replyTo("UpdateDashboardPropertyNeighbor", 200, envelope(QStringLiteral("Success")));
        DashboardNotification* counters = DashboardNotification::Instance();
        auto screen = open();
        // Without this wait there might be no counters yet to forget, and the check after the
        // switch would pass for the wrong reason.
        WAIT_VERIFY(counters->DashboardInfo.has_value());
        listTwoProperties(*screen);
        screen->SelectProperty(1);
        counters->MarkSeen(SeenArea::Notices); // the counters of Casa 5 are gone
        QVERIFY(noUpdateSent());

        auto next = open(); // the dashboard of Casa 9 asks for its counters
        counters->MarkSeen(SeenArea::Notices); // before its answer: still nothing to send
        QVERIFY(noUpdateSent());
        WAIT_VERIFY(counters->DashboardInfo.has_value());
        // The counters now held were answered for Casa 9, so this call does send, and the update
        // must carry property 9. It is also the first update of the test, which the size check
        // confirms.
        counters->MarkSeen(SeenArea::Notices);
        const auto updates = updatesOnceThereAre(1);
        QCOMPARE(updates.size(), 1);
        QCOMPARE(updates.at(0).field(QStringLiteral("idPropertyId")), QStringLiteral("9"));
    }

    // Three ways in which the current property can change while a counters request is under way.
    // The last one sets the state directly, without any call to the dashboard or the logout
    // controller.
    void aLateAnswerForTheOldPropertyIsNotTaken_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("another property picked on the dashboard") << QStringLiteral("select");
        QTest::newRow("logout") << QStringLiteral("logout");
        QTest::newRow("another property set by a new login") << QStringLiteral("login");
    }
    void aLateAnswerForTheOldPropertyIsNotTaken()
    {
        QFETCH(QString, change);
        logIn(aProperty(5));
        DashboardNotification* counters = DashboardNotification::Instance();
        auto screen = open();
        WAIT_VERIFY(counters->DashboardInfo.has_value());
        // Only the "select" row needs the list, but each row loads it, so that the requests before
        // the change are the same in all three.
        listTwoProperties(*screen);
        server->replyTo("UnlinkUser", 200, envelope(QStringLiteral("Success")));
        // Created before the request, so that the message about the dropped answer cannot be
        // missed.
        test::LogCapture log;

        // The answer is handled in the event loop, which does not run until the wait further down.
        // The change made in between therefore comes first.
        counters->GetDashboard(); // asked for Casa 5; the answer comes after the change
        if (change == QLatin1String("select"))
            screen->SelectProperty(1);
        else if (change == QLatin1String("logout"))
            LogoutController::Instance()->LogOutSession();
        else
            AppDataConfig::Instance()->CurrentProperty = aProperty(9);

        // Waits for either outcome, so a wrongly accepted answer ends the wait at once instead of
        // running into the timeout. The counters from the first answer must be gone by now too: if
        // they were still held, the wait would end here and the next check would fail.
        QVERIFY(test::waitUntil(
            [&] { return log.contains(QStringLiteral("Dashboard counters dropped")) || counters->DashboardInfo; }));
        QVERIFY(!counters->DashboardInfo.has_value());
        counters->MarkSeen(SeenArea::Notices);
        QVERIFY(noUpdateSent());
    }

    // Roles are joined by a comma with no space after it. With no roles the text ends at the
    // colon, without the blank that stands before the first role.
    void rolesText_data()
    {
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<QString>("text");
        QTest::newRow("two roles") << QStringList { "Administrador", "Finanzas" } << "Roles: Administrador,Finanzas";
        QTest::newRow("one role") << QStringList { "Secretario" } << "Roles: Secretario";
        QTest::newRow("none") << QStringList {} << "Roles:";
    }
    void rolesText()
    {
        QFETCH(QStringList, roles);
        QFETCH(QString, text);
        QCOMPARE(RolesText(roles), text);
    }

    // ShowUserInfo() fills the panel from the stored user and property, so the extra fields are
    // set before it is called. The birthday must read as a day without a leading zero and a short
    // Spanish month.
    void userInfoFillsItsPanel()
    {
        NeighborProperty p = aProperty(5, { true, { "Administrador", "Finanzas" }, {}, "Pay", {} });
        logIn(p);
        AppDataConfig::Instance()->CurrentProfileUser->BirthDay = QDateTime(QDate(1990, 4, 7), QTime(0, 0));
        AppDataConfig::Instance()->CurrentProfileUser->Email = QStringLiteral("residente@velmora.test");
        auto screen = open();
        screen->ShowUserInfo();
        QCOMPARE(screen->currentSection(), QStringLiteral("UserInfo"));
        QVERIFY(screen->ui(QStringLiteral("pnlInfoUser")).shown());
        // Labels are looked up inside the panel from here on, so the checks hold for this panel's
        // own widgets.
        ViewState& info = screen->panel(QStringLiteral("pnlInfoUser"));
        QCOMPARE(info(QStringLiteral("lblNameUser")).text(), QStringLiteral("Lucía Hernández"));
        QCOMPARE(info(QStringLiteral("lblBirthdat")).text(), QStringLiteral("7 abr 1990"));
        QCOMPARE(info(QStringLiteral("lblRolesUser")).text(), QStringLiteral("Roles: Administrador,Finanzas"));
        QCOMPARE(info(QStringLiteral("lblNameAssociation")).text(), QStringLiteral("Residencial Las Palmas"));
    }

    // Follows a switch from start to end: the panel, the list with its owner and tenant rows, and
    // then the state that has to be replaced, cleared and saved when another property is picked.
    void propertyListAndSwitching()
    {
        logIn(aProperty(5));
        const QList<NeighborProperty> list { aProperty(5), aProperty(9, { false, {}, { "Voting" }, "Pay", {} }) };
        server->replyTo("GetPropertiesNeighborByUser", 200,
            envelope(QStringLiteral("Success"), {},
                { { QStringLiteral("Properties"),
                    QString::fromUtf8(json::toJson(JsonList<NeighborProperty>(list))) } }));
        auto screen = open();
        screen->ShowPropertyInfo();
        QCOMPARE(screen->currentSection(), QStringLiteral("PropertyInfo"));
        // The name comes from the property already in memory, so it must be there before the list
        // has been answered.
        QCOMPARE(screen->panel(QStringLiteral("pnlInfoProperty"))(QStringLiteral("lblName")).text(),
            QStringLiteral("Casa 5"));
        WAIT_COMPARE(screen->properties().count(), 2);
        QVERIFY(!screen->ui(QStringLiteral("noProperties")).shown());
        QCOMPARE(screen->properties().item(1).objectName(), QStringLiteral("ItemProperty_9"));
        // Row 1 is a property the user does not own and gets the subtoken colour. Row 0 is owned
        // and must have no colour set at all, which shows as an invalid QColor.
        QCOMPARE(screen->properties().item(1)(QStringLiteral("Property")).color(), screen->subtokenColor);
        QVERIFY(!screen->properties().item(0)(QStringLiteral("Property")).color().isValid());
        const auto request = std::find_if(server->requests().cbegin(), server->requests().cend(),
            [](const auto& r) { return r.endpoint() == "GetPropertiesNeighborByUser"; });
        QCOMPARE(request->field(QStringLiteral("idProperty")), QStringLiteral("5"));

        // Leftovers of Casa 5, planted so that the switch has something to clear. If they stayed,
        // Casa 9 would show the wrong house picture and skip its own splash.
        AppDataConfig::Instance()->PreloaderShow = true;
        AppDataConfig::Instance()->PictureProperty = QImage(2, 2, QImage::Format_RGB32);
        screen->SelectProperty(1);
        QCOMPARE(AppDataConfig::Instance()->CurrentProperty->Id, 9);
        QVERIFY(AppDataConfig::Instance()->PictureProperty.isNull());
        QVERIFY(!AppDataConfig::Instance()->PreloaderShow);
        // The choice must be written to the stored preferences as well as to memory, so the saved
        // copy is read back and parsed here.
        QCOMPARE(
            json::fromJson<NeighborProperty>(EncryptedPreferences::Read(QStringLiteral("CurrentProperty")))->Id, 9);
        QCOMPARE(host->opened.last(), QStringLiteral("Dashboard"));
    }

    // The answer is a success with no "Properties" entry at all. It must be treated as an empty
    // list and bring up the notice, not be taken for a failure.
    void anEmptyPropertyListSaysSo()
    {
        logIn(aProperty(5));
        server->replyTo("GetPropertiesNeighborByUser", 200, envelope(QStringLiteral("Success")));
        auto screen = open();
        screen->ShowPropertyInfo();
        WAIT_VERIFY(screen->ui(QStringLiteral("noProperties")).shown());
        QCOMPARE(screen->properties().count(), 0);
    }

    // The code is 100 s old and lasts 300 s, so 200 s are left, shown as 03:20. One second later
    // it reads 03:19, and after 199 more the time is up and a new code is requested.
    void aValidCodeCountsDownAndRenewsAtZero()
    {
        logIn(aProperty(5));
        AppDataConfig::Instance()->CurrentProfileUser->AccessCode = QStringLiteral("K7M2QX");
        AppDataConfig::Instance()->CurrentProfileUser->AccessCodeDate = kNow.addSecs(-100);
        ProfileUserNeighbor renewed = *AppDataConfig::Instance()->CurrentProfileUser;
        renewed.AccessCode = QStringLiteral("P4W9RT");
        // Dated 200 s after the start, which is the manual time at which the old code runs out, so
        // the new code begins with its full 300 s.
        renewed.AccessCodeDate = kNow.addSecs(200);
        server->replyTo("GetAccessCodeProfile", 200,
            envelope(QStringLiteral("Success"), {},
                { { QStringLiteral("Code"), QStringLiteral("P4W9RT") },
                    { QStringLiteral("Profile"), QString::fromUtf8(json::toJson(renewed)) } }));
        auto screen = open();
        // Set before the panel opens, because the time left is worked out from it together with
        // the date of the code.
        screen->profileCode().secondsCodeProfile = 300;
        screen->ViewAccessCodeProfileHandler();
        QCOMPARE(screen->currentSection(), QStringLiteral("AccessCodeProfile"));
        QVERIFY(screen->ui(QStringLiteral("pnlAccessCodeProfile")).shown());
        QCOMPARE(screen->ui(QStringLiteral("codeProfile")).text(), QStringLiteral("K7M2QX"));
        QCOMPARE(screen->ui(QStringLiteral("remaingTimeCodeProfile")).text(), QStringLiteral("03:20"));
        QVERIFY(screen->ui(QStringLiteral("qrProfile")).hasPicture());
        Clock::advance(1000);
        QCOMPARE(screen->ui(QStringLiteral("remaingTimeCodeProfile")).text(), QStringLiteral("03:19"));
        Clock::advance(199 * 1000);
        // The countdown runs on the manual clock, but the request for the new code goes over the
        // real network, so its answer has to be awaited.
        WAIT_COMPARE(screen->ui(QStringLiteral("codeProfile")).text(), QStringLiteral("P4W9RT"));
        const auto& request = server->requests().last();
        QCOMPARE(request.endpoint(), QByteArray("GetAccessCodeProfile"));
        QCOMPARE(request.field(QStringLiteral("PropertyId")), QStringLiteral("5"));
        // The renewed profile must also reach the stored preferences, not just the label and the
        // memory.
        QCOMPARE(
            json::fromJson<ProfileUserNeighbor>(EncryptedPreferences::Read(QStringLiteral("UserProfile")))->AccessCode,
            QStringLiteral("P4W9RT"));
    }

    // The back key closes an open cropper: the profile picture is neither cut nor uploaded.
    void theBackKeyClosesAnOpenCropper()
    {
        logIn(aProperty(5));
        test::CameraDouble camera;
        camera.next = test::aPhoto(Qt::blue, QSize(300, 200));
        auto screen = open();
        // Taken after the screen has opened. Answers and requests of the opening may still be
        // under way, so the loop below looks at the endpoint of later requests and not at how many
        // there are.
        const qsizetype requests = server->requests().size();
        screen->profilePhoto().FromCamera();
        QVERIFY(screen->ui(QStringLiteral("pnlUserCUtter")).shown());
        screen->Return();
        QVERIFY(!screen->ui(QStringLiteral("pnlUserCUtter")).shown());
        QCOMPARE(screen->currentSection(), QStringLiteral("Main"));
        // Gives the event loop time to deliver an upload that was wrongly started, since without
        // it the loop below could finish before the request arrived.
        QTest::qWait(30);
        for (qsizetype i = requests; i < server->requests().size(); ++i)
            QVERIFY(server->requests().at(i).endpoint() != "UploadImageUser");
        QVERIFY(host->opened.isEmpty());
    }

    // The code has 300 - 298 = 2 s left when the panel closes. The clock then moves 5 s on, well
    // past its end, yet the label must stay at 00:02 and no new code may be requested.
    void leavingTheCodePanelStopsTheCountdown()
    {
        logIn(aProperty(5));
        AppDataConfig::Instance()->CurrentProfileUser->AccessCode = QStringLiteral("K7M2QX");
        AppDataConfig::Instance()->CurrentProfileUser->AccessCodeDate = kNow.addSecs(-298);
        auto screen = open();
        screen->profileCode().secondsCodeProfile = 300;
        screen->ViewAccessCodeProfileHandler();
        QCOMPARE(screen->ui(QStringLiteral("remaingTimeCodeProfile")).text(), QStringLiteral("00:02"));
        screen->Return();
        QCOMPARE(screen->currentSection(), QStringLiteral("Main"));
        QVERIFY(!screen->ui(QStringLiteral("pnlAccessCodeProfile")).shown());
        Clock::advance(5000);
        QTest::qWait(30);
        QCOMPARE(screen->ui(QStringLiteral("remaingTimeCodeProfile")).text(), QStringLiteral("00:02"));
        for (const auto& r : server->requests())
            QVERIFY(r.endpoint() != "GetAccessCodeProfile");
    }

    // At 301 s the code is one second past its 300 s, so no QR picture may be drawn and the loader
    // appears straight away. The answer here carries "Code" without "Profile", unlike the renewal
    // test, which sends both.
    void anExpiredCodeIsReplacedAtOnce()
    {
        logIn(aProperty(5));
        AppDataConfig::Instance()->CurrentProfileUser->AccessCode = QStringLiteral("OLD111");
        AppDataConfig::Instance()->CurrentProfileUser->AccessCodeDate = kNow.addSecs(-301);
        server->replyTo("GetAccessCodeProfile", 200,
            envelope(QStringLiteral("Success"), {}, { { QStringLiteral("Code"), QStringLiteral("NEW222") } }));
        auto screen = open();
        screen->profileCode().secondsCodeProfile = 300;
        screen->ViewAccessCodeProfileHandler();
        QVERIFY(!screen->ui(QStringLiteral("qrProfile")).hasPicture());
        QVERIFY(screen->loader().shown());
        QCOMPARE(screen->loader().labelText(), QStringLiteral("Generando código de acceso"));
        // The loader hides when the answer has been handled, which makes it the signal that the
        // results can be checked.
        WAIT_VERIFY(!screen->loader().shown());
        // one entry only: the new code is kept in memory but not shown
        QCOMPARE(AppDataConfig::Instance()->CurrentProfileUser->AccessCode, QStringLiteral("NEW222"));
        QVERIFY(screen->ui(QStringLiteral("codeProfile")).text().isEmpty());
    }

    // An alert type of -1 means that no alert is shown. An answer from the server closes the
    // cropper whatever it says, but after a network failure the cropper stays open with the cut
    // still in it.
    void theProfilePictureIsUploadedAsPng_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("cutterOpen");
        QTest::addColumn<int>("alertType");
        QTest::newRow("success") << 200 << envelope(QStringLiteral("Success")) << true << false << -1;
        QTest::newRow("warning") << 200
                                 << envelope(QStringLiteral("Warnning"), QStringLiteral("La imagen no es válida"))
                                 << false << false << 1;
        QTest::newRow("error") << 200 << envelope(QStringLiteral("Error"), QStringLiteral("Sin espacio")) << false
                               << false << 2;
        QTest::newRow("network failure") << 503 << QByteArray("busy") << false << true << -1;
    }
    void theProfilePictureIsUploadedAsPng()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(bool, stored);
        QFETCH(bool, cutterOpen);
        QFETCH(int, alertType);
        logIn(aProperty(5));
        server->replyTo("UploadImageUser", status, answer);
        auto screen = open();
        // Opened by hand, because the test skips the cropping step. Had it been hidden from the
        // start, its closing could not be seen.
        screen->ui(QStringLiteral("pnlUserCUtter")).show();
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(Qt::darkCyan);
        // QtTest fails a test whose ignored message never turns up, so the warning is announced
        // just for the row that causes it, and before the upload starts.
        if (status >= 400)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Response: busy error: ")));
        screen->UploadImageUser(picture);
        QCOMPARE(screen->loader().labelText(), QStringLiteral("Subiendo imagen de perfil"));
        WAIT_VERIFY(!screen->loader().shown());
        const auto upload = std::find_if(server->requests().cbegin(), server->requests().cend(),
            [](const auto& r) { return r.endpoint() == "UploadImageUser"; });
        QVERIFY(upload != server->requests().cend());
        QCOMPARE(upload->field(QStringLiteral("UserId")), QStringLiteral("42"));
        const auto part = upload->part(QStringLiteral("profile"));
        QVERIFY(part && part->isFile());
        QCOMPARE(part->fileName, QStringLiteral("profile.png"));
        QCOMPARE(part->contentType, QByteArray("image/png"));
        // PNG is lossless, so the pixels must match exactly. QImage also compares the format,
        // which the decoder may choose differently, hence the conversion back to ARGB32.
        QCOMPARE(QImage::fromData(part->value, "PNG").convertToFormat(QImage::Format_ARGB32), picture);
        QCOMPARE(!AppDataConfig::Instance()->PictureProfile.isNull(), stored);
        QCOMPARE(screen->ui(QStringLiteral("imgProfile")).hasPicture(), stored);
        QCOMPARE(screen->ui(QStringLiteral("pnlUserCUtter")).shown(), cutterOpen);
        // The type is read only while the alert is on show; otherwise -1 stands in for it, to
        // match the rows without one.
        QCOMPARE(screen->alert().shown() ? screen->alert().Type : -1, alertType);
    }

    // The header's property picture, the menu's user picture and the main picture (the user's
    // or, when the association says so, the association's), each from its cache or downloaded
    // once into it.
    void thePicturesComeFromTheirCaches_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("cached");
        QTest::newRow("no choice, downloaded") << QString() << false;
        QTest::newRow("user, downloaded") << QStringLiteral("User") << false;
        QTest::newRow("association, downloaded") << QStringLiteral("Association") << false;
        QTest::newRow("user, cached") << QStringLiteral("User") << true;
        QTest::newRow("association, cached") << QStringLiteral("Association") << true;
    }
    void thePicturesComeFromTheirCaches()
    {
        QFETCH(QString, choice);
        QFETCH(bool, cached);
        // Registers a one-colour PNG under the file name and returns its address. Each file has
        // its own dark colour, so a pixel tells which file a widget shows.
        const auto served = [&](const char* file, QColor color) {
            server->replyTo(file, 200, test::pngOf(test::aPhoto(color)));
            return server->baseUrl() + QString::fromLatin1(file);
        };
        NeighborProperty property = aProperty(5);
        property.Image = served("house.png", Qt::darkGreen);
        property.Assocation->Image = served("palms.png", Qt::darkBlue);
        property.Assocation->EnabledImageDashboard = choice;
        logIn(property);
        AppDataConfig* state = AppDataConfig::Instance();
        state->CurrentProfileUser->ImageProfile = served("lucia.png", Qt::darkRed);
        // The cached pictures use the bright colours and the served ones the dark. A bright pixel
        // therefore proves that the cache was used, and a dark one that the file was downloaded.
        if (cached) {
            state->PictureProperty = test::aPhoto(Qt::green);
            state->PictureAssociation = test::aPhoto(Qt::blue);
            state->PictureProfile = test::aPhoto(Qt::red);
        }
        const QColor propertyColour = cached ? QColor(Qt::green) : QColor(Qt::darkGreen);
        const QColor associationColour = cached ? QColor(Qt::blue) : QColor(Qt::darkBlue);
        const QColor userColour = cached ? QColor(Qt::red) : QColor(Qt::darkRed);
        const bool associationOnTop = choice == QLatin1String("Association");

        auto screen = open();
        // Until a picture has arrived this gives an invalid colour, which equals none of the
        // expected ones, so the waits below can poll it without touching a missing pixel.
        const auto colour = [&](const char* widget) {
            const QImage& picture = screen->ui(QString::fromLatin1(widget)).picture();
            return picture.isNull() ? QColor() : picture.pixelColor(0, 0);
        };
        WAIT_COMPARE(colour("imgProperty"), propertyColour);
        WAIT_COMPARE(colour("imgProfileMenu"), userColour);
        WAIT_COMPARE(colour("imgProfile"), associationOnTop ? associationColour : userColour);
        QCOMPARE(state->PictureProperty.pixelColor(0, 0), propertyColour);
        QCOMPARE(state->PictureProfile.pixelColor(0, 0), userColour);
        // The association's picture is fetched just when it is the main picture. Otherwise its
        // cache must stay empty unless the test filled it.
        QCOMPARE(!state->PictureAssociation.isNull(), cached || associationOnTop);
        int downloads = 0;
        for (const auto& request : server->requests())
            downloads += request.endpoint().endsWith(".png") ? 1 : 0;
        // House and user picture make 2 downloads, and the association's makes 3 when it is on
        // top. The user's picture can appear in both the menu and the main place, yet it counts
        // once.
        QCOMPARE(downloads, cached ? 0 : associationOnTop ? 3 : 2);
    }

    // The form to open is handed over through InternalSection in the shared state, since the scene
    // request itself carries just the name "TokenRegister".
    void subtokenAsksTheRegistrationScreenForItsForm()
    {
        logIn(aProperty(5));
        auto screen = open();
        screen->RegisterSubtoken();
        QCOMPARE(AppDataConfig::Instance()->InternalSection, QStringLiteral("Subtoken"));
        QCOMPARE(host->opened.last(), QStringLiteral("TokenRegister"));
    }
};

// The test class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included below, after the class.
QTEST_MAIN(TestDashboard)
#include "tst_dashboard.moc"
