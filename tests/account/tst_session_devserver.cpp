// A whole session against the real stand-in server: login and routing, push registration,
// a notification sent to the user that opens its screen when tapped, and logout; the desktop
// push service across a restart and across logout and the next login.

#include "DevServer.h"
#include "RecordingSceneHost.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "account/LoginController.h"
#include "account/LogoutController.h"
#include "platform/LoopbackPushService.h"
#include "state/AppDataConfig.h"
#include "state/EncryptedPreferences.h"
#include "state/PushNotificationsHandler.h"
#include "state/SecureToken.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;

// One server process and its database serve all the tests, while the client's state is renewed
// before each one. A login through the controller leaves a token, the push service uses it to
// register its device, and the stored device identifier tells the tests that this is done.
// Notifications are then queued by running the server's own command on the same database and
// fetched with PollNow(). Links and log lines outlive a test, so tests that register a device end
// by logging out, and polls are counted as differences.
class TestSessionDevServer : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Declared after the folder and so destroyed before it: the server is gone by the time the
    // directory with its database is removed.
    std::unique_ptr<test::DevServer> server;

    // Only starts the login. The answer comes later, so callers wait for a scene, an alert or the
    // stored device identifier.
    void login(LoginController& screen, const QString& user, const QString& password)
    {
        screen.ui(QStringLiteral("txtName")).setText(user);
        screen.ui(QStringLiteral("txtPassword")).setText(password);
        screen.LoginUserHandled();
    }

    // Queues a notification through a separate run of the server program and returns the count it
    // prints: "queued 1" gives 1. A result of 0 means the user has no linked device, while -1
    // means that no count was printed, so a failed command is not taken for an unlinked device.
    // With a linked device, every call leaves one more notification waiting.
    int queuedFor(const QString& user, const QString& title = QStringLiteral("Pago"))
    {
        const auto run = test::DevServer::run(
            { QStringLiteral("push"), QStringLiteral("--db"), server->dbPath(), QStringLiteral("--user"), user,
                QStringLiteral("--title"), title, QStringLiteral("--body"), QStringLiteral("Nuevo cargo"),
                QStringLiteral("--data"), QStringLiteral("{\"TypeNotification\":\"payment\"}") });
        const auto match = QRegularExpression(QStringLiteral("queued (\\d+)")).match(run.out + run.err);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }

    // A run of the client on this machine: its push service kept in the folder, logged in as the
    // resident and registered for pushes.
    struct DesktopRun {
        // Declared first so that it is destroyed last, after the login screen and the scene host.
        std::unique_ptr<LoopbackPushService> push;
        QStringList arrived; // titles, in order
        std::unique_ptr<test::RecordingSceneHost> host;
        std::unique_ptr<LoginController> screen;
    };
    // Stands for starting the program: process state is reset and new objects are built, and only
    // the folder carries anything over from an earlier run. The service is installed before the
    // login because registration follows from it. The handler is given a bare pointer, so callers
    // must clear it before the run is destroyed.
    std::unique_ptr<DesktopRun> startRun(const QString& folder)
    {
        test::freshRun();
        AppDataConfig::Instance()->UrlServer = server->apiUrl();
        auto run = std::make_unique<DesktopRun>();
        run->push = LoopbackPushService::KeptIn(folder, server->baseUrl(), 60000);
        // A function rather than a value, because there is no token yet when the service is set up
        // and a later login brings another.
        run->push->SetTokenSource([] { return SecureToken::getToken(); });
        PushNotificationsHandler::setService(run->push.get());
        // The unique_ptr is moved out to the caller, but the object stays where it is. Capturing
        // this pointer therefore remains valid, where a reference to the local variable would not.
        DesktopRun* r = run.get();
        connect(r->push.get(), &LoopbackPushService::notificationArrived, this,
            [r](const QString& title, const QString&, const QVariantMap&) { r->arrived.append(title); });
        run->host = std::make_unique<test::RecordingSceneHost>(QStringLiteral("Login"));
        run->screen = std::make_unique<LoginController>();
        logInAndRegister(*run);
        return run;
    }
    void logInAndRegister(DesktopRun& run)
    {
        // Cleared first, so that an identifier left by an earlier login cannot end the wait below
        // before this registration is done.
        EncryptedPreferences::Write(QStringLiteral("CurrentIdPushNotifications"), QString());
        login(*run.screen, QStringLiteral("residente@velmora.test"), test::demoPassword());
        test::waitUntil([&] {
            return EncryptedPreferences::Read(QStringLiteral("CurrentIdPushNotifications")) == run.push->DeviceId();
        });
    }
    // Counts over the whole log of the shared server, including earlier tests, so only the
    // difference between two readings means anything.
    int pollsLogged() { return int(server->log().count(QStringLiteral("GET /push/poll"))); }
    // Logs out and waits until the server has unlinked the device.
    void logOut()
    {
        // Capturing starts before the logout, so the line that reports the unlinking cannot be
        // missed.
        test::LogCapture log;
        LogoutController::Instance()->LogOutSession();
        QVERIFY(test::waitUntil([&] { return log.contains(QStringLiteral("Unlinked pushnotifications successful")); }));
    }

private slots:
    // Runs once. If the server does not start, the failed check here keeps the tests from running
    // at all.
    void initTestCase()
    {
        server = std::make_unique<test::DevServer>(dir.filePath(QStringLiteral("session.sqlite")));
        QVERIFY(server->start());
    }

    void init()
    {
        test::freshRun();
        AppDataConfig::Instance()->UrlServer = server->apiUrl();
    }

    void aResidentLandsOnTheDashboardAndGetsPushes()
    {
        test::RecordingSceneHost host(QStringLiteral("Login"));
        LoopbackPushService push(server->baseUrl(), QStringLiteral("desktop-e2e"), 60000);
        push.SetTokenSource([] { return SecureToken::getToken(); });
        PushNotificationsHandler::setService(&push);
        // Also runs when a failed check leaves the test early. Declared after the service, it
        // clears the handler's pointer while the service still exists.
        auto cleanup = qScopeGuard([] { PushNotificationsHandler::setService(nullptr); });
        QList<PushNotification> arrived;
        connect(&push, &LoopbackPushService::notificationArrived, this,
            [&](const QString& title, const QString& body, const QVariantMap& data) {
                arrived.append({ title, body, data });
            });

        LoginController screen;
        login(screen, QStringLiteral("residente@velmora.test"), test::demoPassword());
        WAIT_COMPARE(host.opened, QStringList { QStringLiteral("Dashboard") });
        const AppDataConfig* config = AppDataConfig::Instance();
        QVERIFY(config->CurrentProperty);
        QVERIFY(config->CurrentProperty->IsOwner);
        QVERIFY(!config->CurrentProperty->Association().Name.isEmpty());
        // Waited for on its own: the dashboard opening does not show that the device is registered
        // yet.
        WAIT_COMPARE(
            EncryptedPreferences::Read(QStringLiteral("CurrentIdPushNotifications")), QStringLiteral("desktop-e2e"));

        QCOMPARE(queuedFor(QStringLiteral("residente@velmora.test")), 1);
        push.PollNow();
        WAIT_COMPARE(arrived.size(), 1);
        QCOMPARE(arrived.at(0).title, QStringLiteral("Pago"));
        // Plays the tap on the notification. The "payment" type in the data queued by queuedFor()
        // is what leads to the Payments scene.
        push.Open(arrived.at(0));
        QCOMPARE(host.opened.last(), QStringLiteral("Payments"));

        LogoutController::Instance()->LogOutSession();
        QCOMPARE(host.opened.last(), QStringLiteral("Login"));
        // The login scene opens at once, but the unlinking finishes later, so the command is
        // repeated until it finds no device.
        WAIT_COMPARE(queuedFor(QStringLiteral("residente@velmora.test")), 0); // the device was unlinked
    }

    void aRestartShowsNoOldNotificationAgain()
    {
        QTemporaryDir folder;
        auto cleanup = qScopeGuard([] { PushNotificationsHandler::setService(nullptr); });
        // The device identifier is the device's secret: registering it writes it to no log line.
        static QStringList logged;
        // Static because a message handler is a plain function pointer and its lambda cannot
        // capture anything. It is emptied as static data would survive another call.
        logged.clear();
        static QtMessageHandler previous = nullptr;
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            logged.append(text);
            previous(type, context, text);
        });
        auto first = startRun(folder.path());
        // Restored as soon as the first run is registered, so the captured lines cover just the
        // login and the registration.
        qInstallMessageHandler(previous);
        // An empty capture would pass the next check without proving anything.
        QVERIFY(!logged.isEmpty());
        QVERIFY(!logged.join(QLatin1Char('\n')).contains(first->push->DeviceId()));
        QCOMPARE(EncryptedPreferences::Read(QStringLiteral("CurrentIdPushNotifications")), first->push->DeviceId());
        QCOMPARE(queuedFor(QStringLiteral("residente@velmora.test"), QStringLiteral("Antes del reinicio")), 1);
        first->push->PollNow();
        WAIT_COMPARE(first->arrived, QStringList { QStringLiteral("Antes del reinicio") });
        // A copy, since the service that holds it is destroyed before the comparison with the
        // second run.
        const QString device = first->push->DeviceId();
        // Must come before the reset, which destroys the service the handler points to.
        PushNotificationsHandler::setService(nullptr);
        first.reset(); // the client ends without a logout

        auto second = startRun(folder.path());
        QCOMPARE(second->push->DeviceId(), device);
        QCOMPARE(queuedFor(QStringLiteral("residente@velmora.test"), QStringLiteral("Después del reinicio")), 1);
        second->push->PollNow();
        // Both would come in the one answer, oldest first: only the new one is shown.
        WAIT_VERIFY(!second->arrived.isEmpty());
        QCOMPARE(second->arrived, QStringList { QStringLiteral("Después del reinicio") });

        for (const char* name : { "push-device-id", "push-last-seen" })
            QVERIFY2(test::isOwnerOnly(folder.filePath(QString::fromLatin1(name))), name);
        // Written whole through a temporary file: nothing else is left in the folder.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList { "push-device-id", "push-last-seen" }));
        // Unlinks the device, which would otherwise still be linked to the same user when the next
        // test expects a count of 0.
        logOut();
    }

    void pollingStopsAtLogoutAndStartsAtTheNextLogin()
    {
        QTemporaryDir folder;
        auto cleanup = qScopeGuard([] { PushNotificationsHandler::setService(nullptr); });
        auto run = startRun(folder.path());
        QVERIFY(run->push->Polling());

        logOut();
        QVERIFY(!run->push->Polling());
        QCOMPARE(queuedFor(QStringLiteral("residente@velmora.test")), 0); // unlinked: nothing waits for the device
        // The starting point for both later counts.
        const int polls = pollsLogged();
        run->push->PollNow(); // what the timer would do: nothing goes out
        // Another machine's poll as a marker: its line is the only new one.
        test::httpGet(server->baseUrl().resolved(QUrl(QStringLiteral("/push/poll?device=otro-equipo"))));
        // A request that was not sent cannot be waited for. Had PollNow() sent one, the count
        // would be polls + 2 here.
        QCOMPARE(pollsLogged(), polls + 1);
        QVERIFY(run->arrived.isEmpty());

        run->screen = std::make_unique<LoginController>();
        // The same service object is used again, without a restart: the new login alone has to
        // start the polling.
        logInAndRegister(*run);
        QVERIFY(run->push->Polling());
        QCOMPARE(queuedFor(QStringLiteral("residente@velmora.test"), QStringLiteral("De nuevo aquí")), 1);
        run->push->PollNow();
        WAIT_COMPARE(run->arrived, QStringList { QStringLiteral("De nuevo aquí") });
        // One line for the marker and one for the PollNow() after the new login.
        WAIT_COMPARE(pollsLogged(), polls + 2);
        logOut();
    }

    void aUserWithoutPropertyLandsOnTokenRegister()
    {
        test::RecordingSceneHost host(QStringLiteral("Login"));
        LoginController screen;
        login(screen, QStringLiteral("nuevo@velmora.test"), test::demoPassword());
        WAIT_COMPARE(host.opened, QStringList { QStringLiteral("TokenRegister") });
        // The missing property is what separates this landing from the dashboard case, where
        // CurrentProperty is set.
        QVERIFY(!AppDataConfig::Instance()->CurrentProperty);
    }

    void aWrongPasswordShowsTheServersMessage()
    {
        test::RecordingSceneHost host(QStringLiteral("Login"));
        LoginController screen;
        login(screen, QStringLiteral("caseta@velmora.test"), QStringLiteral("no-es-la-clave"));
        WAIT_VERIFY(screen.alert().shown());
        QCOMPARE(screen.alert().titleText(), QStringLiteral("Login de usuario incorrecto"));
        // The wording belongs to the server, so only the presence of a message is checked, while
        // the title comes from the client and is compared exactly.
        QVERIFY(!screen.alert().contentText().isEmpty());
        QVERIFY(host.opened.isEmpty());
        QVERIFY(!server->log().contains(QStringLiteral("no-es-la-clave")));
    }
};

QTEST_GUILESS_MAIN(TestSessionDevServer)
#include "tst_session_devserver.moc"
