// The access-control screen of a resident: opening, sections and back actions for both roles,
// the kind toggles, the checks of a new code in their order, the request on the wire, the new
// code with its QR, the guest list, the photo slots, the share texts and routes, the network
// error dialog; the code list, home availability and delivery notices.

#include "../helpers/HelperDoubles.h"
#include "LoopbackServer.h"
#include "RecordingSceneHost.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "platform/NativeDialog.h"
#include "platform/NativeDialogDesktop.h"
#include "platform/PhotoPicker.h"
#include "platform/PhotoPickerDesktop.h"
#include "platform/ScreenCapture.h"
#include "security/AccessControlController.h"
#include "security/records/CodeDisplay.h"
#include "state/AppDataConfig.h"
#include "time/Clock.h"
#include "tours/AccessControlDemo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;
using test::envelope;

namespace {

// The moment at which init() stops the clock. Literal values further down follow from it: the form
// opens on 2026, 12 and 23, and the code made after a detour puts the day field back to 23. Change
// it and those expectations have to change too.
const QDateTime kNow(QDate(2026, 12, 23), QTime(15, 0), Qt::LocalTime);
// What the network dialog says before its technical text.
const QString kUnreachable = QStringLiteral("No se pudo conectar con el servidor. Revisa tu conexión.\n\n");

// Takes the place of the platform's dialog for one test. Building it installs it, Show() records
// instead of opening a window, and press() plays the user's tap, so a test can look at the state
// between the dialog appearing and its button being pressed.
class RecordingNativeDialog : public NativeDialog {
public:
    struct Shown {
        QString title;
        QString text;
        QString button;
    };
    RecordingNativeDialog() { install(this); }
    ~RecordingNativeDialog() override
    {
        // Uninstalls only itself. If a test has installed another dialog in the meantime,
        // destroying this one must not take that other one away.
        if (current() == this)
            install(nullptr);
    }
    // Returns at once without running the callback. The list keeps each dialog shown, but a later
    // Show() overwrites the callback, so press() answers the latest dialog.
    void Show(const QString& title, const QString& text, const QString& button, Pressed pressed) override
    {
        shown.append({ title, text, button });
        m_pressed = std::move(pressed);
    }
    void press()
    {
        // A dialog may come without a callback, and calling an empty std::function would throw.
        // The callback is kept after the call, so pressing twice runs it twice;
        // DesktopNativeDialog, tested below, answers once.
        if (m_pressed)
            m_pressed();
    }
    QList<Shown> shown;

private:
    Pressed m_pressed;
};

// Hands back its picture when the test says the frame has been drawn.
class CaptureDouble : public ScreenCapture {
public:
    // Installs itself as the current screen capture, so a controller that asks for one during the
    // test ends up in pending. The destructor withdraws it under the same condition as the dialog
    // double.
    CaptureDouble() { install(this); }
    ~CaptureDouble() override
    {
        if (current() == this)
            install(nullptr);
    }
    // The callback is stored and not run, which leaves a gap between request and picture. The
    // share panel test uses that gap to check that nothing is sent early and to close the screen
    // before the picture arrives.
    void Capture(Done done) override { pending.append(std::move(done)); }
    void frameDrawn(const QImage& picture)
    {
        // The list is emptied before the callbacks run. One that asks for another capture then
        // adds to the fresh list, not to the one being iterated, and no callback gets a second
        // picture on the next frame.
        for (const Done& done : std::exchange(pending, {}))
            done(picture);
    }
    QList<Done> pending;
};

// What differs between the residents of these tests; the defaults describe one who has paid, is
// available for visits and has no special role. Tests fill it by position, as in { {}, financial
// }, so a new field belongs at the end, or the existing calls would shift their values.
struct Standing {
    QStringList roles;
    QString financialStatus = QStringLiteral("Pay");
    QString statusVisit = QStringLiteral("Disponible");
    QString addonShare;
};

// Writes the profile and the property straight into the AppDataConfig singleton, with no login
// request. It has to run before open(), because Start() already chooses the section from the roles
// and sets the availability toggle. User 42 and property 5 come back as idUser and PropertyId in
// the request checks.
void logIn(const Standing& s = {})
{
    ProfileUserNeighbor user;
    user.Id = 42;
    user.Name = QStringLiteral("Lucía");
    user.LastName = QStringLiteral("Hernández");
    AppDataConfig::Instance()->CurrentProfileUser = user;
    NeighborProperty p;
    p.Id = 5;
    p.Name = QStringLiteral("Casa 5");
    p.IsOwner = true;
    p.RolesUser = s.roles;
    p.FinancialStatus = s.financialStatus;
    p.StatusVisit = s.statusVisit;
    AssociationNeighbor a;
    a.Id = 7;
    a.AddonShare = s.addonShare;
    // The association is complete, with its share addition, before it goes into the property, and
    // the property is complete before it becomes the current one.
    p.Assocation = a;
    AppDataConfig::Instance()->CurrentProperty = p;
}

// The description is built from the id, so aCode(3, ...) reads "Visita 3"; the search test and the
// share test count on that. The validity ends on the day after kNow, and statusCode matters for
// the on/off button of permanent codes.
VisitCodeVigilant aCode(int id, const QString& code, const QString& type, const QString& statusCode = {})
{
    VisitCodeVigilant c;
    c.Id = id;
    c.Code = code;
    c.Type = type;
    c.Description = QStringLiteral("Visita %1").arg(id);
    c.StatusCode = statusCode;
    c.RegisterDate = QDateTime(QDate(2026, 12, 20), QTime(10, 30));
    c.Validity = QDateTime(QDate(2026, 12, 24), QTime(23, 59));
    return c;
}

// The list is turned into JSON text first and then put into the envelope as a string, so "Codes"
// holds JSON inside a string and not a nested array. The new code's answer below needs no such
// step, its entry being plain text.
QByteArray codesAnswer(const QList<VisitCodeVigilant>& codes)
{
    const JsonList<VisitCodeVigilant> list(codes);
    return envelope(
        QStringLiteral("Success"), {}, { { QStringLiteral("Codes"), QString::fromUtf8(json::toJson(list)) } });
}

QByteArray newCodeAnswer(const QString& code)
{
    return envelope(QStringLiteral("Success"), {}, { { QStringLiteral("Code"), code } });
}

} // namespace

// QtTest runs each private slot as a test, with init() before and cleanup() after it, once for
// each row of a matching _data slot. So the server, host, share service and dialog held here are
// new for each row, and no test sees another's requests or dialogs. The helpers above the slots
// are left out of the run because they aren't slots.
class TestAccessControl : public QObject {
    Q_OBJECT

    std::unique_ptr<test::LoopbackServer> server;
    // Records the screens a controller asks to open in its opened list. It holds a plain pointer
    // to the controller under test, which open() sets.
    std::unique_ptr<test::RecordingSceneHost> host;
    std::unique_ptr<test::RecordingShareService> share;
    std::unique_ptr<RecordingNativeDialog> dialog;

    // The host gets the controller before Start(), so it is already known if opening leads to
    // another call on the host. The caller owns the screen; as a local of the test it is destroyed
    // before cleanup() takes the host, the server and the other doubles away.
    std::unique_ptr<AccessControlController> open()
    {
        auto screen = std::make_unique<AccessControlController>();
        host->controller = screen.get();
        screen->Start();
        return screen;
    }

    // A filled form of that kind, ready to generate.
    void fill(AccessControlController& s, const QString& toggle, const QString& description = QStringLiteral("Juan"))
    {
        // setChecked() changes just the toggle's state, and SelectAccess() then derives the kind
        // from it, so both are needed and in this order. The date isn't touched: opening has
        // already filled in today's, which makes the form complete for a personal code.
        s.ui(toggle).setChecked(true);
        s.SelectAccess();
        s.ui(QStringLiteral("txtDescription")).setText(description);
    }

    // Goes through the whole guest list and back: opening it creates rows named "Invitado 1",
    // "Invitado 2" and so on, and completing it stores them and returns to the form. It overwrites
    // txtNumPersons, so a test that wants a different count there has to set it afterwards.
    void guests(AccessControlController& s, const QString& count)
    {
        s.ui(QStringLiteral("txtNumPersons")).setText(count);
        s.ListAuthorizedPersonHandled();
        s.CompleteListAuthorizedPersonHandled();
    }

    // Reads the names from the rows as displayed, not from listAuthorizedPersonAccess, which is
    // filled only when the list is completed. Typed but not yet accepted names therefore show up
    // here.
    QStringList guestRows(AccessControlController& s)
    {
        QStringList names;
        for (int row = 0; row < s.guests().count(); ++row)
            names.append(s.guests().item(row)(QStringLiteral("txtName")).text());
        return names;
    }

    // Keeps the order in which the parts arrived, so comparing the result with a list checks the
    // set of fields and their sequence together, and an extra field fails the test as well.
    QStringList fieldNames(const test::CapturedRequest& request)
    {
        QStringList names;
        for (const auto& part : request.parts)
            names.append(part.name);
        return names;
    }

private slots:
    void init()
    {
        // The order matters. freshRun() clears the state first, the clock is stopped before a
        // screen can read it, and the server address can be written only once the server exists,
        // since baseUrl() comes from the running server.
        test::freshRun();
        Clock::useManualTime(kNow);
        server = std::make_unique<test::LoopbackServer>();
        host = std::make_unique<test::RecordingSceneHost>(QStringLiteral("AccessControl"));
        share = std::make_unique<test::RecordingShareService>();
        dialog = std::make_unique<RecordingNativeDialog>();
        AppDataConfig::Instance()->UrlServer = server->baseUrl();
    }
    void cleanup()
    {
        // Takes things down in the reverse order of init(), the server last. The clock goes back
        // to system time so the stopped time doesn't leak into whatever runs next in this process.
        dialog.reset();
        share.reset();
        host.reset();
        server.reset();
        Clock::useSystemTime();
    }

    // ---- opening and sections

    void aResidentOpensOnTheForm()
    {
        // With no roles the screen opens as a resident's. The date fields already hold kNow's day,
        // and the availability toggle is on because logIn() stores "Disponible" by default.
        logIn();
        auto screen = open();
        QCOMPARE(screen->currentSection(), QStringLiteral("User"));
        QVERIFY(screen->ui(QStringLiteral("pnlUser")).shown());
        QVERIFY(!screen->ui(QStringLiteral("pnlVigilant")).shown());
        QVERIFY(!screen->ui(QStringLiteral("pnlNumPersons")).shown());
        QVERIFY(!screen->ui(QStringLiteral("pnlPermanentPhotos")).shown());
        QVERIFY(!screen->ui(QStringLiteral("btnCancelScan")).shown());
        QVERIFY(screen->ui(QStringLiteral("btnScan")).shown());
        QCOMPARE(screen->ui(QStringLiteral("txtYear")).text(), QStringLiteral("2026"));
        QCOMPARE(screen->ui(QStringLiteral("txtMonth")).text(), QStringLiteral("12"));
        QCOMPARE(screen->ui(QStringLiteral("txtDay")).text(), QStringLiteral("23"));
        QCOMPARE(screen->ui(QStringLiteral("lblTitle")).text(), QStringLiteral("CONTROL DE ACCESO"));
        QVERIFY(screen->ui(QStringLiteral("tglStatusVisit")).checked());
        QVERIFY(screen->listAuthorizedPersonAccess.isEmpty());
    }

    void aGuardStationOpensOnItsPanel()
    {
        // The "Vigilancia" role is the sole difference from the resident test, so the other
        // opening section follows from the property's roles. The resident's panel and the toolbar
        // have to be hidden.
        logIn({ { QStringLiteral("Vigilancia") } });
        auto screen = open();
        QCOMPARE(screen->currentSection(), QStringLiteral("Vigilant"));
        QVERIFY(screen->ui(QStringLiteral("pnlVigilant")).shown());
        QVERIFY(!screen->ui(QStringLiteral("pnlUser")).shown());
        QVERIFY(!screen->ui(QStringLiteral("pnlToolbar")).shown());
        QVERIFY(!screen->ui(QStringLiteral("tglEnabledScanner")).checked());
    }

    void aNotificationOpensTheCodeList()
    {
        logIn();
        // The answer is in place before open(), because with an internal section set the screen
        // asks for its codes while it starts.
        server->replyTo(
            "GetCodesUser", 200, codesAnswer({ aCode(1, QStringLiteral("AB12CD"), QStringLiteral("Personal")) }));
        AppDataConfig::Instance()->InternalSection = QStringLiteral("ViewCodes");
        auto screen = open();
        QCOMPARE(screen->currentSection(), QStringLiteral("MyCodes"));
        // The section is used up by the opening. If it stayed set, the next visit to the screen
        // would jump to the code list again without a notification.
        QVERIFY(AppDataConfig::Instance()->InternalSection.isEmpty());
        QVERIFY(server->waitForRequests(1));
        QCOMPARE(server->requests().at(0).endpoint(), QByteArray("GetCodesUser"));
        // The request has reached the server by now, but the answer still has to pass through the
        // event loop, so the row count is waited for and not compared at once.
        WAIT_COMPARE(screen->codes().count(), 1);
    }

    void sectionsAndTheirBackActions_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("shareMode");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("back"); // a section, or "screen:" and the screen opened
        // An empty title means that the section leaves the title alone; the test then expects the
        // marker text it set beforehand. The share mode matters to the ShareQR rows: 0 goes back
        // to the form, while 1 and 2 go back to the code list.
        const QString same;
        QTest::newRow("User") << "User" << 0 << QStringList { "pnlUser" } << "CONTROL DE ACCESO"
                              << "screen:Dashboard";
        QTest::newRow("MyCodes") << "MyCodes" << 0 << QStringList { "pnlUser", "pnlMyCodes" } << "Mis códigos"
                                 << "User";
        QTest::newRow("ListAuthorizedPerson")
            << "ListAuthorizedPerson" << 0 << QStringList { "pnlUser", "pnlListAuthorizedPerson" } << same << "User";
        QTest::newRow("ShareQR new code") << "ShareQR" << 0 << QStringList { "pnlShare" } << same << "User";
        QTest::newRow("ShareQR listed, sheet") << "ShareQR" << 1 << QStringList { "pnlShare" } << same << "MyCodes";
        QTest::newRow("ShareQR listed, WhatsApp") << "ShareQR" << 2 << QStringList { "pnlShare" } << same << "MyCodes";
        QTest::newRow("Vigilant") << "Vigilant" << 0 << QStringList { "pnlVigilant" } << "CONTROL DE ACCESO"
                                  << "screen:Dashboard";
        QTest::newRow("VigilantValidCode")
            << "VigilantValidCode" << 0 << QStringList { "pnlVigilant", "pnlValidCode" } << same << "screen:Dashboard";
        QTest::newRow("ValidationListAuthorizedPerson")
            << "ValidationListAuthorizedPerson" << 0
            << QStringList { "pnlVigilant", "pnlValidCode", "pnlValidationListAuthorizedPerson" } << same
            << "VigilantValidCode";
        QTest::newRow("AccessCodeProfile")
            << "AccessCodeProfile" << 0 << QStringList { "pnlVigilant", "pnlAccessCodeProfile" } << same << "Vigilant";
        QTest::newRow("HelpScanner") << "HelpScanner" << 0 << QStringList { "pnlVigilant", "pnlHelpScanner" } << same
                                     << "Vigilant";
        QTest::newRow("HistoryVigilantCodes")
            << "HistoryVigilantCodes" << 0 << QStringList { "pnlVigilant", "pnlHistory" } << same << "Vigilant";
        QTest::newRow("ExitQR") << "ExitQR" << 0 << QStringList { "pnlExitQR", "pnlVigilant", "pnlHistory" } << same
                                << "HistoryVigilantCodes";
        QTest::newRow("WithoutCode") << "WithoutCode" << 0 << QStringList { "pnlWithoutCode" } << "NUEVA VISITA"
                                     << "Vigilant";
        QTest::newRow("Advices") << "Advices" << 0 << QStringList { "pnlAdvices" } << "AVISOS DE ENTREGA"
                                 << "Vigilant";
    }
    void sectionsAndTheirBackActions()
    {
        QFETCH(QString, section);
        QFETCH(int, shareMode);
        QFETCH(QStringList, shown);
        QFETCH(QString, title);
        QFETCH(QString, back);
        logIn();
        auto screen = open();
        // A title no section uses, so a section that doesn't set one can be told from a section
        // that sets the usual "CONTROL DE ACCESO" again.
        screen->ui(QStringLiteral("lblTitle")).setText(QStringLiteral("antes"));
        // Shown beforehand so that the later check sees the section hide it; a panel that was
        // hidden all along would prove nothing.
        screen->ui(QStringLiteral("pnlInvalidCode")).show();
        // Set before SetPanel(), and still in force when Return() decides where ShareQR leads.
        screen->typeEncodeQR = shareMode;
        screen->SetPanel(section);
        const QStringList all { "pnlUser", "pnlVigilant", "pnlWithoutCode", "pnlMyCodes", "pnlHistory", "pnlAdvices",
            "pnlShare", "pnlExitQR", "pnlListAuthorizedPerson", "pnlValidationListAuthorizedPerson", "pnlHelpScanner",
            "pnlAccessCodeProfile", "pnlValidCode" };
        // Checks the panels in both directions: those of the row must be shown and the others
        // hidden. ShareQR, for example, shows pnlShare alone, so even pnlUser has to be gone.
        // qPrintable names the panel when a row fails.
        for (const QString& panel : all)
            QVERIFY2(screen->ui(panel).shown() == shown.contains(panel), qPrintable(panel));
        QCOMPARE(screen->ui(QStringLiteral("lblTitle")).text(), title.isEmpty() ? QStringLiteral("antes") : title);
        // The message about an invalid code belongs to the guard's panel and must not survive from
        // an earlier try. The second half of the condition also covers sections such as ExitQR,
        // which show pnlVigilant without having it in their name.
        if (section.startsWith(QLatin1String("Vigilant")) || shown.contains(QStringLiteral("pnlVigilant")))
            QVERIFY(!screen->ui(QStringLiteral("pnlInvalidCode")).shown());
        if (section == QLatin1String("WithoutCode"))
            QVERIFY(!screen->ui(QStringLiteral("pnlResidentList")).shown());
        if (section == QLatin1String("Advices"))
            QVERIFY(!screen->ui(QStringLiteral("pnlAdvicesList")).shown());

        screen->Return();
        // "screen:" has seven characters, so mid(7) turns "screen:Dashboard" into "Dashboard".
        // Leaving the screen goes through the host and keeps the current section, while a step
        // back inside the screen changes the section and opens nothing.
        if (back.startsWith(QLatin1String("screen:"))) {
            QCOMPARE(host->opened, QStringList { back.mid(7) });
            QCOMPARE(screen->currentSection(), section);
        } else {
            QVERIFY(host->opened.isEmpty());
            QCOMPARE(screen->currentSection(), back);
        }
    }

    // One Return() goes from the code list to the form and must not run on to the dashboard. It
    // takes a second call from the form to leave the screen.
    void backHandlesOneSectionACall()
    {
        logIn();
        auto screen = open();
        screen->SetPanel(QStringLiteral("MyCodes"));
        screen->Return();
        QCOMPARE(screen->currentSection(), QStringLiteral("User"));
        QVERIFY(host->opened.isEmpty());
        screen->Return();
        QCOMPARE(host->opened, QStringList { QStringLiteral("Dashboard") });
    }

    // ---- the kind toggles

    void theKindDecidesTheContainers_data()
    {
        QTest::addColumn<QStringList>("on");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("personal") << QStringList { "tglPersonal" } << "Personal"
                                  << QStringList { "pnlValidity", "pnlQR" };
        QTest::newRow("service") << QStringList { "tglService" } << "Servicio"
                                 << QStringList { "pnlValidity", "pnlQR" };
        QTest::newRow("delivery") << QStringList { "tglDelivery" } << "Entrega"
                                  << QStringList { "pnlValidity", "pnlDelivery" };
        QTest::newRow("party") << QStringList { "tglParty" } << "Fiesta"
                               << QStringList { "pnlValidity", "pnlQR", "pnlNumPersons" };
        QTest::newRow("permanent") << QStringList { "tglPermanent" } << "Permanente"
                                   << QStringList { "pnlQR", "pnlPermanentPhotos" };
        QTest::newRow("works") << QStringList { "tglWorks" } << "Obra"
                               << QStringList { "pnlValidity", "pnlQR", "pnlNumPersons" };
        // Two toggles on at once: tglWorks is switched on first, yet tglService decides. What
        // counts is the fixed order in which SelectAccess() looks at them, not the order in which
        // they were set.
        QTest::newRow("first on wins") << QStringList { "tglWorks", "tglService" } << "Servicio"
                                       << QStringList { "pnlValidity", "pnlQR" };
        // Without any toggle the kind stays "Fiesta" from the test's setup, but the containers
        // don't follow it: the count panel, which a party would show, is hidden and the plain set
        // remains.
        QTest::newRow("none on keeps the kind") << QStringList {} << "Fiesta" << QStringList { "pnlValidity", "pnlQR" };
    }
    void theKindDecidesTheContainers()
    {
        QFETCH(QStringList, on);
        QFETCH(QString, type);
        QFETCH(QStringList, shown);
        logIn();
        auto screen = open();
        // Kind and count panel get a state that most rows have to change. That proves
        // SelectAccess() hides what doesn't fit as well as showing what does, and gives the row
        // without toggles a kind to keep.
        screen->TypeAccess = QStringLiteral("Fiesta");
        screen->ui(QStringLiteral("pnlNumPersons")).show();
        for (const QString& toggle : on)
            screen->ui(toggle).setChecked(true);
        screen->SelectAccess();
        QCOMPARE(screen->TypeAccess, type);
        for (const char* c : { "pnlValidity", "pnlQR", "pnlDelivery", "pnlNumPersons", "pnlPermanentPhotos" })
            QVERIFY2(screen->ui(QString::fromLatin1(c)).shown() == shown.contains(QString::fromLatin1(c)), c);
    }

    // ---- the checks of a new code, in their order

    void theChecksRunInOrder_data()
    {
        QTest::addColumn<QString>("financial");
        QTest::addColumn<QString>("toggle");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("date"); // year, month, day
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("guests");
        QTest::addColumn<QString>("authorized");
        QTest::addColumn<QString>("permanentType");
        // An empty message doesn't mean success by itself; sent tells the two cases apart. A count
        // that isn't a number has no message and no request, while a complete form has no message
        // and one request.
        QTest::addColumn<QString>("message"); // empty: no alert
        QTest::addColumn<bool>("sent");
        const QStringList today { "2026", "12", "23" };
        const QString pay = QStringLiteral("Pay");
        // The form is empty here, so the later checks would fail too. Getting the debtor message
        // shows that the financial status is looked at before any field.
        QTest::newRow("debtor before all, empty form")
            << "Debtor"
            << ""
            << "" << QStringList { "", "", "" } << "" << 0 << ""
            << "Familiar"
            << "Debido a tu actual estatus financiero no puedes realizar la generación de códigos de acceso" << false;
        QTest::newRow("no kind") << pay << ""
                                 << "Juan" << today << "" << 0 << ""
                                 << "Familiar"
                                 << "Debes escribir, seleccionar un tipo de visita y agregar la vigencia" << false;
        QTest::newRow("no description") << pay << "tglPersonal"
                                        << "" << today << "" << 0 << ""
                                        << "Familiar"
                                        << "Debes escribir, seleccionar un tipo de visita y agregar la vigencia"
                                        << false;
        QTest::newRow("no day") << pay << "tglPersonal"
                                << "Juan" << QStringList { "2026", "12", "" } << "" << 0 << ""
                                << "Familiar"
                                << "Debes escribir, seleccionar un tipo de visita y agregar la vigencia" << false;
        // A permanent code runs from now and its form hides the validity, yet empty date fields
        // still stop it. Opening fills them with today, so they are empty here only because the
        // test clears them.
        QTest::newRow("permanent needs the dates too")
            << pay << "tglPermanent"
            << "Jardinero" << QStringList { "", "", "" } << "" << 0 << "Pedro"
            << "Familiar"
            << "Debes escribir, seleccionar un tipo de visita y agregar la vigencia" << false;
        // November has 30 days, so year, month and day are all numbers and still make no date. The
        // row below covers the other way to fail, a month that isn't a number; both end in the
        // same message.
        QTest::newRow("day 31 of a 30-day month") << pay << "tglPersonal"
                                                  << "Juan" << QStringList { "2026", "11", "31" } << "" << 0 << ""
                                                  << "Familiar"
                                                  << "La vigencia no es correcta" << false;
        QTest::newRow("letters in the date") << pay << "tglService"
                                             << "Plomero" << QStringList { "2026", "dic", "23" } << "" << 0 << ""
                                             << "Familiar"
                                             << "La vigencia no es correcta" << false;
        QTest::newRow("party count not a number") << pay << "tglParty"
                                                  << "Cumple" << today << "tres" << 0 << ""
                                                  << "Familiar"
                                                  << "" << false;
        QTest::newRow("party count zero") << pay << "tglParty"
                                          << "Cumple" << today << "0" << 0 << ""
                                          << "Familiar"
                                          << "El numero de personas autorizadas es incorrecto" << false;
        // Two guests are stored and the count is then raised to 3, so the list no longer matches.
        // The complete party further down has 3 and 3 and goes out.
        QTest::newRow("party list short") << pay << "tglParty"
                                          << "Cumple" << today << "3" << 2 << ""
                                          << "Familiar"
                                          << "La lista de personas autorizadas está incompleta" << false;
        QTest::newRow("works list short") << pay << "tglWorks"
                                          << "Pintura" << today << "2" << 0 << ""
                                          << "Familiar"
                                          << "La lista de personas autorizadas está incompleta" << false;
        QTest::newRow("permanent without person") << pay << "tglPermanent"
                                                  << "Jardinero" << today << "" << 0 << ""
                                                  << "Servicio"
                                                  << "Debes escribir la persona autorizada" << false;
        // The person is given but no photo, which a permanent code of type "Servicio" needs. The
        // next row has the same gap with "Familiar" and is sent, so the photo is a rule for
        // service alone.
        QTest::newRow("permanent service without photo")
            << pay << "tglPermanent"
            << "Jardinero" << today << "" << 0 << "Pedro"
            << "Servicio"
            << "Debes seleccionar una imagén para acceso permanente de servicio" << false;
        QTest::newRow("permanent family without photo") << pay << "tglPermanent"
                                                        << "Abuela" << today << "" << 0 << "Rosa"
                                                        << "Familiar"
                                                        << "" << true;
        QTest::newRow("personal") << pay << "tglPersonal"
                                  << "Juan" << today << "" << 0 << ""
                                  << "Familiar"
                                  << "" << true;
        QTest::newRow("party complete") << pay << "tglParty"
                                        << "Cumple" << today << "3" << 3 << ""
                                        << "Familiar"
                                        << "" << true;
    }
    void theChecksRunInOrder()
    {
        QFETCH(QString, financial);
        QFETCH(QString, toggle);
        QFETCH(QString, description);
        QFETCH(QStringList, date);
        QFETCH(QString, count);
        QFETCH(int, guests);
        QFETCH(QString, authorized);
        QFETCH(QString, permanentType);
        QFETCH(QString, message);
        QFETCH(bool, sent);
        // The first, empty braces are the roles, so the row's financial status lands in the second
        // field and the rest keeps its defaults.
        logIn({ {}, financial });
        server->replyTo("GetAccessCode", 200, newCodeAnswer(QStringLiteral("ZX81QW")));
        auto screen = open();
        // A row without a toggle must not go through fill(), which switches one on and calls
        // SelectAccess(). Setting just the description leaves the kind as it was on opening.
        if (!toggle.isEmpty())
            fill(*screen, toggle, description);
        else
            screen->ui(QStringLiteral("txtDescription")).setText(description);
        // Written after fill() and over the date that opening put there, so empty strings in a row
        // really empty the fields.
        screen->ui(QStringLiteral("txtYear")).setText(date.at(0));
        screen->ui(QStringLiteral("txtMonth")).setText(date.at(1));
        screen->ui(QStringLiteral("txtDay")).setText(date.at(2));
        // The local int named guests hides the helper of the same name, hence this->. The helper
        // also writes the count field, so the row's own count has to be set after it; the other
        // way round, "party list short" would test 2 against 2.
        if (guests > 0)
            this->guests(*screen, QString::number(guests));
        screen->ui(QStringLiteral("txtNumPersons")).setText(count);
        screen->ui(QStringLiteral("txtAuthorizedPerson")).setText(authorized);
        screen->ui(QStringLiteral("ddPermanentType")).setText(permanentType);
        screen->GetAccessCodeHandled();
        if (message.isEmpty()) {
            // An alert of some other origin is tolerated here; what must not appear is one with
            // this form's title.
            QVERIFY(!screen->alert().shown() || screen->alert().Title != QStringLiteral("Generar código de acceso"));
        } else {
            QVERIFY(screen->alert().shown());
            QCOMPARE(screen->alert().Title, QStringLiteral("Generar código de acceso"));
            QCOMPARE(screen->alert().Content, message);
            QCOMPARE(screen->alert().Type, 1);
        }
        if (sent) {
            QVERIFY(screen->loader().shown());
            QVERIFY(server->waitForRequests(1));
            QCOMPARE(server->requests().at(0).endpoint(), QByteArray("GetAccessCode"));
        } else {
            QVERIFY(!screen->loader().shown());
            // A request that shouldn't happen can be shown only by waiting for it in vain. The
            // short limit of 200 keeps the many refused rows from taking the full default wait
            // each.
            QVERIFY(!server->waitForRequests(1, 200));
        }
    }

    // ---- the request on the wire

    void aPersonalCodeOnTheWire()
    {
        logIn();
        auto screen = open();
        fill(*screen, QStringLiteral("tglPersonal"), QStringLiteral("Juan Pérez"));
        // A day before kNow is accepted, so the form doesn't compare the validity with today.
        // Month and day are typed with one digit and arrive padded, with the last minute of the
        // day added: 2024, 3 and 5 become 2024-03-05 23:59:00.
        screen->ui(QStringLiteral("txtYear")).setText(QStringLiteral("2024"));
        screen->ui(QStringLiteral("txtMonth")).setText(QStringLiteral("3"));
        screen->ui(QStringLiteral("txtDay")).setText(QStringLiteral("5"));
        screen->GetAccessCodeHandled();
        QVERIFY(server->waitForRequests(1));
        const auto& r = server->requests().at(0);
        // The comparison covers the order too, and no guest list or photo part may be present for
        // a personal code. Fields that mean nothing for this kind are still sent: TypePermanent
        // with "Familiar" and an empty AuthorizedPerson.
        QCOMPARE(fieldNames(r),
            (QStringList { "idUser", "PropertyId", "Type", "Description", "Validity", "NumCodes", "TimeLimit",
                "TypePermanent", "AuthorizedPerson" }));
        QCOMPARE(r.field(QStringLiteral("idUser")), QStringLiteral("42"));
        QCOMPARE(r.field(QStringLiteral("PropertyId")), QStringLiteral("5"));
        QCOMPARE(r.field(QStringLiteral("Type")), QStringLiteral("Personal"));
        QCOMPARE(r.field(QStringLiteral("Description")), QStringLiteral("Juan Pérez"));
        QCOMPARE(r.field(QStringLiteral("Validity")), QStringLiteral("2024-03-05 23:59:00"));
        QCOMPARE(r.field(QStringLiteral("NumCodes")), QStringLiteral("1"));
        QCOMPARE(r.field(QStringLiteral("TimeLimit")), QStringLiteral("0"));
        QCOMPARE(r.field(QStringLiteral("TypePermanent")), QStringLiteral("Familiar"));
        QCOMPARE(r.field(QStringLiteral("AuthorizedPerson")), QString(""));
    }

    void aPartyCodeCarriesItsGuests()
    {
        logIn();
        auto screen = open();
        fill(*screen, QStringLiteral("tglParty"), QStringLiteral("Cumpleaños"));
        guests(*screen, QStringLiteral("3"));
        // Quotes and an ampersand would break a list put together without escaping. The edit is
        // made in the row alone, so the list has to be completed once more before the changed name
        // reaches the stored guests.
        screen->guests().item(1)(QStringLiteral("txtName")).setText(QStringLiteral("Ana & \"Luz\""));
        screen->CompleteListAuthorizedPersonHandled();
        QCOMPARE(screen->currentSection(), QStringLiteral("User"));
        screen->GetAccessCodeHandled();
        QVERIFY(server->waitForRequests(1));
        const auto& r = server->requests().at(0);
        // For a party the guest list follows the fields of the personal code as one more part, and
        // NumCodes carries the number of guests instead of 1.
        QCOMPARE(fieldNames(r).last(), QStringLiteral("ListAuthorizedPerson"));
        QCOMPARE(r.field(QStringLiteral("NumCodes")), QStringLiteral("3"));
        // The guests travel as JSON text in a single form field, so the field is parsed before it
        // is checked.
        const QJsonArray list
            = QJsonDocument::fromJson(r.field(QStringLiteral("ListAuthorizedPerson")).toUtf8()).array();
        QCOMPARE(list.size(), 3);
        const QStringList names { "Invitado 1", "Ana & \"Luz\"", "Invitado 3" };
        for (int i = 0; i < 3; ++i) {
            const QJsonObject guest = list.at(i).toObject();
            // Ids count from 1 while the array index starts at 0. Status and date are the same for
            // each guest: "Standby" and the year 1 date, which stands for no access yet.
            QCOMPARE(guest.value(QStringLiteral("Id")).toInt(), i + 1);
            QCOMPARE(guest.value(QStringLiteral("NameAuthorized")).toString(), names.at(i));
            QCOMPARE(guest.value(QStringLiteral("Status")).toString(), QStringLiteral("Standby"));
            QCOMPARE(guest.value(QStringLiteral("DateAccess")).toString(), QStringLiteral("0001-01-01T00:00:00"));
        }
    }

    // A desktop without a camera: the photo slots take the frames folder's pictures in name
    // order, within the thumbnail bound.
    void permanentPhotosWithoutACameraComeFromTheFramesFolder()
    {
        logIn();
        // Declared before the screen, so it is in force when the screen looks for a camera and is
        // destroyed after it.
        test::MultimediaDouble noCamera;
        QTemporaryDir frames;
        // One picture is over the bound and one under it. 2048 by 1536 is halved to 1024 by 768,
        // keeping its proportions, while 200 by 100 must come through unchanged and not be
        // enlarged. The colors tell which file went into which slot.
        QVERIFY(test::aPhoto(Qt::red, { 2048, 1536 }).save(frames.filePath(QStringLiteral("1.png"))));
        QVERIFY(test::aPhoto(Qt::blue, { 200, 100 }).save(frames.filePath(QStringLiteral("2.png"))));
        qputenv("VELMORA_CAMERA_FRAMES", frames.path().toLocal8Bit());
        // A failed QVERIFY returns from the function at once, so the variable is cleared by a
        // scope guard and not by a last line that might never run.
        const auto unset = qScopeGuard([] { qunsetenv("VELMORA_CAMERA_FRAMES"); });
        DesktopPhotoPicker desktop;
        PhotoPicker::install(&desktop);

        auto screen = open();
        QVERIFY(screen->permPhoto1().hasCamera()); // the slots' buttons are enabled
        screen->permPhoto1().FromCamera();
        // The picture arrives later through the event loop. Waiting for the first slot before
        // asking for the second also fixes the order, so 1.png belongs to imgPerm1 and 2.png to
        // imgPerm2.
        WAIT_VERIFY(screen->ui(QStringLiteral("imgPerm1")).hasPicture());
        screen->permPhoto2().FromCamera();
        WAIT_VERIFY(screen->ui(QStringLiteral("imgPerm2")).hasPicture());
        const QImage first = screen->ui(QStringLiteral("imgPerm1")).picture();
        const QImage second = screen->ui(QStringLiteral("imgPerm2")).picture();
        QCOMPARE(first.size(), QSize(1024, 768));
        QCOMPARE(first.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(second.size(), QSize(200, 100));
        QCOMPARE(second.pixelColor(0, 0), QColor(Qt::blue));
    }

    void aPermanentCodeIsValidFromNowWithItsPhotos()
    {
        logIn();
        test::CameraDouble camera;
        auto screen = open();
        fill(*screen, QStringLiteral("tglPermanent"), QStringLiteral("Jardinero"));
        screen->ui(QStringLiteral("txtAuthorizedPerson")).setText(QStringLiteral("Pedro"));
        screen->ui(QStringLiteral("ddPermanentType")).setText(QStringLiteral("Servicio"));
        // The double hands out whatever next holds when a slot asks for it, so each picture has to
        // be set just before its FromCamera(). Slots 1 and 3 are used and 2 is left out, to show
        // that the third photo keeps its own number in the request.
        camera.next = test::aPhoto(Qt::red);
        screen->permPhoto1().FromCamera();
        camera.next = test::aPhoto(Qt::blue);
        screen->permPhoto3().FromCamera();
        // The null image stands for a capture that failed. Asking slot 1 again must not clear the
        // red picture it already has, which the check of the uploaded file confirms below.
        camera.next = QImage(); // a failed capture leaves its slot as it was
        screen->permPhoto1().FromCamera();
        QVERIFY(screen->ui(QStringLiteral("imgPerm1")).hasPicture());
        QVERIFY(!screen->ui(QStringLiteral("imgPerm2")).hasPicture());
        screen->GetAccessCodeHandled();
        QVERIFY(server->waitForRequests(1));
        const auto& r = server->requests().at(0);
        // The clock is stopped, so reading it again gives the same second the controller used. The
        // hidden date fields play no part in the value: with them it would end in 23:59:00.
        QCOMPARE(r.field(QStringLiteral("Validity")), Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        QCOMPARE(r.field(QStringLiteral("TypePermanent")), QStringLiteral("Servicio"));
        QCOMPARE(r.field(QStringLiteral("AuthorizedPerson")), QStringLiteral("Pedro"));
        QVERIFY(!r.part(QStringLiteral("ListAuthorizedPerson")));
        // An empty slot sends no part at all, not an empty file.
        QVERIFY(!r.part(QStringLiteral("Permanent2")));
        // The first slot's names carry no number, "Permanent" and "perm.png", whereas the third
        // has "Permanent3" and "perm3.png". The content is decoded again, so the test covers the
        // picture itself and not just the headers.
        const auto first = r.part(QStringLiteral("Permanent"));
        QVERIFY(first && first->isFile());
        QCOMPARE(first->fileName, QStringLiteral("perm.png"));
        QCOMPARE(first->contentType, QByteArray("image/png"));
        QCOMPARE(QImage::fromData(first->value).pixelColor(0, 0), QColor(Qt::red));
        const auto third = r.part(QStringLiteral("Permanent3"));
        QVERIFY(third);
        QCOMPARE(third->fileName, QStringLiteral("perm3.png"));
    }

    // ---- the answer

    void theNewCodeShowsWithItsQR()
    {
        logIn();
        server->replyTo("GetAccessCode", 200, newCodeAnswer(QStringLiteral("K7M2QX")));
        auto screen = open();
        fill(*screen, QStringLiteral("tglService"), QStringLiteral("plomería"));
        // Checked before the request, so that the later check shows the answer and not the opening
        // made the panel visible.
        QVERIFY(!screen->ui(QStringLiteral("pnlCode")).shown());
        screen->GetAccessCodeHandled();
        // currentCode is waited for because it is filled by the answer. The checks after it need
        // no wait of their own, as one handler sets the code, its QR picture and the panel
        // together.
        WAIT_COMPARE(screen->currentCode, QStringLiteral("K7M2QX"));
        QVERIFY(!screen->loader().shown());
        QCOMPARE(screen->ui(QStringLiteral("txtCode")).text(), QStringLiteral("K7M2QX"));
        QCOMPARE(screen->currentDescription, QStringLiteral("plomería"));
        QVERIFY(screen->ui(QStringLiteral("imgQR")).hasPicture());
        QVERIFY(screen->ui(QStringLiteral("pnlCode")).shown());
        // the form keeps its values; another press asks for another code
        QCOMPARE(screen->ui(QStringLiteral("txtDescription")).text(), QStringLiteral("plomería"));
        screen->GetAccessCodeHandled();
        // Two requests in all: the first code doesn't block a second one, although the form is
        // unchanged.
        QVERIFY(server->waitForRequests(2));
    }

    // The day a resident picked is still the code's last valid day after a visit to the guest
    // list, the code list or the share panel; once the code is made the form is back on today.
    void thePickedDaySurvivesADetour_data()
    {
        QTest::addColumn<QString>("detour");
        QTest::newRow("guest list") << QStringLiteral("ListAuthorizedPerson");
        QTest::newRow("code list") << QStringLiteral("MyCodes");
        QTest::newRow("share panel") << QStringLiteral("ShareQR");
    }
    void thePickedDaySurvivesADetour()
    {
        QFETCH(QString, detour);
        logIn();
        server->replyTo("GetAccessCode", 200, newCodeAnswer(QStringLiteral("F13STA")));
        auto screen = open();
        // The guest list makes sense for a kind with guests, so that row uses a party and the two
        // others a personal code.
        const bool guestList = detour == QLatin1String("ListAuthorizedPerson");
        fill(*screen, guestList ? QStringLiteral("tglParty") : QStringLiteral("tglPersonal"), QStringLiteral("Posada"));
        // Just the day is changed; year and month stay as the opening set them, which gives 27
        // December 2026 in the request. A section change that refilled the form with today would
        // send the 23rd.
        screen->ui(QStringLiteral("txtDay")).setText(QStringLiteral("27"));
        if (guestList) {
            // The helper makes the detour itself: it opens the guest list and returns to the form
            // on completing it. The other two rows need an explicit Return().
            guests(*screen, QStringLiteral("2"));
        } else {
            if (detour == QLatin1String("MyCodes"))
                screen->MyCodes();
            else
                screen->SetPanel(detour);
            QCOMPARE(screen->currentSection(), detour);
            screen->Return();
        }
        QCOMPARE(screen->currentSection(), QStringLiteral("User"));
        screen->GetAccessCodeHandled();
        WAIT_COMPARE(screen->currentCode, QStringLiteral("F13STA"));
        // The detour through the code list sends a request of its own, so the one for the new code
        // isn't reliably the first and is looked up by endpoint.
        const test::CapturedRequest* request = server->lastRequestTo("GetAccessCode");
        QVERIFY(request);
        QCOMPARE(request->field(QStringLiteral("Validity")), QStringLiteral("2026-12-27 23:59:00"));
        // Once the code has been made the form starts afresh, so the day is back on kNow's 23 and
        // the next code doesn't inherit the 27th.
        QCOMPARE(screen->ui(QStringLiteral("txtDay")).text(), QStringLiteral("23"));
    }

    void aRefusalShowsTheServersMessage()
    {
        logIn();
        // The transport succeeds with 200 and the refusal sits in the envelope. That has to lead
        // to the screen's own alert with the server's words, while the native dialog is kept for
        // failures of the transport, as the last check here confirms.
        server->replyTo(
            "GetAccessCode", 200, envelope(QStringLiteral("Error"), QStringLiteral("Límite de códigos alcanzado")));
        auto screen = open();
        fill(*screen, QStringLiteral("tglPersonal"));
        screen->GetAccessCodeHandled();
        WAIT_VERIFY(screen->alert().shown());
        QCOMPARE(screen->alert().Title, QStringLiteral("Código de acceso"));
        QCOMPARE(screen->alert().Content, QStringLiteral("Límite de códigos alcanzado"));
        QCOMPARE(screen->alert().Type, 1);
        QVERIFY(screen->currentCode.isEmpty());
        QVERIFY(dialog->shown.isEmpty());
    }

    void aSuccessWithoutEntriesShowsNothing()
    {
        logIn();
        // The status is good but there is no "Code" entry to show. The loader must still go away,
        // or the screen would stay blocked, and neither an empty code panel nor an alert may
        // appear.
        server->replyTo("GetAccessCode", 200, envelope(QStringLiteral("Success")));
        auto screen = open();
        fill(*screen, QStringLiteral("tglPersonal"));
        screen->GetAccessCodeHandled();
        WAIT_VERIFY(!screen->loader().shown());
        QVERIFY(screen->currentCode.isEmpty());
        QVERIFY(!screen->ui(QStringLiteral("pnlCode")).shown());
        QVERIFY(!screen->alert().shown());
    }

    void aTransportFailureShowsTheNetworkDialog()
    {
        logIn();
        // A status of 500 counts as a transport failure even though the answer has a body. It
        // leads to the native dialog and not to the alert, and the body goes into the technical
        // text.
        server->replyTo("GetAccessCode", 500, QByteArray("caído"));
        auto screen = open();
        fill(*screen, QStringLiteral("tglPersonal"));
        // Starts before the request so it catches the line that is written when the failure comes
        // in.
        test::LogCapture log;
        screen->GetAccessCodeHandled();
        WAIT_COMPARE(dialog->shown.size(), 1);
        QVERIFY(!screen->loader().shown());
        QVERIFY(!screen->alert().shown());
        const auto& shown = dialog->shown.at(0);
        QCOMPARE(shown.title, QStringLiteral("Error de red"));
        QCOMPARE(shown.button, QStringLiteral("Entendido"));
        // A plain sentence first, then the technical text as the log has it.
        const QString technical = shown.text.mid(kUnreachable.size());
        QVERIFY(shown.text.startsWith(kUnreachable));
        QVERIFY(technical.startsWith(QStringLiteral("Response: caído error: ")));
        QVERIFY(log.contains(technical));
        // "Seen error" may be logged by the button and not by showing the dialog, so its absence
        // is checked before press() and its presence after it.
        QVERIFY(!log.contains(QStringLiteral("Seen error")));
        dialog->press();
        QVERIFY(log.contains(QStringLiteral("Seen error")));
    }

    void theDesktopDialogAnswersItsButtonOnce()
    {
        // The recording double is removed first, so that it is no longer the current dialog when
        // the desktop one is installed. cleanup() resets the same pointer again, which does
        // nothing on an empty unique_ptr.
        dialog.reset();
        DesktopNativeDialog desktop;
        NativeDialog::install(&desktop);
        QSignalSpy requested(&desktop, &DesktopNativeDialog::showRequested);
        int pressed = 0;
        // The text contains markup on purpose. It has to be handed on character for character,
        // since a server's error page may well hold tags.
        desktop.Show(QStringLiteral("Error de red"), QStringLiteral("<b>Response</b>"), QStringLiteral("Entendido"),
            [&pressed] { ++pressed; });
        QCOMPARE(requested.size(), 1);
        QCOMPARE(desktop.title(), QStringLiteral("Error de red"));
        QCOMPARE(desktop.text(), QStringLiteral("<b>Response</b>"));
        QCOMPARE(desktop.button(), QStringLiteral("Entendido"));
        // The second press finds no callback left, so an impatient double click counts once.
        desktop.press();
        desktop.press();
        QCOMPARE(pressed, 1);
        // a second dialog replaces the first, whose button then never answers
        int first = 0;
        int second = 0;
        desktop.Show(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), [&first] { ++first; });
        desktop.Show(QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f"), [&second] { ++second; });
        desktop.press();
        QCOMPARE(first, 0);
        QCOMPARE(second, 1);
    }

    // ---- the guest list

    void theGuestListKeepsFilledRowsWithinTheCount()
    {
        logIn();
        auto screen = open();
        fill(*screen, QStringLiteral("tglParty"));
        // Follows the rows through three openings with counts of 3, 5 and 2. Names typed in
        // between have to survive, added rows get the default name for their position, and rows
        // beyond the count fall away.
        screen->ui(QStringLiteral("txtNumPersons")).setText(QStringLiteral("3"));
        screen->ListAuthorizedPersonHandled();
        QCOMPARE(screen->currentSection(), QStringLiteral("ListAuthorizedPerson"));
        QCOMPARE(guestRows(*screen), (QStringList { "Invitado 1", "Invitado 2", "Invitado 3" }));
        screen->guests().item(0)(QStringLiteral("txtName")).setText(QStringLiteral("Ana"));
        screen->guests().item(2)(QStringLiteral("txtName")).setText(QStringLiteral("Eva"));
        // Leaves by the back action and not by completing the list. The names typed so far are
        // still there at the next opening.
        screen->Return();
        screen->ui(QStringLiteral("txtNumPersons")).setText(QStringLiteral("5"));
        screen->ListAuthorizedPersonHandled();
        // Rows 1 and 3 keep Ana and Eva, row 2 still has its default, and the two new ones are
        // numbered by position, so they are 4 and 5 and don't start at 1 again.
        QCOMPARE(guestRows(*screen), (QStringList { "Ana", "Invitado 2", "Eva", "Invitado 4", "Invitado 5" }));
        // An emptied row counts as unfilled: reopening with a count of 2 gives it "Invitado 2"
        // again, and Eva in the third row is cut off.
        screen->guests().item(1)(QStringLiteral("txtName")).setText(QString());
        screen->ui(QStringLiteral("txtNumPersons")).setText(QStringLiteral("2"));
        screen->ListAuthorizedPersonHandled();
        QCOMPARE(guestRows(*screen), (QStringList { "Ana", "Invitado 2" }));
    }

    void theGuestListNeedsACount_data()
    {
        QTest::addColumn<QString>("count");
        QTest::newRow("empty") << "";
        QTest::newRow("zero") << "0";
        QTest::newRow("negative") << "-2";
    }
    // An empty, a zero and a negative count all end in the same message, and the screen stays on
    // the form, so the list never opens without rows.
    void theGuestListNeedsACount()
    {
        QFETCH(QString, count);
        logIn();
        auto screen = open();
        screen->ui(QStringLiteral("txtNumPersons")).setText(count);
        screen->ListAuthorizedPersonHandled();
        QCOMPARE(screen->alert().Title, QStringLiteral("Lista de personas autorizadas"));
        QCOMPARE(screen->alert().Content, QStringLiteral("Debes escribir el numero de personas autorizadas"));
        QCOMPARE(screen->currentSection(), QStringLiteral("User"));
    }

    void anEmptyNameStopsTheGuestList()
    {
        logIn();
        auto screen = open();
        screen->ui(QStringLiteral("txtNumPersons")).setText(QStringLiteral("3"));
        screen->ListAuthorizedPersonHandled();
        screen->guests().item(1)(QStringLiteral("txtName")).setText(QString());
        // Completing goes through the rows from the top and stops at the empty second one. The
        // screen stays on the list, and the stored guests hold just the first; the third, although
        // named, was not reached.
        screen->CompleteListAuthorizedPersonHandled();
        QCOMPARE(screen->alert().Content, QStringLiteral("Debes escribir todos los nombres de las personas"));
        QCOMPARE(screen->currentSection(), QStringLiteral("ListAuthorizedPerson"));
        QCOMPARE(screen->listAuthorizedPersonAccess.size(), 1); // the guests read before it stay
        QCOMPARE(screen->listAuthorizedPersonAccess.at(0).NameAuthorized, QStringLiteral("Invitado 1"));
    }

    // ---- share texts and routes

    void shareTexts_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("addon");
        QTest::addColumn<QString>("text");
        const QString none;
        QTest::newRow("Personal")
            << "Personal" << none
            << "Lucía invita a su casa a Juan. Para tener acceso debes proporcionar el siguiente codigo: K7M2QX.";
        QTest::newRow("Servicio")
            << "Servicio" << none
            << "Lucía solicita tu servicio de Juan. Para tener acceso debes proporcionar el siguiente codigo: K7M2QX.";
        QTest::newRow("Entrega") << "Entrega" << none
                                 << "Lucía te da el código de acceso K7M2QX para tu entrega de Juan, recuerda que "
                                    "debes proporcionarlo en la entrada.";
        QTest::newRow("Fiesta") << "Fiesta" << none
                                << "Lucía te da el código de acceso K7M2QX para la reuinión Juan, recuerda que debes "
                                   "proporcionarlo en la entrada.";
        QTest::newRow("Permanente") << "Permanente" << none
                                    << "Lucía te da el código de acceso permanente K7M2QX Juan, recuerda que debes "
                                       "proporcionarlo en la entrada.";
        // Works have no sentence of their own, so the text is empty. The last row shows what
        // follows from that: the association's addition is joined with a space, and with nothing
        // before it the text begins with that space.
        QTest::newRow("Obra") << "Obra" << none << "";
        QTest::newRow("Personal with the association's addition")
            << "Personal"
            << "Residencial Las Palmas"
            << "Lucía invita a su casa a Juan. Para tener acceso debes proporcionar el siguiente codigo: K7M2QX. "
               "Residencial Las Palmas";
        QTest::newRow("Obra with the association's addition") << "Obra"
                                                              << "Residencial Las Palmas"
                                                              << " Residencial Las Palmas";
    }
    void shareTexts()
    {
        QFETCH(QString, type);
        QFETCH(QString, addon);
        QFETCH(QString, text);
        // The addition is the fourth field of Standing, so the three before it have to be written
        // out, here with their default values.
        logIn({ {}, QStringLiteral("Pay"), QStringLiteral("Disponible"), addon });
        auto screen = open();
        QCOMPARE(screen->ShareText(type, QStringLiteral("K7M2QX"), QStringLiteral("Juan")), text);
    }

    void aPlaceholderInADescriptionStaysAsTyped()
    {
        logIn();
        auto screen = open();
        // The description looks like a template's own markers and must come out as typed. Filling
        // in one marker after the other over the growing text would put the name or the code in
        // its place.
        QCOMPARE(screen->ShareText(QStringLiteral("Servicio"), QStringLiteral("K7M2QX"), QStringLiteral("{1} y {0}")),
            QStringLiteral("Lucía solicita tu servicio de {1} y {0}. Para tener acceso debes proporcionar el siguiente "
                           "codigo: K7M2QX."));
    }

    void theNewCodeSharesByBothRoutes()
    {
        logIn();
        server->replyTo("GetAccessCode", 200, newCodeAnswer(QStringLiteral("K7M2QX")));
        auto screen = open();
        fill(*screen, QStringLiteral("tglPersonal"));
        screen->GetAccessCodeHandled();
        WAIT_COMPARE(screen->currentCode, QStringLiteral("K7M2QX"));
        // Starts after the code has arrived, so the log check covers just the lines that sharing
        // writes.
        test::LogCapture log;
        screen->ShareCodeHandled();
        screen->ShareCodeWhatsappHandled();
        QCOMPARE(share->calls.size(), 2);
        QCOMPARE(share->calls.at(0).target, QStringLiteral("sheet"));
        QCOMPARE(share->calls.at(1).target, QStringLiteral("whatsapp"));
        const QString text
            = screen->ShareText(QStringLiteral("Personal"), QStringLiteral("K7M2QX"), QStringLiteral("Juan"));
        // Both routes get the same text and the very picture that the form shows, so what is sent
        // can't differ from what the resident sees.
        for (const auto& call : share->calls) {
            QCOMPARE(call.text, text);
            QCOMPARE(call.picture, screen->ui(QStringLiteral("imgQR")).picture());
        }
        // The log may show a code's first two characters only: K7M2QX becomes K7****. The next
        // line makes sure that the replacement changed something; otherwise the log checks would
        // pass with the full code in them.
        const QString logged = QString(text).replace(QStringLiteral("K7M2QX"), QStringLiteral("K7****"));
        QVERIFY(text != logged);
        QVERIFY(log.contains(QStringLiteral("Sharing started ") + logged));
        QVERIFY(log.contains(QStringLiteral("Sharing started: ") + logged));
        // Covers the whole log since the capture began, not just the two lines above, so the code
        // can't slip in through some other message.
        QCOMPARE(log.matching(QStringLiteral("K7M2QX")).size(), 0);

        // another kind chosen afterwards: the old code with the new kind's pattern
        screen->ui(QStringLiteral("tglPersonal")).setChecked(false);
        screen->ui(QStringLiteral("tglWorks")).setChecked(true);
        screen->SelectAccess();
        screen->ShareCodeHandled();
        // "Obra" has no share sentence, so the text is empty, but the picture of the existing code
        // still goes along.
        QCOMPARE(share->calls.last().text, QString(""));
        QVERIFY(!share->calls.last().picture.isNull());

        // Makes the share service report a failure. The reason it gives has to end up in the log.
        share->ok = false;
        share->error = QStringLiteral("sin aplicación");
        screen->ShareCodeWhatsappHandled();
        QVERIFY(log.contains(QStringLiteral("Failed to share: sin aplicación")));
    }

    void oniOSSharingGoesThroughTheSharePanel()
    {
        logIn();
        server->replyTo("GetAccessCode", 200, newCodeAnswer(QStringLiteral("K7M2QX")));
        auto screen = open();
        // Turns on the route through the share panel, so the test can follow it on whatever
        // platform it runs. It has to be set before ShareCodeHandled(), which chooses between the
        // panel and the share service.
        DemoAccess<AccessControlController>::shareThroughPanel(*screen, true);
        fill(*screen, QStringLiteral("tglPersonal"));
        screen->GetAccessCodeHandled();
        WAIT_COMPARE(screen->currentCode, QStringLiteral("K7M2QX"));
        screen->ShareCodeHandled();
        // At this point the panel is just shown. Sharing itself waits for ShareScreenShotCode(),
        // which sends the panel's text along with a picture.
        QVERIFY(share->calls.isEmpty());
        QCOMPARE(screen->currentSection(), QStringLiteral("ShareQR"));
        ViewState& panel = screen->panel(QStringLiteral("pnlShare"));
        const QString text
            = screen->ShareText(QStringLiteral("Personal"), QStringLiteral("K7M2QX"), QStringLiteral("Juan"));
        QCOMPARE(panel(QStringLiteral("ShareText")).text(), text);
        QVERIFY(panel(QStringLiteral("imgShare")).hasPicture());
        test::LogCapture log;
        screen->ShareScreenShotCode();
        QCOMPARE(share->calls.size(), 1);
        QCOMPARE(share->calls.at(0).target, QStringLiteral("whatsapp"));
        QCOMPARE(share->calls.at(0).text, text);
        // No capture double is installed in this test, and a picture still has to go out.
        QVERIFY(!share->calls.at(0).picture.isNull());
        QVERIFY(log.contains(QStringLiteral("Sharing started: ")));
        screen->Return();
        QCOMPARE(screen->currentSection(), QStringLiteral("User"));
    }

    void theSharePanelSendsAPictureOfTheScreen()
    {
        logIn();
        // Declared before the screen and therefore destroyed after it, so the screen never
        // outlives the capture it uses.
        CaptureDouble capture;
        auto screen = open();
        DemoAccess<AccessControlController>::shareThroughPanel(*screen, true);
        // Kind and code are set directly, without a request, because this test is about the
        // capture and not about how the code was made.
        screen->TypeAccess = QStringLiteral("Personal");
        screen->ShowNewCode(QStringLiteral("K7M2QX"), QStringLiteral("Juan"));
        screen->ShareCodeHandled();
        screen->ShareScreenShotCode();
        QVERIFY(share->calls.isEmpty()); // not before the frame is drawn
        // Delivers the green picture to the waiting callback. The call then carries that picture
        // and not the QR, which the pixel check tells apart.
        capture.frameDrawn(test::aPhoto(Qt::green));
        QCOMPARE(share->calls.size(), 1);
        QCOMPARE(share->calls.at(0).target, QStringLiteral("whatsapp"));
        QCOMPARE(share->calls.at(0).picture.pixelColor(0, 0), QColor(Qt::green));
        QCOMPARE(
            share->calls.at(0).text, screen->panel(QStringLiteral("pnlShare"))(QStringLiteral("ShareText")).text());

        screen->ShareScreenShotCode();
        // The callback still sits in the capture double after its screen is gone. Running it must
        // neither touch the destroyed controller nor share anything, so the count stays at 1.
        screen.reset(); // the screen closed before the capture: nothing is sent
        capture.frameDrawn(test::aPhoto(Qt::green));
        QCOMPARE(share->calls.size(), 1);
    }

    // ---- the code list

    void theCodeListFillsItsItems()
    {
        logIn();
        // One code of a passing kind and three permanent ones, whose status is on, off and a word
        // the screen doesn't know. Together they cover each state of the on/off button checked at
        // the end.
        const QList<VisitCodeVigilant> codes { aCode(1, QStringLiteral("AB12CD"), QStringLiteral("Servicio")),
            aCode(2, QStringLiteral("PERM01"), QStringLiteral("Permanente"), QStringLiteral("Active")),
            aCode(3, QStringLiteral("PERM02"), QStringLiteral("Permanente"), QStringLiteral("Disabled")),
            aCode(4, QStringLiteral("PERM03"), QStringLiteral("Permanente"), QStringLiteral("Otro")) };
        server->replyTo("GetCodesUser", 200, codesAnswer(codes));
        auto screen = open();
        screen->MyCodes();
        QCOMPARE(screen->currentSection(), QStringLiteral("MyCodes"));
        QVERIFY(screen->loader().shown());
        WAIT_COMPARE(screen->codes().count(), 4);
        const auto& r = server->requests().at(0);
        QCOMPARE(fieldNames(r), (QStringList { "idUser", "PropertyId" }));
        QCOMPARE(r.field(QStringLiteral("PropertyId")), QStringLiteral("5"));
        QCOMPARE(DemoAccess<AccessControlController>::codes(*screen).size(), 4);
        for (int row = 0; row < 4; ++row) {
            ViewState& item = screen->codes().item(row);
            // The expected labels come from the same function that describes the list's items, so
            // a change of wording there doesn't break this test; what is checked is that each
            // label reaches its widget.
            for (const ItemText& label : codeListItemTexts(CodeList::ResidentCodes, codes.at(row)))
                QCOMPARE(item(label.widget).text(), label.text);
        }
        // The on/off button belongs to permanent codes alone. Its color follows the status, and an
        // unknown status leaves it without one, which an invalid QColor() stands for.
        QVERIFY(!screen->codes().item(0)(QStringLiteral("btnActive")).shown());
        QVERIFY(screen->codes().item(1)(QStringLiteral("btnActive")).shown());
        QCOMPARE(screen->codes().item(1)(QStringLiteral("btnActive")).color(), screen->colorActive);
        QCOMPARE(screen->codes().item(2)(QStringLiteral("btnActive")).color(), screen->colorDiabled);
        QCOMPARE(screen->codes().item(3)(QStringLiteral("btnActive")).color(), QColor());
    }

    void anEmptyCodeListShowsOneItem()
    {
        logIn();
        server->replyTo("GetCodesUser", 200, codesAnswer({}));
        auto screen = open();
        screen->MyCodes();
        // An empty answer still gives one row, which carries the message. A count of 1 therefore
        // doesn't prove that there is a code, so the title is checked as well.
        WAIT_COMPARE(screen->codes().count(), 1);
        QCOMPARE(screen->codes().item(0)(QStringLiteral("Title")).text(), QStringLiteral("No hay códigos disponibles"));
        screen->ui(QStringLiteral("txtSearchCode")).setText(QStringLiteral("AB"));
        // Searching an empty list must not remove that row or add a second one.
        screen->SearchCodeUser();
        QCOMPARE(screen->codes().count(), 1);
        QCOMPARE(screen->codes().item(0)(QStringLiteral("Title")).text(), QStringLiteral("No hay códigos disponibles"));
    }

    void theSearchFiltersTheCodes_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("empty shows all") << "" << QStringList { "AB12CD", "XY34ZW", "PERM01" };
        // A search starts at two characters: a single "x" would match XY34ZW and drop the others,
        // but all three stay.
        QTest::newRow("one character keeps the list") << "x" << QStringList { "AB12CD", "XY34ZW", "PERM01" };
        QTest::newRow("by code, any case") << "xy3" << QStringList { "XY34ZW" };
        // The descriptions come from aCode() and read "Visita 1" to "Visita 3", so "visita 3"
        // finds the third code by its description and in spite of the small letter.
        QTest::newRow("by description") << "visita 3" << QStringList { "PERM01" };
        QTest::newRow("nothing matches") << "zzz" << QStringList {};
    }
    void theSearchFiltersTheCodes()
    {
        QFETCH(QString, input);
        QFETCH(QStringList, codes);
        logIn();
        server->replyTo("GetCodesUser", 200,
            codesAnswer({ aCode(1, QStringLiteral("AB12CD"), QStringLiteral("Personal")),
                aCode(2, QStringLiteral("XY34ZW"), QStringLiteral("Entrega")),
                aCode(3, QStringLiteral("PERM01"), QStringLiteral("Permanente")) }));
        auto screen = open();
        screen->MyCodes();
        WAIT_COMPARE(screen->codes().count(), 3);
        screen->ui(QStringLiteral("txtSearchCode")).setText(input);
        screen->SearchCodeUser();
        QStringList shown;
        for (int row = 0; row < screen->codes().count(); ++row)
            shown.append(screen->codes().item(row)(QStringLiteral("Code")).text());
        // Without a match the list still shows one row, the empty item, whose code is blank. That
        // is why a list with one empty string is expected and not an empty list.
        if (codes.isEmpty())
            QCOMPARE(shown, QStringList { QString() }); // the empty item
        else
            QCOMPARE(shown, codes);
    }

    void aListedCodeIsShared()
    {
        logIn();
        server->replyTo(
            "GetCodesUser", 200, codesAnswer({ aCode(1, QStringLiteral("AB12CD"), QStringLiteral("Entrega")) }));
        auto screen = open();
        screen->MyCodes();
        WAIT_COMPARE(screen->codes().count(), 1);
        screen->CodeButton(0, QStringLiteral("btnShare"));
        screen->CodeButton(0, QStringLiteral("btnWhatsapp"));
        QCOMPARE(share->calls.size(), 2);
        QCOMPARE(share->calls.at(0).target, QStringLiteral("sheet"));
        QCOMPARE(share->calls.at(1).target, QStringLiteral("whatsapp"));
        // The text is built from the listed code's own kind and description, not from what the
        // form holds, which in this test has never been filled.
        QCOMPARE(share->calls.at(0).text,
            screen->ShareText(QStringLiteral("Entrega"), QStringLiteral("AB12CD"), QStringLiteral("Visita 1")));
        QVERIFY(!share->calls.at(0).picture.isNull());
        // The shared code is kept in fields of its own, apart from currentCode, so sharing from
        // the list leaves the new code and its picture on the form as they were.
        QCOMPARE(screen->codeShare, QStringLiteral("AB12CD"));
        QCOMPARE(screen->typeCodeShare, QStringLiteral("Entrega"));
        QCOMPARE(screen->descriptionShare, QStringLiteral("Visita 1"));
        QVERIFY(!screen->ui(QStringLiteral("imgQR")).hasPicture()); // the new code's picture is not touched

        DemoAccess<AccessControlController>::shareThroughPanel(
            *screen, true); // the share panel, whose back action returns to the list
        screen->CodeButton(0, QStringLiteral("btnShare"));
        QCOMPARE(screen->typeEncodeQR, 2);
        QCOMPARE(screen->currentSection(), QStringLiteral("ShareQR"));
        screen->Return();
        // typeEncodeQR records that the panel was opened from the list, so Return() leads back
        // there; for a new code the same panel returns to the form.
        QCOMPARE(screen->currentSection(), QStringLiteral("MyCodes"));
    }

    void deletingAndSwitchingReloadTheList_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("endpoint");
        QTest::addColumn<QString>("done");
        QTest::newRow("delete") << "btnDelete" << QByteArray("DeleteCodeUser") << "Se ha eliminado el código";
        QTest::newRow("on/off") << "btnActive" << QByteArray("ActiveCodeUser")
                                << "Se ha cambiado el estatus del código";
    }
    // Both buttons follow the same course: request, alert, then a new request for the list. The
    // code has to be permanent, since btnActive does nothing for other kinds.
    void deletingAndSwitchingReloadTheList()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, endpoint);
        QFETCH(QString, done);
        logIn();
        server->replyTo("GetCodesUser", 200,
            codesAnswer(
                { aCode(9, QStringLiteral("PERM01"), QStringLiteral("Permanente"), QStringLiteral("Active")) }));
        server->replyTo(endpoint, 200, envelope(QStringLiteral("Success")));
        auto screen = open();
        screen->MyCodes();
        WAIT_COMPARE(screen->codes().count(), 1);
        // Replaced after the first load and before the button, so the second load brings a
        // different status. The color change at the end then proves that the rows come from the
        // new answer.
        server->replyTo("GetCodesUser", 200,
            codesAnswer(
                { aCode(9, QStringLiteral("PERM01"), QStringLiteral("Permanente"), QStringLiteral("Disabled")) }));
        screen->CodeButton(0, button);
        WAIT_COMPARE(server->requestCount("GetCodesUser"), 2);
        const auto* r = server->lastRequestTo(endpoint);
        QVERIFY(r);
        QCOMPARE(fieldNames(*r), (QStringList { "idUser", "CodeId" }));
        QCOMPARE(r->field(QStringLiteral("CodeId")), QStringLiteral("9"));
        // The alert has to outlast the reload that follows it, so it is checked after the second
        // list request has arrived.
        QCOMPARE(screen->alert().Title, QStringLiteral("Mis códigos"));
        QCOMPARE(screen->alert().Content, done);
        QCOMPARE(screen->alert().Type, 0);
        WAIT_COMPARE(screen->codes().item(0)(QStringLiteral("btnActive")).color(), screen->colorDiabled);
    }

    void aRefusedDeleteKeepsTheList()
    {
        logIn();
        server->replyTo(
            "GetCodesUser", 200, codesAnswer({ aCode(9, QStringLiteral("AB12CD"), QStringLiteral("Servicio")) }));
        // Any status but "Success" would do to refuse; the server's text becomes the alert's
        // content with type 1.
        server->replyTo("DeleteCodeUser", 200, envelope(QStringLiteral("Warnning"), QStringLiteral("Código en uso")));
        auto screen = open();
        screen->MyCodes();
        WAIT_COMPARE(screen->codes().count(), 1);
        // The listed code is of a service kind, so its on/off button must send nothing, which the
        // last line checks after the delete request has had its answer.
        screen->CodeButton(0, QStringLiteral("btnActive")); // not a permanent code: no request
        screen->DeleteCodeHandled(9);
        WAIT_VERIFY(screen->alert().shown());
        QCOMPARE(screen->alert().Content, QStringLiteral("Código en uso"));
        QCOMPARE(screen->alert().Type, 1);
        // Still the one request from MyCodes(): a refused delete changes nothing on the server, so
        // the list isn't loaded again.
        QCOMPARE(server->requestCount("GetCodesUser"), 1);
        QCOMPARE(server->requestCount("ActiveCodeUser"), 0);
    }

    void theCodeListsTransportFailureShowsTheNetworkDialog()
    {
        logIn();
        server->replyTo("GetCodesUser", 503, QByteArray());
        auto screen = open();
        screen->MyCodes();
        WAIT_COMPARE(dialog->shown.size(), 1);
        QCOMPARE(dialog->shown.at(0).title, QStringLiteral("Error de red"));
        // The body is empty, so nothing stands between "Response: " and " error: ", and the two
        // spaces meet. The list stays without rows, not even the one for an empty list, since
        // nobody knows whether there are codes.
        QVERIFY(dialog->shown.at(0).text.startsWith(kUnreachable + QStringLiteral("Response:  error: ")));
        QCOMPARE(screen->codes().count(), 0);
    }

    // ---- home availability

    void theToggleSetOnOpeningSendsNothing()
    {
        logIn({ {}, QStringLiteral("Pay"), QStringLiteral("Disponible") });
        server->replyTo("UpdateStatusPropertyVisit", 200, envelope(QStringLiteral("Success")));
        auto screen = open();
        QVERIFY(screen->enableUpdateStatus);
        // Opening sets the toggle from the stored status, and that must not be sent back as if the
        // resident had changed it. The flag checked above is on by now, so changes from here on do
        // count.
        QVERIFY(!server->waitForRequests(1, 200));
        screen->ui(QStringLiteral("tglStatusVisit")).setChecked(false);
        // In the test the toggle's state and its handler are separate, so the change is made first
        // and the handler called by hand.
        screen->UpdateStatusVisit();
        QVERIFY(server->waitForRequests(1));
        const auto& r = server->requests().at(0);
        QCOMPARE(r.endpoint(), QByteArray("UpdateStatusPropertyVisit"));
        QCOMPARE(fieldNames(r), (QStringList { "idUser", "PropertyId", "Status" }));
        QCOMPARE(r.field(QStringLiteral("Status")), QStringLiteral("No Disponible"));
        WAIT_VERIFY(screen->alert().shown());
        QCOMPARE(screen->alert().Title, QStringLiteral("Estatus de propiedad"));
        QCOMPARE(screen->alert().Content, QStringLiteral("Se ha actualizado el status de tu propiedad"));
        QCOMPARE(screen->alert().Type, 0);
        // The stored property is updated once the server has agreed, so other parts that read
        // CurrentProperty see the new state without loading it again.
        QCOMPARE(AppDataConfig::Instance()->CurrentProperty->StatusVisit, QStringLiteral("No Disponible"));
    }

    void aRefusedAvailabilityKeepsTheStoredState()
    {
        logIn({ {}, QStringLiteral("Pay"), QStringLiteral("No Disponible") });
        server->replyTo(
            "UpdateStatusPropertyVisit", 200, envelope(QStringLiteral("Error"), QStringLiteral("No permitido")));
        auto screen = open();
        QVERIFY(!screen->ui(QStringLiteral("tglStatusVisit")).checked());
        screen->ui(QStringLiteral("tglStatusVisit")).setChecked(true);
        screen->UpdateStatusVisit();
        WAIT_VERIFY(screen->alert().shown());
        QCOMPARE(server->requests().at(0).field(QStringLiteral("Status")), QStringLiteral("Disponible"));
        QCOMPARE(screen->alert().Title, QStringLiteral("Estatus de propiedad"));
        QCOMPARE(screen->alert().Content, QStringLiteral("No permitido"));
        // After a refusal the toggle stays where the resident put it, while the stored property
        // keeps "No Disponible". The two differ on purpose here: only an accepted change may reach
        // the stored state.
        QVERIFY(screen->ui(QStringLiteral("tglStatusVisit")).checked());
        QCOMPARE(AppDataConfig::Instance()->CurrentProperty->StatusVisit, QStringLiteral("No Disponible"));
    }

    // ---- delivery notices

    void theDeliveryKind_data()
    {
        QTest::addColumn<QStringList>("on");
        QTest::addColumn<QString>("kind");
        QTest::newRow("food") << QStringList { "tglFood" } << "Comida y bebida";
        QTest::newRow("parcel") << QStringList { "tglParcel" } << "Paqueteria";
        QTest::newRow("other") << QStringList { "tglOther" } << "Otros";
        // tglOther is switched on first and tglParcel still wins, so the kinds are looked at in a
        // fixed order, as with the access toggles.
        QTest::newRow("first on wins") << QStringList { "tglOther", "tglParcel" } << "Paqueteria";
        QTest::newRow("none keeps it") << QStringList {} << "Otros";
    }
    void theDeliveryKind()
    {
        QFETCH(QStringList, on);
        QFETCH(QString, kind);
        logIn();
        auto screen = open();
        // Given beforehand so the row without toggles has something to keep; SelectAdvice() leaves
        // the kind alone when none is on.
        screen->currentAdviceDelivery = QStringLiteral("Otros");
        for (const QString& toggle : on)
            screen->ui(toggle).setChecked(true);
        screen->SelectAdvice();
        QCOMPARE(screen->currentAdviceDelivery, kind);
    }

    void aDeliveryNoticeIsSentOnce()
    {
        logIn();
        server->replyTo("SaveAdviceDelivery", 200, envelope(QStringLiteral("Success")));
        auto screen = open();
        // Nothing has been chosen yet, so this first press ends in the alert and sends no request;
        // the count of 1 at the end depends on that.
        screen->SaveAdviceDeliveryHandled();
        QCOMPARE(screen->alert().Title, QStringLiteral("Aviso de entrega"));
        QCOMPARE(screen->alert().Content, QStringLiteral("Debes seleccionar que tipo de entrega estas esperando"));
        QCOMPARE(screen->alert().Type, 1);
        screen->ui(QStringLiteral("tglParcel")).setChecked(true);
        screen->SelectAdvice();
        screen->SaveAdviceDeliveryHandled();
        QVERIFY(server->waitForRequests(1));
        const auto& r = server->requests().at(0);
        QCOMPARE(fieldNames(r), (QStringList { "idUser", "PropertyId", "Type", "Description" }));
        // Type is the fixed word "Entrega" for each notice, and the chosen kind travels as the
        // description.
        QCOMPARE(r.field(QStringLiteral("Type")), QStringLiteral("Entrega"));
        QCOMPARE(r.field(QStringLiteral("Description")), QStringLiteral("Paqueteria"));
        WAIT_COMPARE(screen->alert().Content, QStringLiteral("Se ha registrado tu aviso de entrega"));
        QCOMPARE(screen->alert().Type, 0);
        // A sent notice clears the kind but leaves the toggle on. The next press is therefore
        // refused until SelectAdvice() runs again, which keeps a double tap from announcing the
        // same delivery twice.
        QVERIFY(screen->currentAdviceDelivery.isEmpty());
        QVERIFY(screen->ui(QStringLiteral("tglParcel")).checked());
        screen->SaveAdviceDeliveryHandled();
        QCOMPARE(screen->alert().Content, QStringLiteral("Debes seleccionar que tipo de entrega estas esperando"));
        QCOMPARE(server->requests().size(), 1);
    }
};

// Supplies main() with an application object and runs the slots. The class with Q_OBJECT is
// defined in this source file and not in a header, so the generated .moc has to be included after
// it for the slots to be found.
QTEST_MAIN(TestAccessControl)
#include "tst_access_control.moc"
