// The tags screen against a scripted loopback server: the rules by which a tag and its switches
// are drawn (the property's payments, the association's switch, the resident's), the list kept
// on an empty answer, the two switches on the wire (which tag, never a state), refusals and
// the way back.

#include "LoopbackServer.h"
#include "RecordingSceneHost.h"
#include "TestEnvironment.h"

#include "home/TagsController.h"
#include "state/AppDataConfig.h"

#include <QtTest>

using namespace velmora;
using test::envelope;

namespace {

// Drives TagsController in process against a LoopbackServer whose replies are scripted per
// endpoint. A test first calls logIn, which writes the user and home straight into the
// AppDataConfig singleton, and then open, which scripts the first GetTagsProperty answer, starts
// the screen and waits until it has settled. From then on the drawn rows are read through
// tags().item(row)(name) and the wire through server->requests(), where index 0 is that first
// load. That is why the tests wait for a request count of 2 after their first action. Replies have
// to be scripted before the call that triggers the request.
const QString kTitle = QStringLiteral("Tags de acesso");

// The defaults describe a tag that a home in good standing draws fully on, so a test names only
// what differs. The id is repeated in Code, so aTag(3) reads "LP-TAG-3" on screen and rows can be
// told apart by their text. LastActivity stays unset here; a test that needs a date sets it
// afterwards.
TagPropertyMobile aTag(int id, const QString& status = QStringLiteral("Active"),
    const QString& propertyStatus = QStringLiteral("Enabled"), bool notifications = true)
{
    TagPropertyMobile t;
    t.Id = id;
    t.Code = QStringLiteral("LP-TAG-%1").arg(id);
    t.Reference = QStringLiteral("Calcomanía");
    t.Status = status;
    t.PropertyStatus = propertyStatus;
    t.CarBrand = QStringLiteral("Mazda");
    t.CarModel = QStringLiteral("3 Sedán");
    t.CarPlates = QStringLiteral("JAL-482-K");
    t.CarInfo = QStringLiteral("Automóvil, Blanco, 2021");
    t.RegisterDate = QDateTime(QDate(2025, 1, 10), QTime(9, 0), Qt::UTC);
    t.Notifications = notifications;
    return t;
}

// The list is serialised first and then placed in the envelope as a string under "Tags", so it is
// JSON inside JSON rather than a nested array. An empty list still sends the "Tags" entry, which
// is a different answer from an envelope without one.
QByteArray tagsAnswer(const QList<TagPropertyMobile>& tags, const QString& message = QString())
{
    return envelope(QStringLiteral("Success"), message,
        { { QStringLiteral("Tags"), QString::fromUtf8(json::toJson(JsonList<TagPropertyMobile>(tags))) } });
}

// Sends no login request, so the first request the server records is the screen's own. The home's
// id of 5 is what the tests later expect as PropertyId.
void logIn(const QString& financialStatus)
{
    ProfileUserNeighbor user;
    user.Id = 42;
    user.Name = QStringLiteral("Lucía");
    AppDataConfig::Instance()->CurrentProfileUser = user;
    NeighborProperty home;
    home.Id = 5;
    home.Name = QStringLiteral("Casa Olivo");
    // Only the exact value "Pay" lets the tags be drawn as working; the other texts used by the
    // tests, the empty one included, draw them off.
    home.FinancialStatus = financialStatus;
    AppDataConfig::Instance()->CurrentProperty = home;
}

// Compares with the screen's own colour members, so the data rows can name a role instead of a
// value. An unknown colour comes back as its hex name, which makes a failed comparison show what
// was really drawn.
QString colourName(const TagsController& screen, const QColor& colour)
{
    if (colour == screen.colorActive)
        return QStringLiteral("active");
    if (colour == screen.colorDisabled)
        return QStringLiteral("disabled");
    if (colour == screen.colorStandby)
        return QStringLiteral("standby");
    return colour.name();
}

} // namespace

// QtTest runs init and cleanup around each test function and again for each data row, so no row
// sees the requests or replies of another.
class TestTags : public QObject {
    Q_OBJECT

    std::unique_ptr<test::LoopbackServer> server;
    std::unique_ptr<test::RecordingSceneHost> host;

    // Hands the screen to the test, which owns it, while the host is only given its address. The
    // success message in the scripted answer is there on purpose: a plain load must not raise it
    // as an alert, and theTagRules checks that.
    std::unique_ptr<TagsController> open(const QList<TagPropertyMobile>& tags)
    {
        server->replyTo("GetTagsProperty", 200, tagsAnswer(tags, QStringLiteral("Tags de la propiedad")));
        auto screen = std::make_unique<TagsController>();
        host->controller = screen.get();
        screen->Start();
        // The check sits in a lambda called on the spot because QtTest-style macros leave the
        // enclosing function with a bare return, which a function returning a unique_ptr cannot
        // contain. It waits for both conditions, since a recorded request alone does not mean the
        // answer has been drawn.
        [&] { WAIT_VERIFY(server->requests().size() == 1 && !screen->loader().shown()); }();
        return screen;
    }

    // Counts over the whole run of the test, which can prove that an endpoint was never called;
    // looking at one request by index could not.
    int sentTo(const QByteArray& endpoint) const
    {
        int count = 0;
        for (const test::CapturedRequest& request : server->requests())
            count += request.endpoint() == endpoint ? 1 : 0;
        return count;
    }

private slots:
    // The server must exist before its base URL can be stored, and the URL is written after
    // freshRun. A new server also starts with no recorded requests, which the count of 1 in open
    // depends on.
    void init()
    {
        test::freshRun();
        server = std::make_unique<test::LoopbackServer>();
        host = std::make_unique<test::RecordingSceneHost>(QStringLiteral("Tags"));
        AppDataConfig::Instance()->UrlServer = server->baseUrl();
    }
    // The host goes first, in the reverse order of creation.
    void cleanup()
    {
        host.reset();
        server.reset();
    }

    // The rows spell out one rule. With "Pay", AdminStatus follows the resident's switch alone,
    // while Status needs both that switch and the association's. The button is standby when the
    // resident has it off, disabled when only the association does, and active otherwise. Any
    // other standing draws both labels off, with the button standby and locked. The notifications
    // colour follows its own flag in all rows.
    void theTagRules_data()
    {
        QTest::addColumn<QString>("financialStatus");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("propertyStatus");
        QTest::addColumn<bool>("notifications");
        QTest::addColumn<QString>("lastActivity"); // as sent; empty: null
        QTest::addColumn<QStringList>("labels"); // Status, AdminStatus, LastActivity
        QTest::addColumn<bool>("switchEnabled");
        QTest::addColumn<QString>("switchColour");
        QTest::addColumn<QString>("notificationsColour");

        QTest::newRow("on and working") << "Pay"
                                        << "Active"
                                        << "Enabled" << true << "2026-12-20T08:05:00"
                                        << QStringList { "Activo", "Habilitado", "20 dic 2026, 08:05" } << true
                                        << "active"
                                        << "active";
        QTest::newRow("never used") << "Pay"
                                    << "Active"
                                    << "Enabled" << false << ""
                                    << QStringList { "Activo", "Habilitado", "Sin actividad" } << true << "active"
                                    << "standby";
        // This text is not empty, so it is parsed and assigned, whereas the row above leaves
        // LastActivity unset. Both have to end in the same label.
        QTest::newRow("the minimum date is no use either")
            << "Pay"
            << "Active"
            << "Enabled" << false << "0001-01-01T00:00:00" << QStringList { "Activo", "Habilitado", "Sin actividad" }
            << true << "active"
            << "standby";
        // The resident's own switch is still on, so AdminStatus stays "Habilitado" and the button
        // stays usable; only Status and the colour show the association's decision.
        QTest::newRow("switched off by the association")
            << "Pay"
            << "Active"
            << "Disabled" << true << "" << QStringList { "Desactivado", "Habilitado", "Sin actividad" } << true
            << "disabled"
            << "active";
        QTest::newRow("switched off by the resident")
            << "Pay"
            << "Inactive"
            << "Enabled" << true << "" << QStringList { "Desactivado", "Deshabilitado", "Sin actividad" } << true
            << "standby"
            << "active";
        // When both sides are off the resident's side decides the colour: standby, not disabled.
        QTest::newRow("off on both sides")
            << "Pay"
            << "Inactive"
            << "Disabled" << false << "" << QStringList { "Desactivado", "Deshabilitado", "Sin actividad" } << true
            << "standby"
            << "standby";
        // The same tag as in the first row, with only the standing changed. The last activity and
        // the notifications colour must therefore come out as they did there.
        QTest::newRow("in arrears") << "Debtor"
                                    << "Active"
                                    << "Enabled" << true << "2026-12-20T08:05:00"
                                    << QStringList { "Desactivado", "Deshabilitado", "20 dic 2026, 08:05" } << false
                                    << "standby"
                                    << "active";
        // Shows that the screen tests for "Pay" rather than for a known word such as "Debtor".
        QTest::newRow("any standing but Pay")
            << "NoPay"
            << "Active"
            << "Enabled" << false << "" << QStringList { "Desactivado", "Deshabilitado", "Sin actividad" } << false
            << "standby"
            << "standby";
        QTest::newRow("no standing at all")
            << ""
            << "Active"
            << "Disabled" << true << "" << QStringList { "Desactivado", "Deshabilitado", "Sin actividad" } << false
            << "standby"
            << "active";
    }
    void theTagRules()
    {
        QFETCH(QString, financialStatus);
        QFETCH(QString, status);
        QFETCH(QString, propertyStatus);
        QFETCH(bool, notifications);
        QFETCH(QString, lastActivity);
        QFETCH(QStringList, labels);
        QFETCH(bool, switchEnabled);
        QFETCH(QString, switchColour);
        QFETCH(QString, notificationsColour);
        logIn(financialStatus);
        TagPropertyMobile tag = aTag(7, status, propertyStatus, notifications);
        // An empty column leaves the field unset, which is how a tag without activity is modelled.
        if (!lastActivity.isEmpty())
            tag.LastActivity = json::parseDateTime(lastActivity);
        auto screen = open({ tag });
        QCOMPARE(screen->tags().count(), 1);
        ViewState& item = screen->tags().item(0);
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE((QStringList { item(QStringLiteral("Status")).text(), item(QStringLiteral("AdminStatus")).text(),
                     item(QStringLiteral("LastActivity")).text() }),
            labels);
        QCOMPARE((QStringList { item(QStringLiteral("Brand")).text(), item(QStringLiteral("Code")).text(),
                     item(QStringLiteral("Plates")).text(), item(QStringLiteral("Info")).text() }),
            (QStringList { "Mazda", "LP-TAG-7", "JAL-482-K", "Automóvil, Blanco, 2021" }));
        QCOMPARE(item(QStringLiteral("btnActive")).enabled(), switchEnabled);
        QCOMPARE(colourName(*screen, item(QStringLiteral("btnActive")).color()), switchColour);
        // True for every row, those in arrears included: a debt locks the tag's switch but not the
        // one for notifications.
        QCOMPARE(item(QStringLiteral("btnNotifications")).enabled(), true);
        QCOMPARE(colourName(*screen, item(QStringLiteral("btnNotifications")).color()), notificationsColour);
        // The standing changes what is drawn, never what the row hands on: only its Status.
        const TagPropertyMobile* kept = screen->tags().record<TagPropertyMobile>(0);
        QVERIFY(kept);
        QCOMPARE(kept->Id, 7);
        // Outside "Pay" the kept record carries "Disabled" whatever was sent. The row "in arrears"
        // sends "Active" and keeps "Disabled", a value the resident's own switch does not produce
        // in these tests.
        QCOMPARE(kept->Status, financialStatus == QLatin1String("Pay") ? status : QStringLiteral("Disabled"));
        QCOMPARE(screen->ui(QStringLiteral("lblDebtor")).shown(), financialStatus != QLatin1String("Pay"));
        QCOMPARE(server->requests().at(0).field(QStringLiteral("PropertyId")), QStringLiteral("5"));
        QVERIFY(!screen->alert().shown());
    }

    // Tries both forms of an empty answer, first an empty "Tags" list and then no "Tags" entry,
    // and expects the two rows to survive each. The last answer holds one tag and brings the count
    // from 2 to 1, which proves that a filled answer replaces the list instead of being merged
    // into it.
    void anEmptyAnswerLeavesTheTagsShown()
    {
        logIn(QStringLiteral("Pay"));
        auto screen = open({ aTag(1), aTag(2, QStringLiteral("Inactive")) });
        QCOMPARE(screen->tags().count(), 2);
        server->replyTo("GetTagsProperty", 200, tagsAnswer({}));
        screen->Reload();
        WAIT_VERIFY(server->requests().size() == 2 && !screen->loader().shown());
        QCOMPARE(screen->tags().count(), 2);
        server->replyTo("GetTagsProperty", 200, envelope(QStringLiteral("Success")));
        screen->Reload();
        WAIT_VERIFY(server->requests().size() == 3 && !screen->loader().shown());
        QCOMPARE(screen->tags().count(), 2);
        server->replyTo("GetTagsProperty", 200, tagsAnswer({ aTag(3) }));
        screen->Reload();
        WAIT_VERIFY(server->requests().size() == 4 && !screen->loader().shown());
        QCOMPARE(screen->tags().count(), 1);
        QCOMPARE(screen->tags().item(0)(QStringLiteral("Code")).text(), QStringLiteral("LP-TAG-3"));
    }

    void aSwitchSendsWhichTagAndDrawsTheAnswer_data()
    {
        QTest::addColumn<bool>("notifications");
        QTest::addColumn<QByteArray>("endpoint");
        QTest::addColumn<QString>("confirmation");
        QTest::newRow("the tag") << false << QByteArray("EnableTagProperty")
                                 << QStringLiteral("Estado actualizado correctamente");
        QTest::newRow("its notifications") << true << QByteArray("EnableTagNotificationProperty")
                                           << QStringLiteral("Notificaciones actualizadas correctamente");
    }
    // Row 1 holds tag 12, so sending the row index instead of the record's id would show up as a
    // wrong TagId. The scripted answer changes both the tag and its notifications, so the same
    // checks on the drawn row serve both data rows.
    void aSwitchSendsWhichTagAndDrawsTheAnswer()
    {
        QFETCH(bool, notifications);
        QFETCH(QByteArray, endpoint);
        QFETCH(QString, confirmation);
        logIn(QStringLiteral("Pay"));
        auto screen = open({ aTag(11), aTag(12) });
        // The server switched tag 12: off, silent.
        server->replyTo(endpoint, 200,
            tagsAnswer({ aTag(11), aTag(12, QStringLiteral("Inactive"), QStringLiteral("Enabled"), false) }));
        if (notifications)
            screen->EnableNotificationsAt(1);
        else
            screen->EnableTagAt(1);
        // Checked straight after the call, before the event loop has run, so the loader must come
        // up within the call itself and carry no text.
        QVERIFY(screen->loader().shown());
        QCOMPARE(screen->loader().labelText(), QString());
        WAIT_VERIFY(server->requests().size() == 2 && !screen->loader().shown());
        const test::CapturedRequest& sent = server->requests().at(1);
        QCOMPARE(sent.endpoint(), endpoint);
        // Comparing the full list of part names, rather than looking up the expected ones, makes
        // an added or reordered field fail the test.
        QStringList names;
        for (const test::FormPart& part : sent.parts)
            names << part.name;
        QCOMPARE(names, (QStringList { "PropertyId", "TagId" }));
        QCOMPARE(sent.field(QStringLiteral("PropertyId")), QStringLiteral("5"));
        QCOMPARE(sent.field(QStringLiteral("TagId")), QStringLiteral("12"));
        QVERIFY(sent.header("Authorization").startsWith("Basic "));
        // The row is fetched after the answer has been drawn, because the answer's list is what
        // now fills it.
        ViewState& switched = screen->tags().item(1);
        QCOMPARE(switched(QStringLiteral("AdminStatus")).text(), QStringLiteral("Deshabilitado"));
        QVERIFY(!switched(QStringLiteral("btnActive")).checked());
        QVERIFY(switched(QStringLiteral("btnActive")).enabled()); // and it can be switched on again
        QCOMPARE(colourName(*screen, switched(QStringLiteral("btnNotifications")).color()), QStringLiteral("standby"));
        QVERIFY(screen->alert().shown());
        QCOMPARE(screen->alert().titleText(), kTitle);
        QCOMPARE(screen->alert().contentText(), confirmation);
        QCOMPARE(screen->alert().typeShown(), 0); // a confirmation, in the success colour
    }

    void aTagSwitchedOffIsSwitchedOnAgain_data()
    {
        QTest::addColumn<QString>("propertyStatus");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("colour");
        QTest::newRow("the association lets it work")
            << QStringLiteral("Enabled") << QStringLiteral("Activo") << QStringLiteral("active");
        QTest::newRow("the association keeps it off")
            << QStringLiteral("Disabled") << QStringLiteral("Desactivado") << QStringLiteral("disabled");
    }
    // The resident's switch goes from off to on in both rows, so AdminStatus ends as "Habilitado"
    // in both. Status and the colour still depend on the association: with "Disabled" the button
    // is checked, yet the tag reads "Desactivado".
    void aTagSwitchedOffIsSwitchedOnAgain()
    {
        QFETCH(QString, propertyStatus);
        QFETCH(QString, status);
        QFETCH(QString, colour);
        logIn(QStringLiteral("Pay"));
        auto screen = open({ aTag(4, QStringLiteral("Inactive"), propertyStatus) });
        QVERIFY(screen->tags().item(0)(QStringLiteral("btnActive")).enabled());
        server->replyTo("EnableTagProperty", 200, tagsAnswer({ aTag(4, QStringLiteral("Active"), propertyStatus) }));
        screen->EnableTagAt(0);
        WAIT_VERIFY(server->requests().size() == 2 && !screen->loader().shown());
        QCOMPARE(server->requests().at(1).endpoint(), QByteArray("EnableTagProperty"));
        QCOMPARE(server->requests().at(1).field(QStringLiteral("TagId")), QStringLiteral("4"));
        ViewState& item = screen->tags().item(0);
        QCOMPARE(item(QStringLiteral("AdminStatus")).text(), QStringLiteral("Habilitado"));
        QCOMPARE(item(QStringLiteral("Status")).text(), status);
        QVERIFY(item(QStringLiteral("btnActive")).checked());
        QCOMPARE(colourName(*screen, item(QStringLiteral("btnActive")).color()), colour);
        QCOMPARE(screen->alert().contentText(), QStringLiteral("Estado actualizado correctamente"));
    }

    void aTagKeptOffByADebtIsNotSwitchedFromTheList_data()
    {
        QTest::addColumn<QString>("financialStatus");
        QTest::addColumn<QString>("status");
        QTest::newRow("on, kept off by a debt") << QStringLiteral("Debtor") << QStringLiteral("Active");
        QTest::newRow("off and in arrears") << QStringLiteral("Debtor") << QStringLiteral("Inactive");
        QTest::newRow("no standing at all") << QString() << QStringLiteral("Inactive");
    }
    // The calls that must do nothing come first, and the one that must work comes last.
    void aTagKeptOffByADebtIsNotSwitchedFromTheList()
    {
        QFETCH(QString, financialStatus);
        QFETCH(QString, status);
        logIn(financialStatus);
        auto screen = open({ aTag(4, status) });
        // Both endpoints get a valid answer, so a request that should not have been sent would
        // complete normally and be counted by sentTo.
        server->replyTo("EnableTagProperty", 200, tagsAnswer({ aTag(4) }));
        server->replyTo(
            "EnableTagNotificationProperty", 200, tagsAnswer({ aTag(4, status, QStringLiteral("Enabled"), false) }));
        screen->EnableTagAt(0);
        screen->EnableTagAt(3); // no such row
        screen->EnableNotificationsAt(3);
        QVERIFY(!screen->loader().shown());
        // Its notifications still switch.
        screen->EnableNotificationsAt(0);
        // Two requests are the first load and one switch. The total does not say which switch it
        // was, so the two counts by endpoint follow.
        WAIT_VERIFY(server->requests().size() == 2 && !screen->loader().shown());
        QCOMPARE(sentTo("EnableTagProperty"), 0);
        QCOMPARE(sentTo("EnableTagNotificationProperty"), 1);
    }

    // The alert column also selects the body when the status is 200: true means a readable
    // refusal, false means an answer that cannot be read as an envelope.
    void refusalsShowTheServersMessage_data()
    {
        QTest::addColumn<QByteArray>("endpoint");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("alert");
        QTest::newRow("list refused") << QByteArray("GetTagsProperty") << 200 << true;
        QTest::newRow("switch refused") << QByteArray("EnableTagProperty") << 200 << true;
        QTest::newRow("notifications refused") << QByteArray("EnableTagNotificationProperty") << 200 << true;
        QTest::newRow("switch, transport failure") << QByteArray("EnableTagProperty") << 500 << false;
        QTest::newRow("garbage answer") << QByteArray("EnableTagNotificationProperty") << 200 << false;
    }
    void refusalsShowTheServersMessage()
    {
        QFETCH(QByteArray, endpoint);
        QFETCH(int, status);
        QFETCH(bool, alert);
        logIn(QStringLiteral("Pay"));
        auto screen = open({ aTag(1) });
        const QByteArray refusal = envelope(QStringLiteral("Error"), QStringLiteral("El tag no existe"));
        // Status 500 sends "boom"; 200 with an alert expected sends the refusal envelope; 200
        // without one sends "<html>". The row "garbage answer" takes the last path.
        const QByteArray body = status != 200 ? QByteArray("boom") : alert ? refusal : QByteArray("<html>");
        server->replyTo(endpoint, status, body);
        if (endpoint == "GetTagsProperty")
            screen->Reload();
        else if (endpoint == "EnableTagProperty")
            screen->EnableTagAt(0);
        else
            screen->EnableNotificationsAt(0);
        WAIT_VERIFY(server->requests().size() == 2 && !screen->loader().shown());
        // Only a refusal that carries a server message is expected in this alert; a transport
        // failure or an unreadable body leaves it hidden.
        QCOMPARE(screen->alert().shown(), alert);
        if (alert) {
            QCOMPARE(screen->alert().titleText(), kTitle);
            QCOMPARE(screen->alert().contentText(), QStringLiteral("El tag no existe"));
            QCOMPARE(screen->alert().Type, 1);
        }
        // After any of the failures the row stays as first loaded: tag 1 was sent "Active" to a
        // home that pays, hence "Habilitado".
        QCOMPARE(screen->tags().count(), 1);
        QCOMPARE(screen->tags().item(0)(QStringLiteral("AdminStatus")).text(), QStringLiteral("Habilitado"));
    }

    // Also covers an empty first load: with no earlier rows to keep, the count is 0 and the
    // section is still "List".
    void theBackKeyOpensTheDashboard()
    {
        logIn(QStringLiteral("Pay"));
        auto screen = open({});
        QCOMPARE(screen->currentSection(), QStringLiteral("List"));
        QCOMPARE(screen->tags().count(), 0);
        screen->Return();
        QCOMPARE(host->opened, QStringList { "Dashboard" });
    }
};

// Supplies main for this test program. The moc output is included below it because a class with
// Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestTags)
#include "tst_tags.moc"
