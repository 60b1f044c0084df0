/*
 * Walks through the navigator's screens, either to count the QML warnings they cause or to save a
 * picture of each. Both runs first put a made-up user and property into the shared AppDataConfig,
 * then open a screen and let the event loop turn for a while before looking at the result. The
 * self-test depends on CountQmlWarnings having been called before the engine loads the window;
 * without it the counter stays at zero and every screen passes. The screenshot run adds further
 * views, for which the demo functions hand the access-control controller records built in memory.
 * Both return 0 for success and 1 for failure, which main uses as exit code.
 */
#include "app/Tour.h"

#include "security/AccessControlController.h"
#include "state/AppDataConfig.h"

#include <QDir>
#include <array>
#include <QEventLoop>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

namespace velmora {

namespace {

// Grows for the whole run and is not reset; runSelfTest takes differences to find one screen's
// share.
int g_qmlWarnings = 0;
// The handler that was in place before, null until CountQmlWarnings has stored it.
QtMessageHandler g_previous = nullptr;

// Goes by the category first, then by the text: a warning logged under another category still
// counts if it mentions a qrc:/ address or a place such as "Main.qml:12". A null category is read
// as empty text.
bool isQmlMessage(const QMessageLogContext& context, const QString& message)
{
    const QLatin1StringView category(context.category ? context.category : "");
    return category == QLatin1String("qml") || category == QLatin1String("js") || category.startsWith(QLatin1String("qt.qml"))
        || message.contains(QLatin1String("qrc:/")) || message.contains(QLatin1String(".qml:"));
}

// Debug and info messages do not count, so console.log in a view cannot fail the test. Counted or
// not, each message is passed on, so the log output stays as it was.
void countingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && isQmlMessage(context, message))
        ++g_qmlWarnings;
    if (g_previous)
        g_previous(type, context, message);
}

// Runs a nested event loop rather than sleeping, so that timers, queued calls and rendering go on
// during the wait.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A session as a login would leave it, for screens that need a user and a property.
void useDemoSession()
{
    AppDataConfig* config = AppDataConfig::Instance();
    ProfileUserNeighbor user;
    user.Id = 1;
    user.Name = QStringLiteral("María");
    user.LastName = QStringLiteral("López Ibarra");
    user.Email = QStringLiteral("residente@velmora.test");
    user.AccessCode = QStringLiteral("K7M2QX");
    // Taken from the clock, so the code is 100 seconds old on whatever day the run takes place; a
    // fixed date would make it older with each run.
    user.AccessCodeDate = QDateTime::currentDateTimeUtc().addSecs(-100);
    config->CurrentProfileUser = user;
    AssociationNeighbor association;
    association.Id = 1;
    association.Name = QStringLiteral("Residencial Las Palmas");
    NeighborProperty property;
    property.Id = 1;
    property.Name = QStringLiteral("Casa 12");
    property.IsOwner = true;
    property.Assocation = association;
    config->CurrentProperty = property;
}

// The access-control screen with what a resident would see after a few steps, without a server.
AccessControlController* accessControl(QObject* controller) { return qobject_cast<AccessControlController*>(controller); }

// The toggle is set before SelectAccess and the description is filled after it; keep this order
// when adding steps. demoSharePanel starts from the state left here.
void demoNewCode(AccessControlController& screen)
{
    screen.ui(QStringLiteral("tglPersonal")).setChecked(true);
    screen.SelectAccess();
    screen.ui(QStringLiteral("txtDescription")).setText(QStringLiteral("Juan Pérez"));
    screen.ShowNewCode(QStringLiteral("K7M2QX"), QStringLiteral("Juan Pérez"));
}

void demoGuests(AccessControlController& screen)
{
    screen.ui(QStringLiteral("tglParty")).setChecked(true);
    screen.SelectAccess();
    screen.ui(QStringLiteral("txtDescription")).setText(QStringLiteral("Cumpleaños de Ana"));
    screen.ui(QStringLiteral("txtNumPersons")).setText(QStringLiteral("4"));
    screen.ListAuthorizedPersonHandled();
}

// The three codes differ in type, and the second alone carries a status, so that the list is
// pictured with both kinds of row.
void demoCodes(AccessControlController& screen)
{
    const auto code = [](int id, const char* text, const QString& type, const char* description, const QString& status) {
        VisitCodeVigilant c;
        c.Id = id;
        c.Code = QString::fromLatin1(text);
        c.Type = type;
        c.Description = QString::fromUtf8(description);
        c.StatusCode = status;
        // The id doubles as age: code 3 was registered three days ago, while all are valid until
        // two days from now.
        c.RegisterDate = QDateTime::currentDateTime().addDays(-id);
        c.Validity = QDateTime::currentDateTime().addDays(2);
        return c;
    };
    screen.SetPanel(QStringLiteral("MyCodes"));
    screen.codesUser = {code(1, "K7M2QX", QStringLiteral("Personal"), "Juan Pérez", QString()),
                        code(2, "P4RM01", QStringLiteral("Permanente"), "Jardinero", QStringLiteral("Active")),
                        code(3, "F13STA", QStringLiteral("Fiesta"), "Cumpleaños de Ana", QString())};
    // The list is stored in the controller as well as drawn, so that the rows and the controller's
    // own data agree.
    screen.FillCodes(screen.codesUser);
}

// The flag is set before the handler runs, so the share step takes place with isIos true on the
// desktop too.
void demoSharePanel(AccessControlController& screen)
{
    demoNewCode(screen);
    screen.isIos = true;
    screen.ShareCodeWhatsappHandled();
}

// The guard station, with in-process answers in place of the server's.
VisitCodeVigilant demoVisit(int id, const char* text, const QString& type, const char* description)
{
    // Names and descriptions hold accents and are decoded as UTF-8; the code is plain ASCII, for
    // which Latin-1 is enough. The caller adds what differs, such as StatusVigilant or the guests.
    VisitCodeVigilant c;
    c.Id = id;
    c.Code = QString::fromLatin1(text);
    c.Type = type;
    c.Description = QString::fromUtf8(description);
    ProfileUserNeighbor resident;
    resident.Name = QStringLiteral("Ana");
    resident.LastName = QStringLiteral("Robles");
    c.UserNeighbor = resident;
    NeighborProperty home;
    home.Street = QStringLiteral("Av. de los Pinos");
    home.NumExt = 12;
    c.Property = home;
    c.RegisterDate = QDateTime::currentDateTime().addDays(-id);
    c.Validity = QDateTime::currentDateTime().addDays(2);
    return c;
}

// Nothing to do: the table needs a function for each picture, and this one shows the screen just
// as it opens under the guard's role.
void demoGuardStation(AccessControlController&) {}

void demoValidatedCode(AccessControlController& screen)
{
    screen.SetValidatedCode(demoVisit(1, "K7M2QX", QStringLiteral("Personal"), "Juan Pérez"));
}

void demoValidationGuests(AccessControlController& screen)
{
    VisitCodeVigilant party = demoVisit(2, "F13STA", QStringLiteral("Fiesta"), "Cumpleaños de Ana");
    const char* const names[] = {"Luis Mora", "Carla Díaz", "Pedro Gil"};
    for (int i = 0; i < 3; ++i) {
        AuthorizedPersonAccess guest;
        guest.Id = i + 1;
        guest.NameAuthorized = QString::fromUtf8(names[i]);
        // Only the first guest has been let in, so the list shows both states at once.
        guest.Status = i == 0 ? QStringLiteral("Validated") : QStringLiteral("Standby");
        party.ListAuthorizePerson.append(guest);
    }
    // The guests must be in the record before it is handed over, and the code must be set before
    // its guest list is opened.
    screen.SetValidatedCode(party);
    screen.ViewAuthorizedPersonListValidation();
}

void demoNeighborProfile(AccessControlController& screen)
{
    NeighborInAsociation neighbor;
    ProfileUserNeighbor resident;
    resident.Id = 4;
    resident.Name = QStringLiteral("Ana");
    resident.LastName = QStringLiteral("Robles");
    resident.Phone = QStringLiteral("33 1234 5678");
    neighbor.Neighbor = resident;
    NeighborProperty home;
    home.Name = QStringLiteral("Casa 12");
    home.Street = QStringLiteral("Av. de los Pinos");
    home.NumExt = 12;
    home.FinancialStatus = QStringLiteral("Pay");
    neighbor.Property = home;
    // ShowNeighborProfile takes JSON text, so the record is serialised here first, which also
    // exercises its reading.
    screen.ShowNeighborProfile(QString::fromUtf8(json::toJson(neighbor)));
}

void demoHistory(AccessControlController& screen)
{
    VisitCodeVigilant inside = demoVisit(1, "K7M2QX", QStringLiteral("Personal"), "Juan Pérez");
    inside.StatusVigilant = QStringLiteral("Validated");
    VisitCodeVigilant out = demoVisit(2, "S3RV1C", QStringLiteral("Servicio"), "Plomero");
    out.StatusVigilant = QStringLiteral("GetOut");
    screen.SetPanel(QStringLiteral("HistoryVigilantCodes"));
    screen.ListHistoryVigilantCodes = {inside, out};
    screen.FillHistory(screen.ListHistoryVigilantCodes);
}

// Null when nothing was loaded or when the first root object is not a window; the tour then stops
// with 1.
QQuickWindow* mainWindow(QQmlApplicationEngine& engine)
{
    const auto roots = engine.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.first());
}

} // namespace

// Call it once, before engine.load. A second call would store countingHandler as its own
// predecessor, and the next message would call itself without end.
void CountQmlWarnings() { g_previous = qInstallMessageHandler(countingHandler); }

int runSelfTest(QQmlApplicationEngine& engine, Navigator& navigator)
{
    useDemoSession();
    // What has been counted so far belongs to loading the window, and is reported as a result of
    // its own.
    const int windowWarnings = g_qmlWarnings;
    std::printf("%s window (%d QML warnings)\n", windowWarnings == 0 ? "PASS" : "FAIL", windowWarnings);
    int failures = windowWarnings == 0 ? 0 : 1;
    for (const ScreenEntry& entry : navigator.screens()) {
        // Read before opening, so that warnings from creating the view are included: with 2 before
        // and 5 after, the screen is charged with 3. A warning that comes later than the 50 ms
        // falls to the next screen.
        const int before = g_qmlWarnings;
        navigator.OpenNow(entry.name);
        settle(50);
        const int warnings = g_qmlWarnings - before;
        std::printf("%s %s (%d QML warnings)\n", warnings == 0 ? "PASS" : "FAIL", qPrintable(entry.name), warnings);
        failures += warnings == 0 ? 0 : 1;
    }
    // The window counts as one more result, so 22 screens give a total of 23.
    const int total = int(navigator.screens().size()) + 1;
    std::printf("%d passed, %d failed\n", total - failures, failures);
    return failures == 0 && g_qmlWarnings == 0 ? 0 : 1;
}

int runScreenshotTour(QQmlApplicationEngine& engine, Navigator& navigator, const QString& folder)
{
    QDir().mkpath(folder);
    useDemoSession();
    QQuickWindow* window = mainWindow(engine);
    if (!window) {
        std::fprintf(stderr, "velmora: no window to render\n");
        return 1;
    }
    // The wait lets the view load and its animations advance before the window is grabbed. A
    // picture that cannot be written ends the whole tour, as every caller returns 1 on false.
    const auto shoot = [&](const QString& name) {
        settle(400);
        const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
        if (!window->grabWindow().save(file)) {
            std::fprintf(stderr, "velmora: could not write %s\n", qPrintable(file));
            return false;
        }
        std::printf("%s\n", qPrintable(file));
        return true;
    };
    // Views of a screen beyond its first look: the screen, a name for the picture, an operation.
    const QList<std::array<const char*, 3>> variants{
        {"Dashboard", "Dashboard-AccessCode", "ViewAccessCodeProfileHandler"},
        {"Dashboard", "Dashboard-UserInfo", "ShowUserInfo"},
    };
    // Views that take more than one operation.
    const QList<std::pair<const char*, void (*)(AccessControlController&)>> accessVariants{
        {"AccessControl-NewCode", demoNewCode},
        {"AccessControl-Guests", demoGuests},
        {"AccessControl-Codes", demoCodes},
        {"AccessControl-SharePanel", demoSharePanel},
    };
    // These views are taken with the guard's role in the session, set just before their loop, and
    // therefore have a table apart from the resident's.
    const QList<std::pair<const char*, void (*)(AccessControlController&)>> guardVariants{
        {"AccessControl-GuardStation", demoGuardStation},
        {"AccessControl-ValidatedCode", demoValidatedCode},
        {"AccessControl-ValidationGuests", demoValidationGuests},
        {"AccessControl-History", demoHistory},
        {"AccessControl-NeighborProfile", demoNeighborProfile},
    };
    for (const ScreenEntry& entry : navigator.screens()) {
        navigator.OpenNow(entry.name);
        if (!shoot(entry.name))
            return 1;
        for (const auto& [screen, name, operation] : variants) {
            if (entry.name != QLatin1String(screen))
                continue;
            navigator.OpenNow(entry.name);
            // The operation is looked up by name at run time, so it has to be an invokable method
            // of the controller, spelt exactly as in the table. The controller is fetched after
            // OpenNow, so that the call reaches the screen just opened.
            QMetaObject::invokeMethod(navigator.controller(), operation);
            if (!shoot(QString::fromLatin1(name)))
                return 1;
        }
        if (entry.name != QLatin1String("AccessControl"))
            continue;
        for (const auto& [name, show] : accessVariants) {
            navigator.OpenNow(entry.name);
            if (AccessControlController* screen = accessControl(navigator.controller()))
                show(*screen);
            if (!shoot(QString::fromLatin1(name)))
                return 1;
        }
        // A reference, so that the role change reaches the shared session and not a copy. The old
        // roles are copied out first and put back after the loop, so that screens later in the
        // list open as the resident again.
        auto& property = AppDataConfig::Instance()->CurrentProperty;
        const QStringList roles = property ? property->RolesUser : QStringList();
        if (property)
            property->RolesUser = {QStringLiteral("Vigilancia")};
        for (const auto& [name, show] : guardVariants) {
            navigator.OpenNow(entry.name);
            if (AccessControlController* screen = accessControl(navigator.controller()))
                show(*screen);
            if (!shoot(QString::fromLatin1(name)))
                return 1;
        }
        if (property)
            property->RolesUser = roles;
    }
    return 0;
}

} // namespace velmora
