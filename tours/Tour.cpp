/*
 * Runs the app's screens without a server, either as a self-test that prints PASS or FAIL lines or
 * as a tour that saves pictures. Both write a demo session into the shared AppDataConfig, open
 * screens through the Navigator and let demo functions fill the current controller in memory
 * before the window is checked or grabbed. A message handler installed by CountQmlWarnings counts
 * QML warnings, and the self-test's exit code rests on that count as well as on its reports, so
 * the handler has to be in place before the QML loads.
 */
#include "tours/Tour.h"

#include "money/FinancesController.h"
#include "money/PaymentsController.h"
#include "tours/AccessibilityAudit.h"
#include "tours/AccountTour.h"
#include "tours/AlertTour.h"
#include "tours/CommunityTour.h"
#include "tours/ContrastAudit.h"
#include "tours/EnglishWordsAudit.h"
#include "tours/FinancesTour.h"
#include "tours/LayoutAudit.h"
#include "tours/NotificationTour.h"
#include "tours/PaymentsTour.h"
#include "tours/PollsTour.h"
#include "tours/PropertyProfileTour.h"
#include "tours/SelfTestChecks.h"
#include "tours/SettingsTour.h"
#include "tours/TagsTour.h"
#include "tours/TextAudit.h"
#include "tours/ThemeAudit.h"
#include "tours/WidgetNameCheck.h"

#include "community/CommentBoxController.h"
#include "net/ConnectionState.h"
#include "security/AccessControlController.h"
#include "state/AppDataConfig.h"
#include "tours/AccessControlDemo.h"
#include "tours/CommentBoxTour.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <array>

#include <cstdio>

namespace velmora {

namespace {

using AccessDemo = DemoAccess<AccessControlController>;

// Raised together with g_qmlMessages, so a count taken before a step is also the index of that
// step's first message in the list.
int g_qmlWarnings = 0;
QStringList g_qmlMessages; // the text of each warning counted, in order
QtMessageHandler g_previous = nullptr;

// A message belongs to QML by its logging category or, failing that, by a path in its text: one
// logged under another category that mentions Home.qml:12 still counts.
bool isQmlMessage(const QMessageLogContext& context, const QString& message)
{
    // A message context may have no category; it is then compared as empty text and the message
    // alone decides.
    const QLatin1StringView category(context.category ? context.category : "");
    return category == QLatin1String("qml") || category == QLatin1String("js")
        || category.startsWith(QLatin1String("qt.qml")) || message.contains(QLatin1String("qrc:/"))
        || message.contains(QLatin1String(".qml:"));
}

void countingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Debug and info lines are left uncounted, so a console.log in a view does not fail the
    // self-test.
    if (type != QtDebugMsg && type != QtInfoMsg && isQmlMessage(context, message)) {
        ++g_qmlWarnings;
        g_qmlMessages.append(message);
    }
    // The handler that was there before still gets each message, counted or not, so the usual log
    // output goes on.
    if (g_previous)
        g_previous(type, context, message);
}

// What the self-test puts in every text a view is handed: tags, a picture from elsewhere, a
// script and an entity, all to be shown as typed.
const QString kMarkup = QStringLiteral("<b>X</b><img src=\"http://127.0.0.1:1/x.png\"><script>alert(1)</script>&lt;");

// A session as a login would leave it, for screens that need a user and a property.
void useDemoSession()
{
    // The session is shared by all the screens, so this runs before the first one is opened.
    AppDataConfig* config = AppDataConfig::Instance();
    ProfileUserNeighbor user;
    user.Id = 1;
    user.Name = QStringLiteral("María");
    user.LastName = QStringLiteral("López Ibarra");
    user.Email = QStringLiteral("residente@velmora.test");
    user.AccessCode = QStringLiteral("K7M2QX");
    // Relative to now, so the code is 100 seconds old whenever the run takes place.
    user.AccessCodeDate = QDateTime::currentDateTimeUtc().addSecs(-100);
    user.BirthDay = QDateTime(QDate(1988, 5, 21), QTime(0, 0));
    user.Phone = QStringLiteral("3312345601");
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
    // Pictures as a first visit would have downloaded them.
    QImage house(96, 96, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels; the fill makes the picture the same in each run.
    house.fill(QColor(0x8d, 0x6e, 0x63));
    config->PictureProperty = house;
    QImage face(96, 96, QImage::Format_RGB32);
    face.fill(QColor(0xf2, 0xa5, 0x41));
    config->PictureProfile = face;
}

// The access-control screen with what a resident would see after a few steps, without a server.
AccessControlController* accessControl(QObject* controller)
{
    // Null when another screen is open or none is, so callers test the result before using it.
    return qobject_cast<AccessControlController*>(controller);
}

// The toggle is set before SelectAccess runs, the same order as in the permanent and party demos.
// No server answers with a code here, so ShowNewCode is given one directly.
void demoNewCode(AccessControlController& screen)
{
    screen.ui(QStringLiteral("tglPersonal")).setChecked(true);
    screen.SelectAccess();
    screen.ui(QStringLiteral("txtDescription")).setText(QStringLiteral("Juan Pérez"));
    screen.ShowNewCode(QStringLiteral("K7M2QX"), QStringLiteral("Juan Pérez"));
}

void demoPermanent(AccessControlController& screen)
{
    screen.ui(QStringLiteral("tglPermanent")).setChecked(true);
    screen.SelectAccess();
    screen.ui(QStringLiteral("txtDescription")).setText(QStringLiteral("Jardinero"));
}

// The description and the number of persons are filled in before the guest list is asked for, so
// the handler finds a complete form.
void demoGuests(AccessControlController& screen)
{
    screen.ui(QStringLiteral("tglParty")).setChecked(true);
    screen.SelectAccess();
    screen.ui(QStringLiteral("txtDescription")).setText(QStringLiteral("Cumpleaños de Ana"));
    screen.ui(QStringLiteral("txtNumPersons")).setText(QStringLiteral("4"));
    screen.ListAuthorizedPersonHandled();
}

void demoCodes(AccessControlController& screen)
{
    // The id doubles as the age in days: code 3 was registered three days ago. Validity lies two
    // days ahead for each, so none of them has run out whenever the tour runs.
    const auto code
        = [](int id, const char* text, const QString& type, const char* description, const QString& status) {
              VisitCodeVigilant c;
              c.Id = id;
              c.Code = QString::fromLatin1(text);
              c.Type = type;
              c.Description = QString::fromUtf8(description);
              c.StatusCode = status;
              c.RegisterDate = QDateTime::currentDateTime().addDays(-id);
              c.Validity = QDateTime::currentDateTime().addDays(2);
              return c;
          };
    screen.SetPanel(QStringLiteral("MyCodes"));
    // One code has the status Active and two have none, so the list is drawn with both cases.
    AccessDemo::showCodes(screen,
        { code(1, "K7M2QX", QStringLiteral("Personal"), "Juan Pérez", QString()),
            code(2, "P4RM01", QStringLiteral("Permanente"), "Jardinero", QStringLiteral("Active")),
            code(3, "F13STA", QStringLiteral("Fiesta"), "Cumpleaños de Ana", QString()) });
}

// Starts from demoNewCode, because there has to be a code on the screen before it can be shared.
// The sharing choice is set through AccessDemo before the handler runs.
void demoSharePanel(AccessControlController& screen)
{
    demoNewCode(screen);
    AccessDemo::shareThroughPanel(screen, true);
    screen.ShareCodeWhatsappHandled();
}

// The guard station, with in-process answers in place of the server's.
VisitCodeVigilant demoVisit(int id, const char* text, const QString& type, const char* description)
{
    VisitCodeVigilant c;
    c.Id = id;
    c.Code = QString::fromLatin1(text);
    c.Type = type;
    c.Description = QString::fromUtf8(description);
    // The resident and the home are filled in for each visit. demoResident relies on it, since it
    // writes through UserNeighbor and Property without testing them.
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

// Needs no steps: the guard's screen as it opens is the view. The empty function gives that first
// look a place in guardVariants, so it is checked and pictured like the others.
void demoGuardStation(AccessControlController&) { }

// No press on the switch is simulated, so CheckStatusScanner is called by hand once the toggle is
// on. The read code and the invalid-code panel come after it, so both show with the scanner
// enabled.
void demoScannerOn(AccessControlController& screen)
{
    screen.ui(QStringLiteral("tglEnabledScanner")).setChecked(true);
    screen.CheckStatusScanner();
    screen.ui(QStringLiteral("labelTest")).setText(QStringLiteral("K7M2QX"));
    screen.ui(QStringLiteral("pnlInvalidCode")).show();
}

void demoHelpScanner(AccessControlController& screen)
{
    screen.ViewHelpScanner();
}

// The same visit goes to both calls, so what the screen holds as validated and what it shows as
// allowed agree.
void demoValidatedCode(AccessControlController& screen)
{
    const VisitCodeVigilant code = demoVisit(1, "K7M2QX", QStringLiteral("Personal"), "Juan Pérez");
    screen.SetValidatedCode(code);
    screen.ShowAllowedCode(code);
}

// The reason comes from the controller's own RefusalVerdictText, so the view shows the wording the
// screen itself uses for an expired code.
void demoRefusedCode(AccessControlController& screen)
{
    screen.ShowVerdict(GateVerdict::Refused(
        AccessControlController::RefusalVerdictText(QStringLiteral("Expired")), QStringLiteral("K7M2QX")));
}

void demoNoConnection(AccessControlController& screen)
{
    GateVerdict verdict
        = GateVerdict::Refused(QStringLiteral("Sin conexión: no se pudo validar"), QStringLiteral("K7M2QX"));
    // A lost connection is drawn as a refusal with retry set, which tells it apart from
    // demoRefusedCode. The code is also put in the input, ready for another attempt.
    verdict.retry = true;
    screen.ShowVerdict(verdict);
    screen.ui(QStringLiteral("txtCodeValidate")).setText(QStringLiteral("K7M2QX"));
}

void demoValidationGuests(AccessControlController& screen)
{
    VisitCodeVigilant party = demoVisit(2, "F13STA", QStringLiteral("Fiesta"), "Cumpleaños de Ana");
    const char* const names[] = { "Luis Mora", "Carla Díaz", "Pedro Gil" };
    for (int i = 0; i < 3; ++i) {
        AuthorizedPersonAccess guest;
        guest.Id = i + 1;
        guest.NameAuthorized = QString::fromUtf8(names[i]);
        // The first guest has already been validated and the other two are waiting, so the list
        // shows both states.
        guest.Status = i == 0 ? QStringLiteral("Validated") : QStringLiteral("Standby");
        party.ListAuthorizePerson.append(guest);
    }
    // Handed over before the list is opened: the call that opens it takes no argument, so the
    // guests have to be on the screen by then.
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
    // ShowNeighborProfile takes JSON text rather than an object, so the neighbour is serialised
    // first and the bytes are read as UTF-8, the encoding of JSON.
    screen.ShowNeighborProfile(QString::fromUtf8(json::toJson(neighbor)));
}

void demoHistory(AccessControlController& screen)
{
    // One clock reading serves both visits, so their gaps are exact: the first came 40 minutes ago
    // and is still inside, the second came 5 hours ago and left 3 hours ago, a stay of two hours.
    const QDateTime now = QDateTime::currentDateTime();
    VisitCodeVigilant inside = demoVisit(1, "K7M2QX", QStringLiteral("Personal"), "Juan Pérez");
    inside.StatusVigilant = QStringLiteral("Validated");
    inside.ViglantDate = now.addSecs(-40 * 60);
    VisitCodeVigilant out = demoVisit(2, "S3RV1C", QStringLiteral("Servicio"), "Plomero");
    out.StatusVigilant = QStringLiteral("GetOut");
    out.ViglantDate = now.addSecs(-5 * 3600);
    out.GetOutDate = now.addSecs(-3 * 3600);
    screen.SetPanel(QStringLiteral("HistoryVigilantCodes"));
    AccessDemo::showHistory(screen, { inside, out });
    // An exit recorded while the tour's server does not answer: kept, pending.
    Form exit;
    exit.AddField(QStringLiteral("CodeId"), inside.Id);
    // Sent just when the outbox is empty, so showing this view again while an exit is still kept
    // does not add a second one. A screen without an outbox skips the step.
    if (screen.outbox() && screen.outbox()->entries().isEmpty())
        screen.outbox()->Send(QStringLiteral("GetOutCodeUser"), exit, QStringLiteral("Salida K7M2QX"), &screen, {});
}

// Reshapes a visit with no code, type or description into a resident's row, changing the resident
// and home that demoVisit attached. Id 2 gives home id 102 and NumExt 12, so the rows differ from
// one another.
VisitCodeVigilant demoResident(
    int id, const char* name, const QString& statusVisit, const QString& financial, bool owner)
{
    VisitCodeVigilant entry = demoVisit(id, "", QString(), "");
    entry.UserNeighbor->Id = id;
    entry.UserNeighbor->Name = QString::fromUtf8(name);
    entry.Property->Id = 100 + id;
    entry.Property->NumExt = 10 + id;
    entry.Property->StatusVisit = statusVisit;
    entry.Property->FinancialStatus = financial;
    entry.Property->IsOwner = owner;
    return entry;
}

// The three rows mix available with unavailable, paid with in debt, and owner with non-owner. The
// section is opened first, then filled, and the list's panel is shown last. demoVisitWithoutCode
// builds on this state.
void demoResidentList(AccessControlController& screen)
{
    screen.viewAccessWCode();
    AccessDemo::showResidents(screen,
        { demoResident(1, "Ana", QStringLiteral("Disponible"), QStringLiteral("Pay"), true),
            demoResident(2, "Bruno", QStringLiteral("No Disponible"), QStringLiteral("Debtor"), false),
            demoResident(3, "Carmen", QStringLiteral("Disponible"), QStringLiteral("Pay"), false) });
    screen.ui(QStringLiteral("pnlResidentList")).show();
}

void demoVisitWithoutCode(AccessControlController& screen)
{
    demoResidentList(screen);
    // SelectUser takes an index, so the list has to be filled by then. Index 0 is meant for the
    // first resident, whose home is marked Disponible.
    screen.SelectUser(0);
    screen.ui(QStringLiteral("tglVisitService")).setChecked(true);
    screen.SelectAccessVisit();
    screen.ui(QStringLiteral("txtDescriptionVisit")).setText(QStringLiteral("Técnico de internet"));
}

// Two deliveries, set after the advices section is opened and before their panel is shown.
void demoAdvices(AccessControlController& screen)
{
    screen.viewAdvicesAccess();
    VisitCodeVigilant parcel = demoVisit(1, "E7TR3G", QStringLiteral("Entrega"), "Paquetería");
    VisitCodeVigilant food = demoVisit(2, "C0M1DA", QStringLiteral("Entrega"), "Comida y bebida");
    AccessDemo::showAdvices(screen, { parcel, food });
    screen.ui(QStringLiteral("pnlAdvicesList")).show();
}

// Views of the access-control screen that take more than one operation.
using Variant = std::pair<const char*, void (*)(AccessControlController&)>;
// Shown with the session's own roles. The names serve both as titles in the self-test's report and
// as file names of the pictures, so they have to be unique and fit for a file name.
const QList<Variant> accessVariants {
    { "AccessControl-NewCode", demoNewCode },
    { "AccessControl-Guests", demoGuests },
    { "AccessControl-Codes", demoCodes },
    { "AccessControl-SharePanel", demoSharePanel },
    { "AccessControl-Permanent", demoPermanent },
};
// Both runs open the screen for these inside asGuard, so the guard's role is already in place when
// the controller starts.
const QList<Variant> guardVariants {
    { "AccessControl-GuardStation", demoGuardStation },
    { "AccessControl-ScannerOn", demoScannerOn },
    { "AccessControl-ValidatedCode", demoValidatedCode },
    { "AccessControl-VerdictRefused", demoRefusedCode },
    { "AccessControl-NoConnection", demoNoConnection },
    { "AccessControl-ValidationGuests", demoValidationGuests },
    { "AccessControl-History", demoHistory },
    { "AccessControl-NeighborProfile", demoNeighborProfile },
    { "AccessControl-ResidentList", demoResidentList },
    { "AccessControl-WithoutCode", demoVisitWithoutCode },
    { "AccessControl-Advices", demoAdvices },
    { "AccessControl-HelpScanner", demoHelpScanner },
};

// Runs steps with the selected property held by the association's guard.
template <typename Steps> void asGuard(Steps steps)
{
    // The property is shared, so its roles are kept and put back when steps returns. Whatever
    // needs the guard's role, the opening of the screen included, has to happen inside steps. With
    // no property selected the steps still run, with no role set.
    auto& property = AppDataConfig::Instance()->CurrentProperty;
    const QStringList roles = property ? property->RolesUser : QStringList();
    if (property)
        property->RolesUser = { QStringLiteral("Vigilancia") };
    steps();
    if (property)
        property->RolesUser = roles;
}

// A keyboard-type scanner typing a code into the guard station, in the given section, while
// the code field has the focus: what the scanner read ("" when the keys went elsewhere).
QString scanThroughTheWindow(QQmlApplicationEngine& engine, Navigator& navigator, const QString& section)
{
    navigator.OpenNow(QStringLiteral("AccessControl"));
    settle(50);
    auto* screen = accessControl(navigator.controller());
    // The section is chosen once the opened screen has settled, and the longer wait below lets its
    // panels finish fading before keys are sent.
    if (screen)
        screen->SetPanel(section);
    settle(400); // the panels' fades
    QQuickWindow* window = mainWindow(engine);
    auto* field = window ? window->findChild<QQuickItem*>(QStringLiteral("txtCodeValidate")) : nullptr;
    // A missing window ends here too, since field is null in that case; the code below can use
    // window without another test.
    if (!screen || !field)
        return {};
    screen->ui(QStringLiteral("tglEnabledScanner")).setChecked(true);
    screen->CheckStatusScanner();
    // The input takes the focus on purpose: the scanner's characters have to be caught even while
    // a text field is waiting for typing.
    field->forceActiveFocus();
    for (const char c : QByteArrayLiteral("AB12CD\r")) {
        if (c == 0)
            break;
        // Qt's key codes for capital letters and digits equal their ASCII values, so 'A' is 65 in
        // both and a cast is enough. The carriage return has its own key, which ends the scan.
        const int key = c == '\r' ? int(Qt::Key_Return) : int(c);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar::fromLatin1(c)));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(QChar::fromLatin1(c)));
        // sendEvent delivers before it returns, so the events can live on the stack and the whole
        // code has been handled by the time labelTest is read.
        QCoreApplication::sendEvent(window, &press);
        QCoreApplication::sendEvent(window, &release);
    }
    return screen->ui(QStringLiteral("labelTest")).text();
}

// Views where a sheet covers part of the screen under it (the password sheet over the login
// form, the busy overlay's panel, a payment's sheets over the statement) and the controls it
// covers stay exposed: every other fault is still looked for in them.
const QStringList kViewsWithOverlaps {
    QStringLiteral("Login-ForgotPassword"),
    QStringLiteral("Login-Busy"),
    QStringLiteral("Payments-Detail"),
    QStringLiteral("Payments-ReminderForm"),
    QStringLiteral("Payments-ValidationCheckout"),
    QStringLiteral("Payments-PartialConfirmation"),
    QStringLiteral("Payments-ReceiptReview"),
};

// Every screen's views beyond its first look, filled in memory.
QList<TourView> tourViews()
{
    // A view added to one of these lists is checked by runSelfTest and, if its screen is among the
    // navigator's, pictured by runScreenshotTour.
    return communityTourViews() + pollsTourViews() + settingsTourViews() + accountTourViews() + paymentsTourViews()
        + financesTourViews() + propertyProfileTourViews() + tagsTourViews();
}

} // namespace

// Puts countingHandler in front of the handler in place. Call it once, before the engine loads the
// window: a second call would store countingHandler as its own predecessor and it would call
// itself without end, and warnings logged earlier are not counted.
void CountQmlWarnings()
{
    g_previous = qInstallMessageHandler(countingHandler);
}

// Returns 0 when no check failed and no QML warning was counted, otherwise 1. The session and
// strict mode come first so that they hold for each screen opened below, and the animations stay
// sped up until the checks are done.
int runSelfTest(QQmlApplicationEngine& engine, Navigator& navigator)
{
    useDemoSession();
    ViewState::setStrict(true);
    int passed = 0;
    int failed = 0;
    // The one place where a result is printed and counted. Helpers such as checkThemeFollowed and
    // runScreenChecks are given it too, so their results enter the same totals.
    const auto report = [&](bool ok, const QString& what, const QString& detail) {
        std::printf("%s %s (%s)\n", ok ? "PASS" : "FAIL", qPrintable(what), qPrintable(detail));
        ++(ok ? passed : failed);
    };
    // Texts of the warnings logged since a count was taken: with 3 before and 5 now, mid(3) yields
    // the last two and the detail starts with "2 QML warnings".
    const auto warningsSince = [](int before) {
        const QStringList seen = g_qmlMessages.mid(before);
        return QStringLiteral("%1 QML warnings").arg(seen.size())
            + (seen.isEmpty() ? QString() : QStringLiteral(": ") + seen.join(QStringLiteral(" | ")));
    };
    // Counted from zero, so this covers what was logged while the window itself was loading.
    report(g_qmlWarnings == 0, QStringLiteral("window"), warningsSince(0));
    checkThemeFollowed(mainWindow(engine), report);
    // Turned on by hand, so the accessibility checks do not depend on a screen reader running on
    // the machine.
    QAccessible::setActive(true);
    speedUpAnimations();
    // Kept apart from auditView because the notification centre has its words checked without the
    // accessibility and contrast checks.
    const auto auditWords = [&](const QString& view) {
        const QStringList english = auditEnglishWords(mainWindow(engine));
        report(english.isEmpty(), view + QStringLiteral(" Spanish"),
            english.isEmpty() ? QStringLiteral("no English word") : english.join(QStringLiteral("; ")));
    };
    const auto auditView = [&](const QString& view) {
        settle(40); // the panels' fades end
        auditWords(view);
        QStringList faults = auditAccessibility(mainWindow(engine));
        // In the listed views a covered control is expected, so faults of that one kind are
        // dropped by their wording. The phrase has to match what auditAccessibility writes, or
        // these views would begin to fail.
        if (kViewsWithOverlaps.contains(view))
            faults.removeIf(
                [](const QString& fault) { return fault.contains(QLatin1String(" is exposed but is covered by ")); });
        report(faults.isEmpty(), view + QStringLiteral(" accessibility"),
            faults.isEmpty() ? QStringLiteral("every control named and drawn") : faults.join(QStringLiteral("; ")));
        const QStringList unreadable = auditContrast(mainWindow(engine));
        report(unreadable.isEmpty(), view + QStringLiteral(" contrast"),
            unreadable.isEmpty() ? QStringLiteral("every text readable") : unreadable.join(QStringLiteral("; ")));
    };
    // A name the view asks for that its controller never uses nor names in its code: a typo
    // that would draw an empty widget.
    const auto auditNames = [&](const QString& view) {
        // The names are taken from the open controller, so this runs after the view has been
        // opened and has settled. What namesNoControllerDeclares leaves over is a fault.
        const QStringList undeclared = namesNoControllerDeclares(navigator.controller()->undeclaredWidgets());
        report(undeclared.isEmpty(), view + QStringLiteral(" widget names"),
            undeclared.isEmpty() ? QStringLiteral("every name the view asks for is its controller's")
                                 : QStringLiteral("not the controller's: ") + undeclared.join(QStringLiteral(", ")));
    };
    // What the view draws of the texts it is handed, once markup is put in every one of them:
    // the characters as typed. The screen keeps its texts marked: a view is checked last.
    // Views that show none of their texts (all behind a closed panel) are named at the end.
    QStringList showingNoText;
    // Counts the views where the markup was really drawn. If it stays at 0 the run fails near the
    // end, because the plain-text checks would have passed without a marked text in sight.
    int showingText = 0;
    const auto auditTexts = [&](const QString& view) {
        const QStringList piled = auditLayout(mainWindow(engine)); // as the screen fills it, before the marks
        report(piled.isEmpty(), view + QStringLiteral(" layout"),
            piled.isEmpty() ? QStringLiteral("nothing cut, nothing overlapping") : piled.join(QStringLiteral("; ")));
        // The marks make the texts longer, which is why the layout was judged first. The wait
        // after it lets the bindings redraw before the window is read.
        const int filled = markEveryText(navigator.controller(), kMarkup);
        settle(40);
        const QStringList faults = auditPlainText(mainWindow(engine));
        // One drawn text holding the whole mark is enough. A view without one is listed if it had
        // texts to show; with filled at 0 it had nothing to draw and is left out of both tallies.
        if (showsText(mainWindow(engine), kMarkup))
            ++showingText;
        else if (filled > 0)
            showingNoText.append(view);
        report(faults.isEmpty(), view + QStringLiteral(" plain text"),
            faults.isEmpty() ? QStringLiteral("markup in its texts shown as typed")
                             : faults.join(QStringLiteral("; ")));
    };
    for (const ScreenEntry& entry : navigator.screens()) {
        const int before = g_qmlWarnings;
        navigator.OpenNow(entry.name);
        settle(50);
        // Compared after the wait, so warnings from bindings that run late are included.
        report(g_qmlWarnings == before, entry.name, warningsSince(before));
        auditNames(entry.name);
        auditView(entry.name);
        auditTexts(entry.name);
    }
    // Each screen as a reader meets it when it turns accessibility on after the screen was made,
    // as on the first screen of a run.
    for (const ScreenEntry& entry : navigator.screens()) {
        // Off while the screen is made and on again once it has settled, so the items were created
        // with no reader present and still have to be exposed properly.
        QAccessible::setActive(false);
        navigator.OpenNow(entry.name);
        settle(50);
        QAccessible::setActive(true);
        auditView(entry.name + QStringLiteral(" (reader turned on later)"));
    }
    // Every panel of the access-control screen, for both roles.
    const auto openVariants = [&](const QList<Variant>& variants) {
        // The role is not set here: accessVariants run as they are and guardVariants from inside
        // asGuard.
        for (const auto& [name, show] : variants) {
            const int before = g_qmlWarnings;
            navigator.OpenNow(QStringLiteral("AccessControl"));
            if (AccessControlController* screen = accessControl(navigator.controller()))
                show(*screen);
            settle(50);
            report(g_qmlWarnings == before, QString::fromLatin1(name), warningsSince(before));
            auditNames(QString::fromLatin1(name));
            auditView(QString::fromLatin1(name));
            auditTexts(QString::fromLatin1(name));
        }
    };
    for (const TourView& view : tourViews()) {
        const int before = g_qmlWarnings;
        navigator.OpenNow(view.screen);
        if (ScreenController* screen = navigator.controller())
            view.show(*screen);
        settle(50);
        report(g_qmlWarnings == before, view.name, warningsSince(before));
        auditNames(view.name);
        // Runs before auditView here, so wording, accessibility and contrast are judged with the
        // marks in the texts. The tags get another pass without them below.
        auditTexts(view.name);
        auditView(view.name);
    }
    // The tags filled in, as a screen reader meets their switches.
    for (const TourView& view : tagsTourViews()) {
        // Opened and filled again, and this time auditView is not preceded by auditTexts, so the
        // switches are read with their own texts.
        navigator.OpenNow(view.screen);
        if (ScreenController* screen = navigator.controller())
            view.show(*screen);
        auditView(view.name);
    }
    openVariants(accessVariants);
    // The screen is opened again before each of the three payment checks and its controller
    // fetched anew, so no check starts from the state the last one left or uses an old pointer.
    navigator.OpenNow(QStringLiteral("Payments"));
    auto* payments = qobject_cast<PaymentsController*>(navigator.controller());
    QQuickWindow* window = mainWindow(engine);
    // The payment helpers answer with an empty text on success, so a missing screen or window has
    // to give some text of its own in order to count as a failure.
    const QString tapped = payments && window ? tapMonthSwitchTwice(*window, *payments) : QStringLiteral("no screen");
    report(tapped.isEmpty(), QStringLiteral("Payments-MonthSwitch"),
        tapped.isEmpty() ? QStringLiteral("one rule per tap") : tapped);
    navigator.OpenNow(QStringLiteral("Payments"));
    payments = qobject_cast<PaymentsController*>(navigator.controller());
    const QString topRow = payments && window ? staffTopRowFits(*window, *payments) : QStringLiteral("no screen");
    report(topRow.isEmpty(), QStringLiteral("Payments-StaffTopRowFits"),
        topRow.isEmpty() ? QStringLiteral("four buttons, each whole") : topRow);
    navigator.OpenNow(QStringLiteral("Payments"));
    payments = qobject_cast<PaymentsController*>(navigator.controller());
    const QString typed
        = payments && window ? typeThroughACheckoutRefresh(*window, *payments) : QStringLiteral("no screen");
    report(typed.isEmpty(), QStringLiteral("Payments-CheckoutAmountKeystrokes"),
        typed.isEmpty() ? QStringLiteral("the input keeps what is typed across a refresh") : typed);
    // The guard's views and both scans share one call, so the role holds for each opening of the
    // screen among them.
    asGuard([&] {
        openVariants(guardVariants);
        const QString read = scanThroughTheWindow(engine, navigator, QStringLiteral("Vigilant"));
        report(read == QLatin1String("AB12CD"), QStringLiteral("AccessControl-KeyboardScanner"),
            QStringLiteral("the scanner read \"%1\" past the focused code field").arg(read));
        // The same keys with the delivery notices open: here an empty reading is the pass, since
        // the scanner behind them must not take the code.
        const QString behind = scanThroughTheWindow(engine, navigator, QStringLiteral("Advices"));
        report(behind.isEmpty(), QStringLiteral("AccessControl-KeyboardScannerBehindNotices"),
            QStringLiteral("the scanner read \"%1\" while the delivery notices showed").arg(behind));
    });
    for (const CommentBoxView& view : commentBoxViews()) {
        const int before = g_qmlWarnings;
        // Opening, filling and the text checks sit in a lambda so that they can run under the
        // guard's role when a view asks for it. The warning count and auditView follow once the
        // roles are back.
        const auto show = [&] {
            navigator.OpenNow(QStringLiteral("CommentBox"));
            if (auto* screen = qobject_cast<CommentsController*>(navigator.controller()))
                view.show(*screen);
            settle(50);
            auditTexts(QString::fromLatin1(view.name));
        };
        view.guard ? asGuard(show) : show();
        report(g_qmlWarnings == before, QString::fromLatin1(view.name), warningsSince(before));
        auditView(QString::fromLatin1(view.name));
    }
    // The visitor's answer says whether to go on. shoot gives false when a picture fails; here it
    // is true whatever the checks found, so one failure does not cut the visits short.
    visitAlertScreens(navigator, [&](const QString& name) {
        const int before = g_qmlWarnings;
        settle(50);
        report(g_qmlWarnings == before, name, warningsSince(before));
        auditTexts(name);
        auditView(name);
        return true;
    });
    visitNotificationViews(navigator, [&](const QString& name) {
        const int before = g_qmlWarnings;
        settle(50);
        report(g_qmlWarnings == before, name, warningsSince(before));
        // The centre is a card over the dashboard, as its other cards are: its texts are
        // checked; the banner lies above the screen, which is checked whole.
        if (name.contains(QLatin1String("Banner")))
            auditView(name);
        else
            auditTexts(name), auditWords(name);
        return true;
    });
    report(showingText > 0, QStringLiteral("markup shown"),
        QStringLiteral("as typed on %1 views; views with texts, none of them drawn: %2")
            .arg(showingText)
            .arg(showingNoText.join(QStringLiteral(", "))));
    // Comes after the markup tally, so it does not add to it. demoNewCode is passed along so that
    // these checks can fill the access-control screen the same way as the views above.
    runScreenChecks(engine, navigator, report, demoNewCode);
    restoreAnimationSpeed();
    std::printf("%d passed, %d failed\n", passed, failed);
    // Warnings count on their own account: one logged outside a step that compares the count, such
    // as during the payment checks, still makes the exit code 1.
    return failed == 0 && g_qmlWarnings == 0 ? 0 : 1;
}

// Saves a PNG of each view in the folder, which is created if missing, and prints its path.
// Returns 1 when a picture cannot be written or there is no window, otherwise 0.
int runScreenshotTour(QQmlApplicationEngine& engine, Navigator& navigator, const QString& folder)
{
    QDir().mkpath(folder);
    useDemoSession();
    QQuickWindow* window = mainWindow(engine);
    if (!window) {
        std::fprintf(stderr, "velmora: no window to render\n");
        return 1;
    }
    // The tour runs without a server: its pictures show the screens filled as with one, the bar
    // that says the server cannot be reached only in its own picture.
    bool showOffline = false;
    const auto shoot = [&](const QString& name) {
        // Animations are not sped up in this function, so the wait is longer than the 40 or 50
        // used in the self-test.
        settle(400);
        // Done after the wait, since a request that failed meanwhile could have brought the bar
        // back.
        if (!showOffline)
            ConnectionState::Instance()->noteAnswered();
        const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
        // The picture's format follows from the .png ending of the file name.
        if (!window->grabWindow().save(file)) {
            std::fprintf(stderr, "velmora: could not write %s\n", qPrintable(file));
            return false;
        }
        std::printf("%s\n", qPrintable(file));
        return true;
    };
    // Views of a screen beyond its first look: the screen, a name for the picture, an operation.
    const QList<std::array<const char*, 3>> variants {
        { "Dashboard", "Dashboard-AccessCode", "ViewAccessCodeProfileHandler" },
        { "Dashboard", "Dashboard-UserInfo", "ShowUserInfo" },
    };
    for (const ScreenEntry& entry : navigator.screens()) {
        navigator.OpenNow(entry.name);
        if (!shoot(entry.name))
            return 1;
        for (const auto& [screen, name, operation] : variants) {
            if (entry.name != QLatin1String(screen))
                continue;
            navigator.OpenNow(entry.name);
            // Called by name through the meta-object, so each operation in the table has to be a
            // slot or invokable method that needs no arguments, spelled exactly as in the
            // controller.
            QMetaObject::invokeMethod(navigator.controller(), operation);
            if (!shoot(QString::fromLatin1(name)))
                return 1;
        }
        for (const TourView& view : tourViews()) {
            // The full list is walked for each screen and filtered by name, which keeps a screen's
            // pictures together in the output.
            if (view.screen != entry.name)
                continue;
            navigator.OpenNow(entry.name);
            if (ScreenController* screen = navigator.controller())
                view.show(*screen);
            if (!shoot(view.name))
                return 1;
        }
        if (entry.name == QLatin1String("CommentBox")) {
            // Carries a failure out of the lambda, where a return would leave just the lambda.
            // After the first failure the remaining views are still opened but no longer pictured.
            bool shown = true;
            for (const CommentBoxView& view : commentBoxViews()) {
                const auto show = [&] {
                    navigator.OpenNow(entry.name);
                    if (auto* screen = qobject_cast<CommentsController*>(navigator.controller()))
                        view.show(*screen);
                    shown = shown && shoot(QString::fromLatin1(view.name));
                };
                view.guard ? asGuard(show) : show();
            }
            if (!shown)
                return 1;
        }
        // What follows in the loop is for AccessControl alone; steps for another screen belong
        // above this line.
        if (entry.name != QLatin1String("AccessControl"))
            continue;
        for (const auto& [name, show] : accessVariants) {
            navigator.OpenNow(entry.name);
            if (AccessControlController* screen = accessControl(navigator.controller()))
                show(*screen);
            if (!shoot(QString::fromLatin1(name)))
                return 1;
        }
        // The result is kept in a flag and tested after asGuard has finished, so the roles are
        // back in place before the tour returns.
        bool shot = true;
        asGuard([&] {
            for (const auto& [name, show] : guardVariants) {
                navigator.OpenNow(entry.name);
                if (AccessControlController* screen = accessControl(navigator.controller()))
                    show(*screen);
                shot = shot && shoot(QString::fromLatin1(name));
            }
        });
        if (!shot)
            return 1;
    }
    // shoot itself is the visitor, so a picture that cannot be written stops the tour here as
    // well.
    if (!visitAlertScreens(navigator, shoot))
        return 1;
    if (!visitNotificationViews(navigator, shoot))
        return 1;
    // From here shoot leaves the connection state alone and the bar can show. The flag is not
    // lowered again, so this picture has to stay the last.
    showOffline = true;
    navigator.OpenNow(QStringLiteral("Documents"));
    return shoot(QStringLiteral("Offline-Documents")) ? 0 : 1;
}

} // namespace velmora
