/*
 * Drives the real screens through the Navigator and reports what a user would see or a screen
 * reader could reach. The checks run in a fixed order on one window: each opens a scene, lets the
 * event loop run through settle, then looks up items by name or presses controls by their
 * accessible name. A missing item or control counts as a failed check and does not stop the run.
 * Some checks alter the shared AppDataConfig and put it back for those that follow. A separate
 * animation driver shortens the waits for fades.
 */
#include "tours/SelfTestChecks.h"

#include "state/AppDataConfig.h"

#include "app/Navigator.h"
#include "security/AccessControlController.h"
#include "tours/AccessibilityAudit.h"

#include <QAbstractAnimation>
#include <QAccessible>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace velmora {

// Timers, deferred calls and redraws go on during the wait, so a scene may be replaced meanwhile.
// Look up its items after this returns rather than before.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Null when no root object was loaded or the first one is not a window; callers have to allow for
// that.
QQuickWindow* mainWindow(QQmlApplicationEngine& engine)
{
    const auto roots = engine.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
}

namespace {

// An animation clock that runs ahead of the wall clock.
class FastAnimationDriver : public QAnimationDriver {
public:
    // The clock runs from here on, but the tick timer waits for start().
    explicit FastAnimationDriver(QObject* parent)
        : QAnimationDriver(parent)
    {
        m_clock.start();
        m_tick.setInterval(4);
        QObject::connect(&m_tick, &QTimer::timeout, this, [this] { advance(); });
    }
    // Ten times the real time: a 250 ms fade is over after 25 ms, and each 4 ms tick moves the
    // animations on by about 40 ms.
    qint64 elapsed() const override { return m_clock.elapsed() * 10; }

protected:
    void start() override
    {
        QAnimationDriver::start();
        m_tick.start();
    }
    void stop() override
    {
        // Ticks end before the base class stops, the reverse of start(), so no advance() arrives
        // at a stopped driver.
        m_tick.stop();
        QAnimationDriver::stop();
    }

private:
    QElapsedTimer m_clock;
    QTimer m_tick;
};

// Whether the window draws the named picture item with a picture in it.
bool drawsPicture(QQuickWindow* window, const char* name)
{
    // Takes a null window and then answers false. The picture belongs to the object in the item's
    // "widget" property, so both are asked: the item for visibility and width, the widget for its
    // picture.
    const auto* item = window ? window->findChild<QQuickItem*>(QString::fromLatin1(name)) : nullptr;
    const QObject* widget = item ? item->property("widget").value<QObject*>() : nullptr;
    return item && item->isVisible() && item->width() > 0 && widget && widget->property("hasPicture").toBool();
}

AccessControlController* accessControl(QObject* controller)
{
    return qobject_cast<AccessControlController*>(controller);
}

} // namespace

// Returns a reference, so the two functions below can set and clear the one shared pointer. Null
// means that no driver exists.
FastAnimationDriver*& fastDriver()
{
    static FastAnimationDriver* driver = nullptr;
    return driver;
}

void speedUpAnimations()
{
    // Repeated calls reuse the same driver. The application is its parent, so
    // restoreAnimationSpeed has to run before the application goes, or the pointer would outlive
    // the driver.
    if (!fastDriver())
        fastDriver() = new FastAnimationDriver(QCoreApplication::instance());
    fastDriver()->install();
}

void restoreAnimationSpeed()
{
    delete fastDriver(); // uninstalls itself, while the application still runs
    fastDriver() = nullptr;
}

void runScreenChecks(QQmlApplicationEngine& engine, Navigator& navigator, const SelfTestReport& report,
    void (*showNewCode)(AccessControlController&))
{
    // Layout facts of a 360 x 640 screen.
    const auto item = [&](const char* name) {
        // Fetches the window anew on each call and gives null when the window or the item is
        // missing.
        QQuickWindow* window = mainWindow(engine);
        return window ? window->findChild<QQuickItem*>(QString::fromLatin1(name)) : nullptr;
    };
    navigator.OpenNow(QStringLiteral("AccessControl"));
    settle(50);
    const QQuickItem* title = item("lblTitle");
    // Qt Quick sets "truncated" on a text that was cut or elided to fit.
    report(title && !title->property("truncated").toBool(), QStringLiteral("AccessControl-Title"),
        QStringLiteral("the whole title beside \"Mis códigos\""));
    if (AccessControlController* screen = accessControl(navigator.controller()))
        showNewCode(*screen);
    settle(40);
    const QQuickItem* lastShare = item("btnWhatsapp");
    // The lower edge in window coordinates. A missing button gets a huge value, which shows up in
    // the report's detail. In a window 640 high, an edge at 632 passes and one at 650 fails.
    const qreal shareBottom = lastShare ? lastShare->mapToScene(QPointF(0, lastShare->height())).y() : 1e9;
    report(lastShare && lastShare->isVisible() && shareBottom <= mainWindow(engine)->height(),
        QStringLiteral("AccessControl-NewCodeFits"),
        QStringLiteral("the new code's share buttons end at %1 px").arg(shareBottom));
    // A user without a birthday and without roles: both lines are left out.
    auto& user = AppDataConfig::Instance()->CurrentProfileUser;
    // Keeps the birthday so it can be put back after the check. Roles are not cleared here, so the
    // check counts on a profile that has none.
    const QDateTime birthDay = user ? user->BirthDay : QDateTime();
    if (user)
        user->BirthDay = QDateTime();
    navigator.OpenNow(QStringLiteral("Dashboard"));
    // Called by name, so it must stay a slot or an invokable method of the dashboard's controller.
    QMetaObject::invokeMethod(navigator.controller(), "ShowUserInfo");
    settle(40);
    const QQuickItem* birthday = item("birthdayLine");
    const QQuickItem* roles = item("rolesLine");
    // Read before the birthday is restored. Both lines must exist: a renamed item fails the check
    // rather than passing as hidden.
    const bool blankLinesHidden = birthday && roles && !birthday->isVisible() && !roles->isVisible();
    if (user)
        user->BirthDay = birthDay;
    report(blankLinesHidden, QStringLiteral("Dashboard-UserInfoBlankLines"),
        QStringLiteral("no birthday and no roles: their lines are left out"));
    // The dashboard draws the property's picture in its header and the user's in its menu.
    navigator.OpenNow(QStringLiteral("Dashboard"));
    settle(50);
    QQuickWindow* window = mainWindow(engine);
    // Its tiles fade and say "Disponible próximamente" exactly for the screens not built.
    QStringList misjudged;
    int tiles = 0;
    // A tile is an item with a non-empty "screen" and a "built" property; other items are skipped.
    // The count makes the check fail when no tile is found.
    for (QQuickItem* tile : window ? window->findChildren<QQuickItem*>() : QList<QQuickItem*>()) {
        const QString screen = tile->property("screen").toString();
        if (screen.isEmpty() || !tile->property("built").isValid())
            continue;
        ++tiles;
        const QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(tile);
        const bool saysSoon = reader && reader->text(QAccessible::Description) == ScreenController::ComingSoonText;
        // Two rules: "built" must agree with what the navigator finds, and the soon text must
        // appear exactly when the screen has no scene. With a scene and no such text the values
        // differ and the tile passes; with both, or neither, it is misjudged. A tile without an
        // accessible interface counts as not saying it.
        if (tile->property("built").toBool() != (navigator.find(screen) != nullptr)
            || saysSoon == navigator.HasScene(screen))
            misjudged << screen;
    }
    report(tiles > 0 && misjudged.isEmpty(), QStringLiteral("Dashboard-TilesNotBuilt"),
        misjudged.isEmpty() ? QStringLiteral("only the tiles of screens not built say they come soon")
                            : QStringLiteral("misjudged: ") + misjudged.join(QStringLiteral(", ")));
    // The header is judged before the menu opens over the dashboard.
    const bool header = drawsPicture(window, "imgProperty");
    // Looked up as a plain QObject, so the menu need not be an item itself.
    QObject* menu = window ? window->findChild<QObject*>(QStringLiteral("optionsMenu")) : nullptr;
    if (menu)
        QMetaObject::invokeMethod(menu, "open");
    settle(40);
    report(header && drawsPicture(window, "imgProfileMenu"), QStringLiteral("Dashboard-Pictures"),
        QStringLiteral("the property's picture in the header, the user's in the menu"));
    // Runs while the menu is open, so that its entries are there to be audited and found.
    const QStringList menuFaults = auditAccessibility(window);
    report(
        menu && menuFaults.isEmpty() && findAccessible(window, QStringLiteral("Cerrar sesión"), QAccessible::MenuItem),
        QStringLiteral("Dashboard-Menu accessibility"),
        menuFaults.isEmpty() ? QStringLiteral("every entry named and drawn") : menuFaults.join(QStringLiteral("; ")));
    // The subtoken entry opens the token screen on its subtoken form.
    const bool joined
        = menu && pressAccessible(window, QStringLiteral("Unirme con un subtoken"), QAccessible::MenuItem);
    settle(50);
    const ScreenController* token = navigator.controller();
    report(joined && navigator.CurrentScene() == QLatin1String("TokenRegister") && token
            && token->currentSection() == QLatin1String("RegisterSubtoken"),
        QStringLiteral("Dashboard-PressSubtoken"), QStringLiteral("the subtoken entry opens the subtoken form"));
    AppDataConfig::Instance()->InternalSection.clear(); // the request lasts the run: the checks go on without it
    // A press through the accessibility interface does what a tap does.
    const auto pressOn = [&](const char* screen, const QString& control, QAccessible::Role role = QAccessible::Button) {
        // Opens the screen afresh for each press. The result is null when the control could not be
        // pressed, else the controller current after the press, which may belong to another
        // screen.
        navigator.OpenNow(QString::fromLatin1(screen));
        settle(40);
        const bool pressed = pressAccessible(mainWindow(engine), control, role);
        settle(50);
        return pressed ? navigator.controller() : nullptr;
    };
    const auto comingSoonShown = [](ScreenController* screen) {
        return screen && screen->alert().shown() && screen->alert().titleText() == ScreenController::ComingSoonText;
    };
    // Either outcome passes. After a failed press the controller is null and the scene is still
    // Login, so the check fails.
    ScreenController* login = pressOn("Login", QStringLiteral("Crear una cuenta"));
    report(comingSoonShown(login) || navigator.CurrentScene() == QLatin1String("Register"),
        QStringLiteral("Login-PressRegister"), QStringLiteral("the registration opens, or says it comes soon"));
    // The result is not needed: the scene name alone tells whether the press led anywhere.
    pressOn("Dashboard", QStringLiteral("Accesos"));
    report(navigator.CurrentScene() == QLatin1String("AccessControl"), QStringLiteral("Dashboard-PressAccess"),
        QStringLiteral("the access tile opens the access control"));
    ScreenController* access = pressOn("AccessControl", QStringLiteral("Mis códigos"));
    report(access && access->currentSection() == QLatin1String("MyCodes"), QStringLiteral("AccessControl-PressMyCodes"),
        QStringLiteral("the code list opens"));
    // A switch answers to the check box role, not the default button. One press must leave it on,
    // so it has to be off when the screen opens.
    access = pressOn("AccessControl", QStringLiteral("Mi casa recibe visitas"), QAccessible::CheckBox);
    report(access && access->ui(QStringLiteral("tglStatusVisit")).checked(),
        QStringLiteral("AccessControl-PressStatusVisit"), QStringLiteral("the home starts receiving visits"));
}

} // namespace velmora
