// A keyboard-type scanner at the guard station: its keys reach the scanner wherever the focus
// is (on the code field, a button, nothing), the rest of a scan never lands in a text field,
// and keys that command (back), keys typed into another field the guard picked (the plates)
// and text from an on-screen keyboard pass untouched.

#include "LoopbackServer.h"
#include "RecordingSceneHost.h"
#include "TestEnvironment.h"

#include "security/AccessControlController.h"
#include "security/ScannerController.h"
#include "state/AppDataConfig.h"
#include "time/Clock.h"

#include <QInputMethodEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

using namespace velmora;
using test::envelope;

namespace {

// The station's kinds of controls: the code field the scanner fills, another text field and
// a button; the code field has the focus at first.
const QByteArray kStationWindow = R"(
import QtQuick
import QtQuick.Controls
Window {
    width: 320; height: 200; visible: true
    property int backKeys: 0
    Column {
        TextField {
            objectName: "field"
            property bool keyboardWedgeTarget: true
            focus: true
            Keys.onEscapePressed: ++parent.Window.window.backKeys
        }
        TextField { objectName: "plates" }
        Button { objectName: "button"; text: "Historial"; focusPolicy: Qt.StrongFocus }
    }
})";

} // namespace

// The members hold one station per case: init() builds the server, controller and window anew and
// cleanup() takes them down, so no key, request or focus carries over between cases.
class TestGuardKeys : public QObject {
    Q_OBJECT

    std::unique_ptr<test::LoopbackServer> server;
    std::unique_ptr<test::RecordingSceneHost> host;
    std::unique_ptr<AccessControlController> screen;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    // Borrowed from the window's item tree, so it dangles once the window is reset; init() looks
    // it up again for the next case.
    QQuickItem* field = nullptr;

    // The scanner is off after init(), so a case that expects scanning must call this before it
    // types.
    void switchScannerOn()
    {
        screen->ui(QStringLiteral("tglEnabledScanner")).setChecked(true);
        screen->CheckStatusScanner();
    }
    // Key presses as a hardware keyboard or a scanner sends them.
    void typeKeys(const QString& text)
    {
        // Keys go to the window, not to an item, so focus and the key watch decide who gets them.
        // toLatin1() limits the text to Latin-1 characters.
        for (const QChar c : text)
            QTest::keyClick(window.get(), c.toLatin1());
    }
    QString fieldText() const { return field->property("text").toString(); }
    QString textOf(const char* name) const
    {
        // The name must be an objectName from kStationWindow; findChild() returns null for another
        // one and the call on it would crash.
        return window->findChild<QQuickItem*>(QString::fromLatin1(name))->property("text").toString();
    }
    int validations() const
    {
        int n = 0;
        for (const auto& r : server->requests())
            n += r.endpoint() == "ValidateAccessCode" ? 1 : 0;
        return n;
    }

private slots:
    void init()
    {
        test::freshRun();
        // With a manual clock the scanner's block ends only when a case advances the time, not
        // while a slow machine is typing.
        Clock::useManualTime(QDateTime(QDate(2026, 12, 23), QTime(15, 0)));
        server = std::make_unique<test::LoopbackServer>();
        server->replyTo("ValidateAccessCode", 200, envelope(QStringLiteral("Warnning"), QStringLiteral("NoValid")));
        host = std::make_unique<test::RecordingSceneHost>(QStringLiteral("AccessControl"));
        // The address is set before the login and the controller, so that their requests can only
        // go to this case's server.
        AppDataConfig::Instance()->UrlServer = server->baseUrl();
        test::logInAsGuard();
        screen = std::make_unique<AccessControlController>();
        host->controller = screen.get();
        screen->Start();

        engine = std::make_unique<QQmlEngine>();
        QQmlComponent component(engine.get());
        component.setData(kStationWindow, QUrl(QStringLiteral("qrc:/station.qml")));
        // A QML error makes create() return null, which the cast passes on; the next check then
        // fails with the component's own error text.
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        QVERIFY2(window, qPrintable(component.errorString()));
        // The window must be exposed before focus is checked, since an item has active focus only
        // in a window that is itself active.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        field = window->findChild<QQuickItem*>(QStringLiteral("field"));
        QVERIFY(field && field->hasActiveFocus());
        screen->scanner().watchKeys(window.get());
    }
    void cleanup()
    {
        // The window goes before the engine that its QML objects depend on, and the clock returns
        // to system time last, because it is shared by the whole process.
        window.reset();
        engine.reset();
        screen.reset();
        host.reset();
        server.reset();
        Clock::useSystemTime();
    }

    void aScanReachesTheScannerPastTheFocusedField()
    {
        switchScannerOn();
        // Six characters make a full code, so the request leaves with "ab12cd" in the case it was
        // typed; the Return that follows adds nothing to it.
        typeKeys(QStringLiteral("ab12cd"));
        QTest::keyClick(window.get(), Qt::Key_Return);
        QVERIFY(server->waitForRequests(1));
        QCOMPARE(server->requests().at(0).field(QStringLiteral("AccessCode")), QStringLiteral("ab12cd"));
        QCOMPARE(server->requests().at(0).field(QStringLiteral("Scanner")), QStringLiteral("Enabled"));
        QCOMPARE(fieldText(), QString());
        // The line end after the sixth character and whatever else the scan still types go nowhere.
        typeKeys(QStringLiteral("zz"));
        QCOMPARE(fieldText(), QString());
        // Pending events run before the count, so that a second validation started by "zz" would
        // have a chance to show up.
        QCoreApplication::processEvents();
        QCOMPARE(validations(), 1);
    }

    void theFocusDecidesWhoGetsTheKeys_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("scanned");
        // The scanned flag turns all expectations around: with the button focused "ABC123" goes to
        // labelTest and the server, with the plates focused it goes to the field alone.
        QTest::newRow("a button") << "button" << true;
        QTest::newRow("another text field") << "plates" << false;
    }
    void theFocusDecidesWhoGetsTheKeys()
    {
        QFETCH(QString, focus);
        QFETCH(bool, scanned);
        switchScannerOn();
        window->findChild<QQuickItem*>(focus)->forceActiveFocus();
        typeKeys(QStringLiteral("ABC123"));
        QCOMPARE(screen->ui(QStringLiteral("labelTest")).text(), scanned ? QStringLiteral("ABC123") : QString());
        QCOMPARE(textOf("plates"), scanned ? QString() : QStringLiteral("ABC123"));
        if (scanned)
            QVERIFY(server->waitForRequests(1));
        QCoreApplication::processEvents();
        QCOMPARE(validations(), scanned ? 1 : 0);
    }

    void theScannerListensAgainAfterItsBlock()
    {
        switchScannerOn();
        typeKeys(QStringLiteral("AB12CD"));
        QVERIFY(server->waitForRequests(1));
        // The scanner's reset time is in seconds and the clock advances in milliseconds, hence the
        // factor of 1000.
        Clock::advance(screen->scanner().timeToResetScanner * 1000);
        QVERIFY(screen->scanner().listening());
        typeKeys(QStringLiteral("QR5T7W"));
        QVERIFY(server->waitForRequests(2));
        QCOMPARE(server->requests().at(1).field(QStringLiteral("AccessCode")), QStringLiteral("QR5T7W"));
        QCOMPARE(fieldText(), QString());
    }

    void withTheScannerOffKeysTypeIntoTheField()
    {
        // The key watch is already in place from init(), so this shows that a watched window still
        // types normally while the scanner is off.
        typeKeys(QStringLiteral("AB12CD"));
        QCOMPARE(fieldText(), QStringLiteral("AB12CD"));
        QVERIFY(screen->scanner().textCharEntered.isEmpty());
    }

    void theBackKeyAndShortcutsPass()
    {
        switchScannerOn();
        QTest::keyClick(window.get(), Qt::Key_Escape);
        // The count rises in the field's own Escape handler, so 1 means the key reached the
        // focused item exactly once.
        QCOMPARE(window->property("backKeys").toInt(), 1);
        // Ctrl+A also carries a letter key; without a check of the modifier it would start a code
        // with "A".
        QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
        QVERIFY(screen->scanner().textCharEntered.isEmpty());
    }

    void anOnScreenKeyboardStillTypesIntoTheField()
    {
        switchScannerOn();
        // An on-screen keyboard commits text through an input method event, not key presses. The
        // text has the length of a full code, so length alone must not make it a scan.
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("ABC123"));
        QCoreApplication::sendEvent(field, &commit);
        QCOMPARE(fieldText(), QStringLiteral("ABC123"));
        QVERIFY(screen->scanner().textCharEntered.isEmpty());
    }

    void aClosedStationLeavesTheWindowAlone()
    {
        switchScannerOn();
        // The controller goes while the window it watched lives on; the host's plain pointer is
        // cleared too, so it does not point at a destroyed screen.
        screen.reset();
        host->controller = nullptr;
        typeKeys(QStringLiteral("AB"));
        QCOMPARE(fieldText(), QStringLiteral("AB"));
    }
};

// The generated main() runs each private slot as a case, and the moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestGuardKeys)
#include "tst_guard_keys.moc"
