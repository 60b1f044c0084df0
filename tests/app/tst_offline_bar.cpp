// The bar that says the server cannot be reached, as a user meets it: a screen opened while the
// stand-in server is stopped shows it, "Reintentar" pressed through the accessibility interface
// once the server runs again loads the screen's list, and the bar goes.

#include "DevServer.h"
#include "QmlSnippet.h"
#include "RecordingSceneHost.h"
#include "TestEnvironment.h"
#include "tours/AccessibilityAudit.h"

#include "account/LoginController.h"
#include "account/LogoutController.h"
#include "community/DocumentsController.h"
#include "net/ConnectionState.h"
#include "state/AppDataConfig.h"

#include <QAccessible>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace velmora;
using namespace velmora::test;

using demo::kResident;

namespace {

const QString kBarText = QStringLiteral("Sin conexión con el servidor");
const QString kRetry = QStringLiteral("Reintentar");

} // namespace

class TestOfflineBar : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<DevServer> server;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QObject> root;

    void showBar()
    {
        auto* context = new QQmlContext(engine.get(), engine.get());
        context->setContextProperty(QStringLiteral("connectionState"), ConnectionState::Instance());
        root = showSnippet(context, *window, "OfflineBar { objectName: \"bar\"; width: 360 }");
        QVERIFY(root);
    }
    QObject* bar() const { return root->findChild<QObject*>(QStringLiteral("bar")); }
    // What a screen reader finds drawn; it meets nothing of a hidden item.
    QAccessibleInterface* shownAccessible(const QString& name, QAccessible::Role role) const
    {
        return findAccessible(window.get(), name, role);
    }
    bool pressRetry() const { return pressAccessible(window.get(), kRetry, QAccessible::Button); }

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        QAccessible::setActive(true);
        server = std::make_unique<DevServer>(dir.filePath(QStringLiteral("offline.sqlite")));
        QVERIFY(server->start(serverOnSharedToday()));
    }
    void init()
    {
        freshRun();
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        window = std::make_unique<QQuickWindow>();
        window->resize(360, 640);
        showBar();
    }
    void cleanup()
    {
        root.reset();
        window.reset();
        engine.reset();
    }

    void theBarIsAbsentWhileTheServerAnswers()
    {
        QVERIFY(!bar()->property("shown").toBool());
        QVERIFY(!shownAccessible(kBarText, QAccessible::AlertMessage));
        QVERIFY(!shownAccessible(kRetry, QAccessible::Button));
    }

    void aScreenOpenedWhileTheServerIsStoppedLoadsOnRetry()
    {
        AppDataConfig::Instance()->UrlServer = server->apiUrl();
        RecordingSceneHost host(QStringLiteral("Login"));
        LoginController login;
        login.LoginUser(kResident, demoPassword());
        WAIT_VERIFY(!host.opened.isEmpty() && host.opened.last() == QStringLiteral("Dashboard"));

        const int port = server->port();
        server->stop();
        DocumentsController screen;
        host.controller = &screen;
        screen.Start();
        WAIT_VERIFY(bar()->property("shown").toBool());
        WAIT_VERIFY(!screen.loader().shown());
        QCOMPARE(screen.folders().count(), 0);
        QVERIFY(!screen.alert().shown()); // a failure is still no alert on this screen
        QVERIFY(shownAccessible(kBarText, QAccessible::AlertMessage));
        QVERIFY(auditAccessibility(window.get()).isEmpty());

        // Pressed while the server is still down: the bar stays and offers it again.
        QVERIFY(pressRetry());
        WAIT_VERIFY(ConnectionState::Instance()->canRetry());
        QVERIFY(bar()->property("shown").toBool());

        QVERIFY(server->start(serverOnSharedToday() + QStringList { QStringLiteral("--port"), QString::number(port) }));
        QCOMPARE(server->port(), port);
        QVERIFY(pressRetry());
        WAIT_VERIFY(screen.folders().count() >= 5);
        WAIT_VERIFY(!bar()->property("shown").toBool());
        QVERIFY(!screen.alert().shown());
        QCOMPARE(server->log().count(QStringLiteral("GetDocumentInFolder")), 1); // one load reached it
        LogoutController::Instance()->LogOutSession();
    }
};

QTEST_MAIN(TestOfflineBar)
#include "tst_offline_bar.moc"
