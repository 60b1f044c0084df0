// A whole session against the real stand-in server: login and routing, push registration,
// a notification sent to the user that opens its screen when tapped, and logout.

#include "DevServer.h"
#include "RecordingSceneHost.h"
#include "TestEnvironment.h"

#include "account/LoginController.h"
#include "account/LogoutController.h"
#include "account/PushNotificationsHandler.h"
#include "platform/LoopbackPushService.h"
#include "state/AppDataConfig.h"
#include "state/EncryptedPreferences.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;

class TestSessionDevServer : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<test::DevServer> server;

    void login(LoginController& screen, const QString& user, const QString& password)
    {
        screen.ui(QStringLiteral("txtName")).setText(user);
        screen.ui(QStringLiteral("txtPassword")).setText(password);
        screen.LoginUserHandled();
    }

    int queuedFor(const QString& user)
    {
        const auto run = test::DevServer::run({QStringLiteral("push"), QStringLiteral("--db"), server->dbPath(),
                                               QStringLiteral("--user"), user, QStringLiteral("--title"), QStringLiteral("Pago"),
                                               QStringLiteral("--body"), QStringLiteral("Nuevo cargo"), QStringLiteral("--data"),
                                               QStringLiteral("{\"TypeNotification\":\"payment\"}")});
        const auto match = QRegularExpression(QStringLiteral("queued (\\d+)")).match(run.out + run.err);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }

private slots:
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
        PushNotificationsHandler::setService(&push);
        auto cleanup = qScopeGuard([] { PushNotificationsHandler::setService(nullptr); });
        QList<PushNotification> arrived;
        connect(&push, &LoopbackPushService::notificationArrived, this,
                [&](const QString& title, const QString& body, const QVariantMap& data) { arrived.append({title, body, data}); });

        LoginController screen;
        login(screen, QStringLiteral("residente@velmora.test"), test::demoPassword());
        WAIT_COMPARE(host.opened, QStringList{QStringLiteral("Dashboard")});
        const AppDataConfig* config = AppDataConfig::Instance();
        QVERIFY(config->CurrentProperty);
        QVERIFY(config->CurrentProperty->IsOwner);
        QVERIFY(!config->CurrentProperty->Association().Name.isEmpty());
        WAIT_COMPARE(EncryptedPreferences::Read(QStringLiteral("CurrentIdPushNotifications")), QStringLiteral("desktop-e2e"));

        QCOMPARE(queuedFor(QStringLiteral("residente@velmora.test")), 1);
        push.PollNow();
        WAIT_COMPARE(arrived.size(), 1);
        QCOMPARE(arrived.at(0).title, QStringLiteral("Pago"));
        push.Open(arrived.at(0));
        QCOMPARE(host.opened.last(), QStringLiteral("Payments"));

        LogoutController::Instance()->LogOutSession();
        QCOMPARE(host.opened.last(), QStringLiteral("Login"));
        WAIT_COMPARE(queuedFor(QStringLiteral("residente@velmora.test")), 0); // the device was unlinked
    }

    void aUserWithoutPropertyLandsOnTokenRegister()
    {
        test::RecordingSceneHost host(QStringLiteral("Login"));
        LoginController screen;
        login(screen, QStringLiteral("nuevo@velmora.test"), test::demoPassword());
        WAIT_COMPARE(host.opened, QStringList{QStringLiteral("TokenRegister")});
        QVERIFY(!AppDataConfig::Instance()->CurrentProperty);
    }

    void aWrongPasswordShowsTheServersMessage()
    {
        test::RecordingSceneHost host(QStringLiteral("Login"));
        LoginController screen;
        login(screen, QStringLiteral("caseta@velmora.test"), QStringLiteral("no-es-la-clave"));
        WAIT_VERIFY(screen.alert().shown());
        QCOMPARE(screen.alert().titleText(), QStringLiteral("Login de usuario incorrecto"));
        QVERIFY(!screen.alert().contentText().isEmpty());
        QVERIFY(host.opened.isEmpty());
        QVERIFY(!server->log().contains(QStringLiteral("no-es-la-clave")));
    }
};

QTEST_GUILESS_MAIN(TestSessionDevServer)
#include "tst_session_devserver.moc"
