// The verdict band as the guard and a screen reader meet it, in a 360 × 640 window: large words,
// a notification the accessibility layer is told about when it appears, gone on a tap.

#include "LoopbackServer.h"
#include "RecordingSceneHost.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"
#include "VerdictSoundDouble.h"

#include "security/AccessControlController.h"
#include "state/AppDataConfig.h"
#include "time/Clock.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

using namespace velmora;
using test::envelope;

namespace {

// What the accessibility layer was told: each event's kind, and the role and name of its object.
struct Told {
    QAccessible::Event type;
    QAccessible::Role role;
    QString name;
};
// Kept at file scope because QAccessible takes a plain function as its update handler, and that
// function has no object to store into. init() empties the list after the window is up, so a test
// reads events from its own run.
QList<Told> g_told;

// Copies kind, role and name while the event is being handled, so an entry stays readable after
// its object is gone. An event without an interface is dropped, since it has no role or name to
// read.
void record(QAccessibleEvent* event)
{
    QAccessibleInterface* object = event->accessibleInterface();
    if (object)
        g_told.append({ event->type(), object->role(), object->text(QAccessible::Name) });
}

} // namespace

class TestGuardVerdictView : public QObject {
    Q_OBJECT

    std::unique_ptr<test::LoopbackServer> server;
    std::unique_ptr<test::RecordingSceneHost> host;
    std::unique_ptr<AccessControlController> screen;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QObject> band;
    std::unique_ptr<QQuickWindow> window;
    test::VerdictSoundDouble sound;

    // QQmlComponent::create() hands back a QObject, so the band is cast at each use; the result is
    // null if the root were no visual item.
    QQuickItem* bandItem() const { return qobject_cast<QQuickItem*>(band.get()); }

    // Fills the field and calls the entry handler directly, without key events. The verdict
    // follows from the server's answer, so the tests wait for it with QTRY_VERIFY.
    void typeCode(const QString& code)
    {
        screen->ui(QStringLiteral("txtCodeValidate")).setText(code);
        screen->CodeEnteredHandled();
    }

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        QAccessible::installUpdateHandler(record);
        QAccessible::setActive(true);
    }
    void init()
    {
        test::freshRun();
        Clock::useManualTime(QDateTime(QDate(2026, 12, 23), QTime(15, 0)));
        server = std::make_unique<test::LoopbackServer>();
        host = std::make_unique<test::RecordingSceneHost>(QStringLiteral("AccessControl"));
        // The address is set before the controller is made and started, so what it sends goes to
        // the loopback server.
        AppDataConfig::Instance()->UrlServer = server->baseUrl();
        test::logInAsGuard();
        screen = std::make_unique<AccessControlController>();
        host->controller = screen.get();
        screen->Start();

        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        auto* context = new QQmlContext(engine.get(), engine.get());
        // The property must be in the context before create(), because the band binds its
        // controller to theScreen while it is being built.
        context->setContextProperty(QStringLiteral("theScreen"), screen.get());
        QQmlComponent component(engine.get());
        component.setData("import QtQuick\nimport Velmora\nGateVerdictBand { width: 360; controller: theScreen }",
            QUrl(QStringLiteral("qrc:/test.qml")));
        band.reset(component.create(context));
        QVERIFY2(band, qPrintable(component.errorString()));
        window = std::make_unique<QQuickWindow>();
        window->resize(360, 640);
        // An item made by a component has no visual parent of its own; without this it would not
        // be drawn or receive clicks in the window.
        bandItem()->setParentItem(window->contentItem());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Events from building and showing the window are thrown away, so what is recorded
        // afterwards belongs to the verdict.
        g_told.clear();
    }
    void cleanup()
    {
        // The band goes before the engine that runs its bindings, and the engine before the screen
        // that its context points to.
        band.reset();
        window.reset();
        engine.reset();
        screen.reset();
        host.reset();
        server.reset();
        Clock::useSystemTime();
    }

    void aVerdictIsLargeAndAnnouncedWhenItAppears()
    {
        QVERIFY(!bandItem()->isVisible());
        server->replyTo("ValidateAccessCode", 200, envelope(QStringLiteral("Warnning"), QStringLiteral("Expired")));
        typeCode(QStringLiteral("AB12CD"));
        QTRY_VERIFY(bandItem()->isVisible());
        QVERIFY(bandItem()->height() > 0);

        auto* words = bandItem()->findChild<QQuickItem*>(QStringLiteral("lblVerdict"));
        QVERIFY(words);
        QVERIFY(words->property("font").value<QFont>().pixelSize() >= 28);
        QVERIFY(words->width() <= 360);
        QCOMPARE(words->property("text").toString(), QStringLiteral("Código vencido"));

        bool announced = false;
        for (const Told& told : g_told) {
            if (told.type == QAccessible::ObjectShow && told.role == QAccessible::Notification)
                announced = told.name.startsWith(QStringLiteral("Código vencido. AB12CD"));
        }
        // The interface is also asked directly, so role and name are checked even where no event
        // is delivered.
        QAccessibleInterface* object = QAccessible::queryAccessibleInterface(bandItem());
        QVERIFY(object);
        QCOMPARE(object->role(), QAccessible::Notification);
        QVERIFY(object->text(QAccessible::Name).startsWith(QStringLiteral("Código vencido. AB12CD")));
        // The run on the accessibility bus must have its bridge.
        QVERIFY(!qEnvironmentVariableIsSet("VELMORA_ON_BUS") || QAccessible::isActive());
        // The skip comes after the direct checks, so a platform without a bridge misses the event
        // check alone.
        if (!QAccessible::isActive())
            QSKIP("no accessibility bridge on this platform: what it is told is checked on the accessibility bus run");
        QVERIFY2(announced, "no notification shown to the accessibility layer");
    }

    void aTapPutsTheVerdictAway_data()
    {
        QTest::addColumn<bool>("byScreenReader");
        QTest::newRow("a finger") << false;
        QTest::newRow("a screen reader's press") << true;
    }
    void aTapPutsTheVerdictAway()
    {
        QFETCH(bool, byScreenReader);
        server->replyTo("ValidateAccessCode", 200, envelope(QStringLiteral("Warnning"), QStringLiteral("NoValid")));
        typeCode(QStringLiteral("AB12CD"));
        QTRY_VERIFY(bandItem()->isVisible());
        if (byScreenReader) {
            // The press goes through the accessibility action and not the mouse, so the band must
            // offer an action interface of its own.
            QAccessibleInterface* object = QAccessible::queryAccessibleInterface(bandItem());
            QVERIFY(object && object->actionInterface());
            object->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        } else {
            // The band sits at the window's origin and is 360 wide, so x 180 is its middle and y
            // 20 lies just below its top edge.
            QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(180, 20));
        }
        QTRY_VERIFY(!bandItem()->isVisible());
        // The controller's own panel must be hidden too, not just the item drawn from it.
        QVERIFY(!screen->ui(QStringLiteral("pnlVerdict")).shown());
    }
};

QTEST_MAIN(TestGuardVerdictView)
#include "tst_guard_verdict_view.moc"
