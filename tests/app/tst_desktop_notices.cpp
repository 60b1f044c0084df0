// Pushes that arrive while the window is not in front go to the desktop's notification service
// too, and clicking one brings the window back on the screen the push names. Against a
// notification service of the test's own, on a D-Bus daemon of its own that starts nothing else.

#include "LoopbackServer.h"
#include "PrivateBus.h"
#include "RecordingSceneHost.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "app/DesktopPushRelay.h"
#include "platform/DesktopNotifierDBus.h"
#include "state/PushNotificationsHandler.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");
const QString kNotificationsPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kUnavailable = QStringLiteral("no desktop notifications in this run");

// The desktop's notification service, as far as the client uses it: it records every notice
// it is asked to show and sends the signals a user's click or a dismissal would.
class NotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // Starting above zero keeps an id from being mistaken for a list index, for the 0 that means
    // the push's own notice in the click test, or for the foreign id 7 used there.
    static constexpr uint kFirstId = 41;

    // The arguments of one Notify call. Notify fills it by position, so the fields have to stay in
    // the order of that method's parameters.
    struct Shown {
        QString appName;
        uint replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int timeout = 0;
    };

    NotificationServer(const QString& address, QStringList capabilities)
        : m_connection(address, QStringLiteral("notification-server"))
        , m_capabilities(std::move(capabilities))
    {
        // The object is exported before the name is claimed, so a client that sees the name finds
        // the methods in place. If the export fails, the name is not claimed and registered is
        // false, which startService turns into a failure.
        registered = m_connection.bus().registerObject(kNotificationsPath, this, QDBusConnection::ExportAllSlots)
            && m_connection.bus().registerService(kNotifications);
    }

    // Turns a position in shown into the id that Notify returned for it: index 0 gives 41, index 1
    // gives 42. This holds because notices are appended and not removed.
    uint idOf(int index) const { return kFirstId + uint(index); }
    QStringList summaries() const
    {
        QStringList out;
        for (const Shown& notice : shown)
            out.append(notice.summary);
        return out;
    }
    // The D-Bus signature follows from the types inside the variants, so an id has to be passed as
    // an unsigned integer, as idOf returns it; a plain int would go out with another signature.
    void Emit(const QString& name, const QVariantList& arguments)
    {
        QDBusMessage signal = QDBusMessage::createSignal(kNotificationsPath, kNotifications, name);
        signal.setArguments(arguments);
        m_connection.bus().send(signal);
    }

    bool registered = false;
    QList<Shown> shown;

public slots:
    QStringList GetCapabilities() const { return m_capabilities; }
    // The id is worked out after the append: with the first notice in, the size is 1 and idOf(0)
    // returns 41. replacesId is recorded but not acted on, so a call that names an older notice
    // would still add an entry.
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon, const QString& summary,
        const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout)
    {
        shown.append({ appName, replacesId, appIcon, summary, body, actions, hints, timeout });
        return idOf(int(shown.size()) - 1);
    }
    // Takes the call so that a client withdrawing a notice gets a reply instead of an
    // unknown-method error; the recorded list keeps the notice.
    void CloseNotification(uint) { }

private:
    BusConnection m_connection;
    QStringList m_capabilities;
};

const QStringList kReadsMarkup { QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("body-markup") };

// How the window stands when a push arrives.
enum class Front { WindowActive, OtherWindowActive, WindowHidden };

} // namespace

class TestDesktopNotices : public QObject {
    Q_OBJECT

    std::unique_ptr<PrivateBus> m_daemon;
    std::unique_ptr<NotificationServer> m_server;
    std::unique_ptr<BusConnection> m_client;
    std::unique_ptr<DBusDesktopNotifier> m_notifier;
    std::unique_ptr<LoopbackServer> m_pushServer;
    std::unique_ptr<LoopbackPushService> m_push;
    std::unique_ptr<QWindow> m_window;
    std::unique_ptr<QWindow> m_otherWindow;
    std::unique_ptr<DesktopPushRelay> m_relay;
    // The pushes of the current test so far. The loopback server replies with the whole list at
    // each poll, so the push service has to tell new ones from old by their ids.
    QJsonArray m_pushes;
    int m_arrived = 0;

    // Separate from startClient, so a test can choose the capabilities, or bring the service up
    // after a notifier has already tried to use it.
    void startService(const QStringList& capabilities = kReadsMarkup)
    {
        m_server = std::make_unique<NotificationServer>(m_daemon->address(), capabilities);
        QVERIFY(m_server->registered);
    }

    // The client's side: the notifier on the private bus, the push service polling a loopback
    // server, the window and the relay between them.
    void startClient()
    {
        m_client = std::make_unique<BusConnection>(m_daemon->address(), QStringLiteral("client"));
        m_notifier = std::make_unique<DBusDesktopNotifier>(m_client->bus());
        m_pushServer = std::make_unique<LoopbackServer>();
        m_push
            = std::make_unique<LoopbackPushService>(QUrl(m_pushServer->baseUrl()), QStringLiteral("device-3"), 60000);
        QString error;
        // The received callback is left empty because arrivals are counted through
        // notificationArrived. The opened callback leads to the application's handler, since a
        // click has to end in a screen change that RecordingSceneHost can record.
        QVERIFY(m_push->Initialise(
            QStringLiteral("app"), QStringLiteral("sender"), [](const PushNotification&) {},
            [](const PushNotification& n) { PushNotificationsHandler::Instance()->HandleNotificationOpened(n); },
            &error));
        m_window = std::make_unique<QWindow>();
        m_otherWindow = std::make_unique<QWindow>();
        m_relay = std::make_unique<DesktopPushRelay>(m_push.get(), m_notifier.get(), m_window.get());
        connect(m_push.get(), &LoopbackPushService::notificationArrived, this, [this] { ++m_arrived; });
    }

    // Returns once the push service has announced the push. The notice may still be on its way
    // over the bus by then, so callers wait for the server's list separately.
    void arrive(const QString& title, const QString& body, const QVariantMap& data = {})
    {
        // The id is computed before the append, so the first push gets 1 and the second 2.
        m_pushes.append(QJsonObject { { QStringLiteral("id"), m_pushes.size() + 1 }, { QStringLiteral("title"), title },
            { QStringLiteral("body"), body },
            { QStringLiteral("additionalData"), QJsonObject::fromVariantMap(data) } });
        m_pushServer->replyTo(
            "poll", 200, QJsonDocument(QJsonObject { { QStringLiteral("notifications"), m_pushes } }).toJson());
        // Read before the poll, so that an arrival is counted however soon it comes. A rise of one
        // is expected although the reply repeats the earlier pushes.
        const int before = m_arrived;
        m_push->PollNow();
        WAIT_COMPARE(m_arrived, before + 1);
    }

    void putInFront(Front front)
    {
        switch (front) {
        case Front::WindowActive:
            activate(*m_window);
            break;
        case Front::OtherWindowActive:
            m_window->show();
            activate(*m_otherWindow);
            // The case needs the client's window visible but not active; if it were still active,
            // the row would test the same thing as WindowActive.
            QVERIFY(!m_window->isActive());
            break;
        case Front::WindowHidden:
            // Both windows are hidden, so that no window of the client can be active when the push
            // arrives.
            m_window->hide();
            m_otherWindow->hide();
            break;
        }
    }
    // Activation is a request that the window system grants later, so this waits for it; a push
    // polled too early would find the window not yet in front.
    static void activate(QWindow& window)
    {
        window.show();
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // The bus answers in order: once an answer to a question asked now is in, every answer to
    // an earlier one is in too. Without a bus everything failed at once.
    static void roundTrip(QDBusConnection& bus)
    {
        if (!bus.isConnected())
            return;
        // Ping goes to the daemon itself, which answers even when no notification service is on
        // the bus.
        QDBusPendingCallWatcher answer(bus.asyncCall(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"))));
        // Attached before the event loop runs again, so the answer cannot come in unseen.
        QSignalSpy answered(&answer, &QDBusPendingCallWatcher::finished);
        WAIT_COMPARE(answered.count(), 1);
    }

    // A later push, shown while nothing of the client is in front and clicked: every signal the
    // service sent before it has reached the client once its screen is open.
    void clickALaterPush(RecordingSceneHost& host)
    {
        putInFront(Front::WindowHidden);
        // The next notice is appended at the end, so the old size is its index, from which idOf
        // gives the id to click.
        const qsizetype shownBefore = m_server->shown.size();
        arrive(QStringLiteral("Votación abierta"), QStringLiteral("Nueva votación"),
            { { QStringLiteral("LoadScene"), QStringLiteral("Voting") } });
        WAIT_COMPARE(m_server->shown.size(), shownBefore + 1);
        m_server->Emit(
            QStringLiteral("ActionInvoked"), { m_server->idOf(int(shownBefore)), QStringLiteral("default") });
        // Looks at the last opened screen alone, because the caller's own clicks may have put
        // others before it.
        WAIT_VERIFY(host.opened.endsWith(QStringLiteral("Voting")));
    }

private slots:
    void init()
    {
        freshRun();
        logInAs(5, 21, {});
        m_daemon = std::make_unique<PrivateBus>();
        // An empty address means the daemon did not start. The test is then skipped, as a failure
        // would say nothing about the client.
        if (m_daemon->address().isEmpty())
            QSKIP("dbus-daemon could not be started");
        // QtTest runs the test functions on one object, so what the last one left has to be
        // cleared, or the first push would carry a higher id and the reply would include old
        // pushes.
        m_pushes = {};
        m_arrived = 0;
    }
    void cleanup()
    {
        // The relay goes first, as it was given plain pointers to the push service, the notifier
        // and the window. The notifier goes before the connection whose bus it was built on, and
        // the daemon last, after both ends have left it. Resetting an empty pointer does nothing,
        // so tests that made only some of these can end here too.
        m_relay.reset();
        m_otherWindow.reset();
        m_window.reset();
        m_push.reset();
        m_pushServer.reset();
        m_notifier.reset();
        m_client.reset();
        m_server.reset();
        m_daemon.reset();
    }

    void aPushGoesToTheDesktopWhileTheWindowIsNotInFront_data()
    {
        QTest::addColumn<Front>("front");
        QTest::addColumn<bool>("shown");
        QTest::newRow("the window in front: its banner is enough") << Front::WindowActive << false;
        QTest::newRow("another window in front") << Front::OtherWindowActive << true;
        QTest::newRow("the window hidden") << Front::WindowHidden << true;
    }
    void aPushGoesToTheDesktopWhileTheWindowIsNotInFront()
    {
        QFETCH(Front, front);
        QFETCH(bool, shown);
        startService();
        startClient();
        putInFront(front);
        arrive(QStringLiteral("Pago recibido"), QStringLiteral("Tu pago fue validado"));
        // With the window hidden the second push is shown in all three rows, which gives the wait
        // something to end on even where the first push must not show.
        putInFront(Front::WindowHidden);
        arrive(QStringLiteral("Aviso"), QStringLiteral("Corte de agua el lunes"));
        // The notices reach the service in the order sent: once the second is in, the first
        // would be too.
        const QStringList expected = shown ? QStringList { QStringLiteral("Pago recibido"), QStringLiteral("Aviso") }
                                           : QStringList { QStringLiteral("Aviso") };
        WAIT_COMPARE(m_server->summaries(), expected);
    }

    void theNoticeIsTheInstalledApplicationsWithItsTextEscapedForMarkup_data()
    {
        QTest::addColumn<QStringList>("capabilities");
        QTest::addColumn<QString>("body");
        const QString text = QStringLiteral("Casa <5> & \"cochera\" 3 > 2");
        // The angle brackets and the ampersand are each replaced once while the double quotes
        // stay, so escaping the quotes, or escaping the text twice, would fail this row.
        QTest::newRow("a service that reads markup")
            << kReadsMarkup << QStringLiteral("Casa &lt;5&gt; &amp; \"cochera\" 3 &gt; 2");
        QTest::newRow("a service of plain text")
            << QStringList { QStringLiteral("actions"), QStringLiteral("body") } << text;
    }
    void theNoticeIsTheInstalledApplicationsWithItsTextEscapedForMarkup()
    {
        QFETCH(QStringList, capabilities);
        QFETCH(QString, body);
        startService(capabilities);
        startClient();
        // startClient makes the window without showing it, so it is not in front and the push goes
        // to the desktop without a call to putInFront.
        arrive(QStringLiteral("Cuota <b>&</b> multa"), QStringLiteral("Casa <5> & \"cochera\" 3 > 2"));
        WAIT_COMPARE(m_server->shown.size(), 1);
        const NotificationServer::Shown& notice = m_server->shown.at(0);
        QCOMPARE(notice.appName, QStringLiteral("Velmora"));
        QCOMPARE(notice.replacesId, 0u);
        QCOMPARE(notice.appIcon, QStringLiteral("org.velmora.Velmora"));
        QCOMPARE(notice.summary, QStringLiteral("Cuota <b>&</b> multa")); // a summary is plain text by definition
        QCOMPARE(notice.body, body);
        // Actions come as pairs of key and label. The key is what ActionInvoked carries back when
        // the notice is clicked.
        QCOMPARE(notice.actions, (QStringList { QStringLiteral("default"), QStringLiteral("Abrir") }));
        QCOMPARE(
            notice.hints, (QVariantMap { { QStringLiteral("desktop-entry"), QStringLiteral("org.velmora.Velmora") } }));
        QCOMPARE(notice.timeout, -1);
    }

    void clickingTheNoticeBringsTheWindowBackOnItsScreen_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<uint>("otherId"); // 0: the push's own notice
        QTest::addColumn<bool>("closedFirst");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("clicked") << "default" << 0u << false << 1 << QStringList { "Payments" };
        QTest::newRow("clicked twice: opened once") << "default" << 0u << false << 2 << QStringList { "Payments" };
        QTest::newRow("an action it does not have") << "snooze" << 0u << false << 1 << QStringList {};
        // 7 lies below kFirstId, so this service cannot have given it to a notice of the client.
        QTest::newRow("another application's notice") << "default" << 7u << false << 1 << QStringList {};
        QTest::newRow("dismissed, then a late click") << "default" << 0u << true << 1 << QStringList {};
    }
    void clickingTheNoticeBringsTheWindowBackOnItsScreen()
    {
        QFETCH(QString, action);
        QFETCH(uint, otherId);
        QFETCH(bool, closedFirst);
        QFETCH(int, clicks);
        QFETCH(QStringList, opened);
        RecordingSceneHost host(QStringLiteral("Dashboard"));
        startService();
        startClient();
        putInFront(Front::WindowHidden);
        // This push names no scene: its type, payment, has to lead to Payments. The later push
        // names its screen through LoadScene, so both ways are covered.
        arrive(QStringLiteral("Pago pendiente"), QStringLiteral("Cuota de enero"),
            { { QStringLiteral("TypeNotification"), QStringLiteral("payment") } });
        WAIT_COMPARE(m_server->shown.size(), 1);
        const uint id = otherId ? otherId : m_server->idOf(0);
        // The signals leave on one connection and keep their order, so the client learns of the
        // closing before the click. 2 is the reason code for a dismissal by the user.
        if (closedFirst)
            m_server->Emit(QStringLiteral("NotificationClosed"), { id, 2u });
        for (int i = 0; i < clicks; ++i)
            m_server->Emit(QStringLiteral("ActionInvoked"), { id, action });
        // Rows that expect no screen have nothing to wait for at this point; the later push
        // settles them.
        if (!opened.isEmpty()) {
            WAIT_COMPARE(host.opened, opened);
            QVERIFY(m_window->isVisible());
            QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        }
        // An unwanted opening would stand before Voting by now. Clicked twice must give Payments,
        // Voting and not Payments, Payments, Voting; the three rows without an opening must give
        // Voting alone.
        clickALaterPush(host);
        QCOMPARE(host.opened, opened + QStringList { QStringLiteral("Voting") });
    }

    void withoutTheServiceNothingShowsAndOneLineIsLogged_data()
    {
        QTest::addColumn<bool>("bus");
        QTest::newRow("no bus") << false;
        QTest::newRow("a bus without the service") << true;
    }
    void withoutTheServiceNothingShowsAndOneLineIsLogged()
    {
        QFETCH(bool, bus);
        QTemporaryDir nowhere;
        // Without a bus, the address points to a socket in a new, empty directory, where nothing
        // listens.
        const QString address = bus ? m_daemon->address() : QStringLiteral("unix:path=%1/bus").arg(nowhere.path());
        BusConnection connection(address, QStringLiteral("lonely-client"));
        QCOMPARE(connection.bus().isConnected(), bus);
        DBusDesktopNotifier notifier(connection.bus());
        LogCapture log;
        bool clicked = false;
        notifier.Notify(QStringLiteral("Aviso"), QStringLiteral("Texto privado"), [&clicked] { clicked = true; });
        // The first failure is in before the second notice is sent, so the single line expected
        // below covers a notifier that already knows the service is missing.
        WAIT_VERIFY(log.contains(kUnavailable));
        notifier.Notify(QStringLiteral("Aviso"), QStringLiteral("Texto privado"), [&clicked] { clicked = true; });
        roundTrip(connection.bus()); // the second notice's failure, if any, is in
        QCOMPARE(log.matching(kUnavailable).size(), 1);
        // The body of a push may be private, so the log line must not quote it.
        QVERIFY(!log.contains(QStringLiteral("Texto privado")));
        QVERIFY(!clicked);
    }

    void aServiceThatStartsLaterIsUsed()
    {
        BusConnection connection(m_daemon->address(), QStringLiteral("early-client"));
        DBusDesktopNotifier notifier(connection.bus());
        LogCapture log;
        notifier.Notify(QStringLiteral("Primero"), QStringLiteral("Antes del servicio"), [] {});
        // Waiting for the failure keeps the first notice from reaching the service started next.
        // It is dropped rather than kept for later, so the list below holds Segundo alone.
        WAIT_VERIFY(log.contains(kUnavailable));
        startService();
        notifier.Notify(QStringLiteral("Segundo"), QStringLiteral("Con el servicio"), [] {});
        WAIT_COMPARE(m_server->summaries(), QStringList { QStringLiteral("Segundo") });
    }
};

QTEST_MAIN(TestDesktopNotices)
#include "tst_desktop_notices.moc"
