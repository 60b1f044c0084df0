// The guard station: the typed code, the server's answers and refusals, the validated-code
// panel with its guest list, a resident's profile code, the recording of the entry, the
// keyboard scanner and its reset.

#include "../qr/QrPictures.h"
#include "LoopbackServer.h"
#include "RecordingSceneHost.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "platform/FileCameraFeed.h"
#include "platform/PhotoPicker.h"
#include "security/AccessControlController.h"
#include "security/ScannerController.h"
#include "security/records/CodeDisplay.h"
#include "state/AppDataConfig.h"
#include "time/Clock.h"
#include "tours/AccessControlDemo.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace velmora;
using test::envelope;

namespace {

// The manual clock starts at this moment in init(). Time then moves only when a test calls
// Clock::advance(), so the scanner's block can be measured to the millisecond without waiting.
const QDateTime kNow(QDate(2026, 12, 23), QTime(15, 0), Qt::LocalTime);

// Builds a code with a resident and a property, which the screen joins into texts such as
// "Personal en Av. Robles #14" and "Lucía Hernández". Changing a value here changes the expected
// texts in many tests. Guest list, StatusVigilant, photos and extra validations are left
// untouched; a test that needs them sets them on the returned copy.
VisitCodeVigilant aCode(int id, const QString& code, const QString& type)
{
    VisitCodeVigilant c;
    c.Id = id;
    c.Code = code;
    c.Type = type;
    c.Description = QStringLiteral("Comida familiar");
    ProfileUserNeighbor resident;
    resident.Name = QStringLiteral("Lucía");
    resident.LastName = QStringLiteral("Hernández");
    c.UserNeighbor = resident;
    NeighborProperty home;
    home.Street = QStringLiteral("Av. Robles");
    home.NumExt = 14;
    c.Property = home;
    return c;
}

// An empty status is allowed and gives a row like that of a "Standby" guest;
// guestRowsOfAPartyCode() covers both.
AuthorizedPersonAccess aGuest(int id, const QString& name, const QString& status)
{
    AuthorizedPersonAccess g;
    g.Id = id;
    g.NameAuthorized = name;
    g.Status = status;
    return g;
}

// The code travels as JSON text inside a string field, so it is serialised twice: once by toJson()
// and once as part of the envelope. The message "Code" marks a visit code; a resident's profile
// comes with "IsNeighbor" and a "Neighbor" field instead.
QByteArray codeAnswer(const VisitCodeVigilant& code)
{
    return envelope(QStringLiteral("Success"), QStringLiteral("Code"),
        { { QStringLiteral("Code"), QString::fromUtf8(json::toJson(code)) } });
}

// Shared by three endpoints whose answers have the same shape: GetHistoryVigilantCodes,
// GetVigilantCode and GetAdvicesAccess. With no codes, the "Codes" field is still there and holds
// an empty list, which is the case that leads to the single "No hay ... disponibles" item.
QByteArray historyAnswer(const QList<VisitCodeVigilant>& codes)
{
    const JsonList<VisitCodeVigilant> list(codes);
    return envelope(
        QStringLiteral("Success"), {}, { { QStringLiteral("Codes"), QString::fromUtf8(json::toJson(list)) } });
}

// The property id is 100 + id, so a request that mixed up the two ids would be noticed: resident 4
// must go out as idUser 4 with idProperty 104. The house number equals the id, which gives
// resident 8 the address "Calle Pino #8".
VisitCodeVigilant aResident(
    int id, const QString& name, const QString& statusVisit, const QString& financial, bool owner)
{
    VisitCodeVigilant entry;
    ProfileUserNeighbor resident;
    resident.Id = id;
    resident.Name = name;
    resident.LastName = QStringLiteral("Soto");
    entry.UserNeighbor = resident;
    NeighborProperty home;
    home.Id = 100 + id;
    home.Street = QStringLiteral("Calle Pino");
    home.NumExt = id;
    home.StatusVisit = statusVisit;
    home.FinancialStatus = financial;
    home.IsOwner = owner;
    entry.Property = home;
    return entry;
}

// Same nesting as historyAnswer(), but the residents' list is read from the key "listUsers".
QByteArray usersAnswer(const QList<VisitCodeVigilant>& users)
{
    const JsonList<VisitCodeVigilant> list(users);
    return envelope(
        QStringLiteral("Success"), {}, { { QStringLiteral("listUsers"), QString::fromUtf8(json::toJson(list)) } });
}

} // namespace

// Each test drives a real AccessControlController against a local HTTP server and checks both
// sides: the widgets it changes and the requests it sends. A test scripts the answer with
// replyTo() before the action that asks for it. What the screen does on its own is checked
// straight after the call; what depends on an answer is checked after a WAIT_ macro or
// waitForRequests().
class TestGuardStation : public QObject {
    Q_OBJECT

    std::unique_ptr<test::LoopbackServer> server;
    // Stands in for the scene around the screen and holds a plain pointer to the controller. The
    // screen is a local of each test, so it is gone before cleanup() resets the host.
    std::unique_ptr<test::RecordingSceneHost> host;

    // Hands the screen to the caller, who owns it; the host only gets a pointer. The host has to
    // know the controller before Start() runs. init() must have set the server's address and the
    // guard's session by then.
    std::unique_ptr<AccessControlController> open()
    {
        auto screen = std::make_unique<AccessControlController>();
        host->controller = screen.get();
        screen->Start();
        return screen;
    }

    // CodeEnteredHandled() takes no argument and works on what the input holds, so the text has to
    // be set first. The handler sends a text of exactly six characters and leaves others alone.
    void type(AccessControlController& s, const QString& text)
    {
        s.ui(QStringLiteral("txtCodeValidate")).setText(text);
        s.CodeEnteredHandled();
    }

    // Types the code and waits for the validated-code panel.
    void validate(AccessControlController& s, const VisitCodeVigilant& code)
    {
        // A new reply for the endpoint takes the place of the one scripted before, so a test can
        // validate several codes in turn. The code must have six characters, otherwise type()
        // sends nothing and the wait below runs out.
        server->replyTo("ValidateAccessCode", 200, codeAnswer(code));
        type(s, code.Code);
        // This wait cannot tell a newly opened panel from one still open for the previous code.
        // Tests that validate twice therefore close the panel, or wait for it to hide, before the
        // second call.
        WAIT_VERIFY(s.ui(QStringLiteral("pnlValidCode")).shown());
    }

private slots:
    // Runs before every test row. The server has to exist before UrlServer is set, because its
    // address comes from baseUrl(). The state left here is what later requests report: idUser 9
    // and PropertyId 3 are expected without any test setting them.
    void init()
    {
        test::freshRun();
        Clock::useManualTime(kNow);
        server = std::make_unique<test::LoopbackServer>();
        host = std::make_unique<test::RecordingSceneHost>(QStringLiteral("AccessControl"));
        AppDataConfig::Instance()->UrlServer = server->baseUrl();
        test::logInAsGuard();
    }
    // Qt Test calls this after a failed test too, so the next test does not inherit the manual
    // clock. The host goes before the server, the reverse of their creation.
    void cleanup()
    {
        host.reset();
        server.reset();
        Clock::useSystemTime();
    }

    // ---- the typed code

    void theSixthCharacterSendsTheCode_data()
    {
        // The rows sit on both sides of the limit: five and seven characters must not be sent, so
        // the rule is "exactly six", not "at least six".
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("sent");
        QTest::newRow("five") << "AB12C" << false;
        QTest::newRow("six") << "AB12CD" << true;
        QTest::newRow("seven") << "AB12CDE" << false;
    }
    void theSixthCharacterSendsTheCode()
    {
        QFETCH(QString, typed);
        QFETCH(bool, sent);
        // "Otro" is a warning the screen has no text for, so the answer opens neither a panel nor
        // an alert. The type is spelled "Warnning" throughout; the screen's reaction depends on
        // that exact string.
        server->replyTo("ValidateAccessCode", 200, envelope(QStringLiteral("Warnning"), QStringLiteral("Otro")));
        auto screen = open();
        type(*screen, typed);
        if (!sent) {
            // A text of another length stays in the input so that the guard can go on typing or
            // delete a character, and no loader appears.
            QCOMPARE(screen->ui(QStringLiteral("txtCodeValidate")).text(), typed);
            QVERIFY(!screen->loader().shown());
            // Gives a request that was started by mistake the chance to reach the server; without
            // it, a count of zero would prove little.
            QCoreApplication::processEvents();
            QCOMPARE(server->requestCount("ValidateAccessCode"), 0);
            return;
        }
        // Emptying the input and showing the loader happen when the code is sent, not when the
        // answer comes. Both are checked before waitForRequests(), as the answer could hide the
        // loader again.
        QVERIFY(screen->ui(QStringLiteral("txtCodeValidate")).text().isEmpty());
        QVERIFY(screen->loader().shown());
        QVERIFY(server->waitForRequests(1));
        const auto& request = server->requests().at(0);
        QCOMPARE(request.endpoint(), QByteArray("ValidateAccessCode"));
        QCOMPARE(request.field(QStringLiteral("idUser")), QStringLiteral("9"));
        QCOMPARE(request.field(QStringLiteral("PropertyId")), QStringLiteral("3"));
        QCOMPARE(request.field(QStringLiteral("AccessCode")), typed);
        // "Disabled" marks a typed code; a code from the keyboard scanner goes out with "Enabled".
        QCOMPARE(request.field(QStringLiteral("Scanner")), QStringLiteral("Disabled"));
        WAIT_VERIFY(!screen->loader().shown());
    }

    // Only NoValid opens the invalid-code panel; the other known warnings have an alert text, and
    // an unknown one shows neither. The last row pairs the type "Error" with the message "Expired"
    // to show that the message is translated only for a "Warnning".
    void refusalsOfAValidation_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("alert"); // empty: no alert
        QTest::addColumn<bool>("invalidPanel");
        QTest::newRow("NoValid") << "Warnning"
                                 << "NoValid"
                                 << "" << true;
        QTest::newRow("AlreadyValidated") << "Warnning"
                                          << "AlreadyValidated"
                                          << "El código ya fue validado anteriormente" << false;
        QTest::newRow("Expired") << "Warnning"
                                 << "Expired"
                                 << "El código ya expiró" << false;
        QTest::newRow("NotAvalibleCodes") << "Warnning"
                                          << "NotAvalibleCodes"
                                          << "Ya se han utilizado todos los códigos para este acceso" << false;
        QTest::newRow("Disabled") << "Warnning"
                                  << "Disabled"
                                  << "El código de acceso esta deshabilitado" << false;
        QTest::newRow("Unavailable") << "Warnning"
                                     << "Unavailable"
                                     << "En estos momentos la propiedad no esta disponible para visitas" << false;
        QTest::newRow("other warning") << "Warnning"
                                       << "Algo"
                                       << "" << false;
        QTest::newRow("an error") << "Error"
                                  << "Expired"
                                  << "" << false;
    }
    void refusalsOfAValidation()
    {
        QFETCH(QString, type);
        QFETCH(QString, message);
        QFETCH(QString, alert);
        QFETCH(bool, invalidPanel);
        auto screen = open();
        // Opening the panel with a good code first puts the screen in the state where a refusal
        // has something to undo: the panel is up and the station's buttons are hidden.
        validate(*screen, aCode(1, QStringLiteral("AAAAAA"), QStringLiteral("Personal")));
        QVERIFY(!screen->ui(QStringLiteral("btnScan")).shown());
        const bool panelBefore = screen->ui(QStringLiteral("pnlValidCode")).shown();
        server->replyTo("ValidateAccessCode", 200, envelope(type, message));
        screen->ui(QStringLiteral("txtCodeValidate")).setText(QStringLiteral("BBBBBB"));
        screen->ValidateAccessCode(QStringLiteral("BBBBBB")); // as the camera does: the panel stays until the answer
        // The scan button was hidden while the panel was open, as checked above, so its return is
        // the sign that the refusal has been handled.
        WAIT_VERIFY(screen->ui(QStringLiteral("btnScan")).shown());
        for (const char* button : { "btnWithoutCode", "btnHistory", "btnAdvices" })
            QVERIFY(screen->ui(QString::fromLatin1(button)).shown());
        // A warning closes the open panel, since the new code was refused. An error says nothing
        // about the code, so the panel stays as it was.
        if (type == QLatin1String("Warnning"))
            QVERIFY(!screen->ui(QStringLiteral("pnlValidCode")).shown());
        else
            QCOMPARE(screen->ui(QStringLiteral("pnlValidCode")).shown(), panelBefore);
        QCOMPARE(screen->ui(QStringLiteral("pnlInvalidCode")).shown(), invalidPanel);
        QCOMPARE(screen->alert().shown(), !alert.isEmpty());
        if (!alert.isEmpty()) {
            QCOMPARE(screen->alert().Title, QStringLiteral("Código de acceso"));
            QCOMPARE(screen->alert().Content, alert);
            // Type 1 goes with refusals and missing input, Type 0 with a successful operation; the
            // tests below rely on the same two values.
            QCOMPARE(screen->alert().Type, 1);
        }
    }

    // The second code must also be answered without a panel, hence "Otro". The checks follow
    // type() with no wait in between, so the old panel has to disappear when the code is sent, not
    // when its answer arrives.
    void theNextTypedCodeHidesTheInvalidPanel()
    {
        server->replyTo("ValidateAccessCode", 200, envelope(QStringLiteral("Warnning"), QStringLiteral("NoValid")));
        auto screen = open();
        type(*screen, QStringLiteral("ZZZZZZ"));
        WAIT_VERIFY(screen->ui(QStringLiteral("pnlInvalidCode")).shown());
        server->replyTo("ValidateAccessCode", 200, envelope(QStringLiteral("Warnning"), QStringLiteral("Otro")));
        type(*screen, QStringLiteral("YYYYYY"));
        QVERIFY(!screen->ui(QStringLiteral("pnlInvalidCode")).shown());
        QVERIFY(!screen->alert().shown());
    }

    // "Success" with the message "Code" but no "Code" field must be treated as nothing to show.
    // The loader still goes away and the scan button stays usable, so the guard can try another
    // code.
    void aSuccessWithoutDataShowsNothing()
    {
        server->replyTo("ValidateAccessCode", 200, envelope(QStringLiteral("Success"), QStringLiteral("Code")));
        auto screen = open();
        type(*screen, QStringLiteral("AB12CD"));
        WAIT_VERIFY(!screen->loader().shown());
        QVERIFY(!screen->ui(QStringLiteral("pnlValidCode")).shown());
        QVERIFY(screen->ui(QStringLiteral("btnScan")).shown());
    }

    // ---- the validated-code panel

    void placeholdersInTheServersTextsStayText()
    {
        // A street name may contain "%1". With chained QString::arg() calls on a template like "%1
        // en %2 #%3", the street put in by the second call would bring a new "%1", and the third
        // call would replace that one first: "Calle 5014 #%3" instead of "Calle 50%1 #14".
        auto screen = open();
        VisitCodeVigilant code = aCode(4, QStringLiteral("AB12CD"), QStringLiteral("Personal"));
        code.Property->Street = QStringLiteral("Calle 50%1");
        validate(*screen, code);
        QCOMPARE(screen->panel(QStringLiteral("pnlValidCode"))(QStringLiteral("VisitType")).text(),
            QStringLiteral("Personal en Calle 50%1 #14"));
    }

    void aValidatedCodeFillsThePanel()
    {
        auto screen = open();
        VisitCodeVigilant code = aCode(4, QStringLiteral("AB12CD"), QStringLiteral("Personal"));
        // Six validations make the tracking text long enough to be shortened. 20 + i % 3 gives the
        // days 20, 21, 22, 20, 21, 22, so there are repeated days as well as different ones.
        for (int i = 0; i < 6; ++i) {
            VisitCodeExtra extra;
            extra.Description = QStringLiteral("Validado por caseta norte");
            extra.ViglantDate = QDateTime(QDate(2026, 12, 20 + i % 3), QTime(9, 15));
            code.ExtraValidations.append(extra);
        }
        // The expected text is computed from the local code, while the screen computes its own
        // from the code it received. They agree only if the extra validations survive the trip
        // through JSON.
        const QString tracking = codeTrackingText(code);
        // Guards the test itself: with a shorter text, the check for the shortened form below
        // would no longer test the cut.
        QVERIFY(tracking.size() > 100);
        validate(*screen, code);
        ViewState& shown = screen->panel(QStringLiteral("pnlValidCode"));
        QCOMPARE(shown(QStringLiteral("VisitType")).text(), QStringLiteral("Personal en Av. Robles #14"));
        QCOMPARE(shown(QStringLiteral("UserName")).text(), QStringLiteral("Lucía Hernández"));
        QCOMPARE(shown(QStringLiteral("Description")).text(), QStringLiteral("Comida familiar"));
        QCOMPARE(shown(QStringLiteral("Code")).text(), QStringLiteral("AB12CD"));
        // The panel shows the first 95 characters plus three dots, 98 in all. The whole text goes
        // to TrackingMoreInfo, with one entry per line.
        QCOMPARE(shown(QStringLiteral("Tracking")).text(), tracking.left(95) + QStringLiteral("..."));
        QString lines = tracking;
        // codeTrackingText() separates the entries with '|'; the detailed view turns each
        // separator into a line break.
        lines.replace(QLatin1Char('|'), QLatin1Char('\n'));
        QCOMPARE(shown(QStringLiteral("TrackingMoreInfo")).text(), lines);
        // The line about the permanent person is made invisible through its alpha, so shown()
        // would be the wrong thing to check here.
        QCOMPARE(shown(QStringLiteral("PermanentInfo")).alpha(), 0.0);
        QVERIFY(!shown(QStringLiteral("btnAuthorizedPerson")).shown());
        QVERIFY(shown(QStringLiteral("Imglate")).shown());
        QVERIFY(shown(QStringLiteral("ImgId")).shown());
        QCOMPARE(screen->currentCodeVigilant.Id, 4);
        // While a code is being dealt with, the station's other actions are out of reach; they
        // return on a refusal, on closing or after recording.
        for (const char* button : { "btnWithoutCode", "btnScan", "btnHistory", "btnAdvices" })
            QVERIFY(!screen->ui(QString::fromLatin1(button)).shown());
    }

    // Without extra validations the text is short, so it must appear unchanged, with no dots
    // added.
    void aShortTrackingIsShownWhole()
    {
        auto screen = open();
        validate(*screen, aCode(4, QStringLiteral("AB12CD"), QStringLiteral("Personal")));
        const QString tracking = codeTrackingText(aCode(4, QStringLiteral("AB12CD"), QStringLiteral("Personal")));
        QCOMPARE(screen->panel(QStringLiteral("pnlValidCode"))(QStringLiteral("Tracking")).text(), tracking);
    }

    void aPermanentCodeShowsItsPersonAndPhotos()
    {
        auto screen = open();
        VisitCodeVigilant code = aCode(6, QStringLiteral("PERM01"), QStringLiteral("Permanente"));
        code.Subtype = QStringLiteral("Servicio");
        code.AuthorizePerson = QStringLiteral("Rosa Díaz");
        // The pictures are addressed on the loopback server so that their loading shows up in its
        // request list. Nothing is scripted for them: the test is about which pictures are asked
        // for, not what they look like.
        code.ImageAccess = server->baseUrl() + QStringLiteral("perm-one.png");
        code.ImageAccess3 = server->baseUrl() + QStringLiteral("perm-three.png");
        validate(*screen, code);
        ViewState& shown = screen->panel(QStringLiteral("pnlValidCode"));
        QCOMPARE(shown(QStringLiteral("PermanentInfo")).text(), QStringLiteral("Servicio Rosa Díaz"));
        QCOMPARE(shown(QStringLiteral("PermanentInfo")).alpha(), 1.0);
        // For a permanent code these two are hidden, while a personal code shows them, as the
        // second half of the test checks.
        QVERIFY(!shown(QStringLiteral("Imglate")).shown());
        QVERIFY(!shown(QStringLiteral("ImgId")).shown());
        WAIT_COMPARE(server->requestCount("perm-one.png") + server->requestCount("perm-three.png"), 2);
        // One validation plus two pictures makes three requests, so nothing is loaded for a
        // picture address left empty.
        QCOMPARE(server->requests().size(), 3);

        // The same panel object is reused for the next code, so everything the permanent code
        // changed has to be set back. Closing first also makes the wait in validate() meaningful.
        screen->CloseValidated();
        validate(*screen, aCode(7, QStringLiteral("PERS01"), QStringLiteral("Personal")));
        QVERIFY(shown(QStringLiteral("Imglate")).shown());
        QVERIFY(shown(QStringLiteral("ImgId")).shown());
        QCOMPARE(shown(QStringLiteral("PermanentInfo")).alpha(), 0.0);
    }

    void guestRowsOfAPartyCode_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("statusText");
        // Only "Validated" locks a row: that guest is already in. "Standby" and a missing status
        // both leave the row open for picking.
        QTest::newRow("validated") << "Validated" << false << "Validado";
        QTest::newRow("standby") << "Standby" << true << "No validado";
        QTest::newRow("no status") << "" << true << "No validado";
    }
    void guestRowsOfAPartyCode()
    {
        QFETCH(QString, status);
        QFETCH(bool, enabled);
        QFETCH(QString, statusText);
        auto screen = open();
        VisitCodeVigilant code = aCode(8, QStringLiteral("FIESTA"), QStringLiteral("Fiesta"));
        // The guest under test comes second, after a fixed first one, so reading row 1 as well as
        // row 0 also proves that the rows keep the order of the list.
        code.ListAuthorizePerson = { aGuest(1, QStringLiteral("Ana"), QStringLiteral("Standby")),
            aGuest(2, QStringLiteral("Beto"), status) };
        validate(*screen, code);
        QVERIFY(screen->panel(QStringLiteral("pnlValidCode"))(QStringLiteral("btnAuthorizedPerson")).shown());
        QCOMPARE(screen->validationGuests().count(), 2);
        ViewState& row = screen->validationGuests().item(1);
        QCOMPARE(row(QStringLiteral("lblName")).text(), QStringLiteral("Beto"));
        // The name appears twice, as a label and in an input. The input starts with the same text
        // so that the guard can correct the name before picking the guest.
        QCOMPARE(row(QStringLiteral("txtName")).text(), QStringLiteral("Beto"));
        QCOMPARE(row(QStringLiteral("lblStatus")).text(), statusText);
        // Toggle, indicator and name input are switched together, so a guest who has already
        // entered can be neither picked nor renamed.
        QCOMPARE(row(QStringLiteral("tglGuest")).enabled(), enabled);
        QCOMPARE(row(QStringLiteral("Indicator")).enabled(), enabled);
        QCOMPARE(row(QStringLiteral("txtName")).enabled(), enabled);
        QCOMPARE(screen->validationGuests().item(0)(QStringLiteral("lblName")).text(), QStringLiteral("Ana"));
    }

    void aPartyCodeNeedsAPickedGuest()
    {
        auto screen = open();
        VisitCodeVigilant code = aCode(8, QStringLiteral("FIESTA"), QStringLiteral("Fiesta"));
        code.ListAuthorizePerson = { aGuest(1, QStringLiteral("Ana"), QStringLiteral("Validated")),
            aGuest(2, QStringLiteral("Beto"), QStringLiteral("Standby")),
            aGuest(3, QStringLiteral("Carla"), QStringLiteral("Standby")) };
        validate(*screen, code);
        // The plates are filled in so that the missing guest is the only reason left to refuse the
        // recording.
        screen->ui(QStringLiteral("txtPlates")).setText(QStringLiteral("XYZ-123"));
        screen->SaveReportCodeHandled();
        QCOMPARE(screen->alert().Title, QStringLiteral("Código de acceso"));
        QCOMPARE(screen->alert().Content, QStringLiteral("Debes selecionar a una persona autorizada"));
        QCOMPARE(screen->alert().Type, 1);
        // The refusal is decided on the screen before anything is sent, so the alert and the zero
        // count can be checked right after the call.
        QCOMPARE(server->requestCount("SaveReportAccessControl"), 0);
    }

    void aPickedGuestGoesOutWithTheCorrectedName()
    {
        server->replyTo("SaveReportAccessControl", 200, envelope(QStringLiteral("Success")));
        auto screen = open();
        VisitCodeVigilant code = aCode(8, QStringLiteral("OBRA01"), QStringLiteral("Obra"));
        code.ListAuthorizePerson = { aGuest(1, QStringLiteral("Ana"), QStringLiteral("Standby")),
            aGuest(2, QStringLiteral("Beto"), QStringLiteral("Standby")) };
        validate(*screen, code);
        screen->ViewAuthorizedPersonListValidation();
        QCOMPARE(screen->currentSection(), QStringLiteral("ValidationListAuthorizedPerson"));
        ViewState& row = screen->validationGuests().item(1);
        // The correction is typed before the guest is picked, because the name that goes out is
        // the one in the input, not the one the server sent.
        row(QStringLiteral("txtName")).setText(QStringLiteral("Alberto Ruiz"));
        // SelectAuthPersonValidation() looks at the row's toggle. Switched off, it picks nobody
        // and the list stays open; switched on, it picks the guest and goes back to the code's
        // panel.
        row(QStringLiteral("tglGuest")).setChecked(false);
        screen->SelectAuthPersonValidation(1); // switched off: nothing
        QVERIFY(!screen->currentAuthorizedPerson);
        row(QStringLiteral("tglGuest")).setChecked(true);
        screen->SelectAuthPersonValidation(1);
        QCOMPARE(screen->currentSection(), QStringLiteral("VigilantValidCode"));
        screen->ui(QStringLiteral("txtPlates")).setText(QStringLiteral("XYZ-123"));
        screen->SaveReportCodeHandled();
        // Two requests: the validation and the recording.
        QVERIFY(server->waitForRequests(2));
        const auto* request = server->lastRequestTo("SaveReportAccessControl");
        QVERIFY(request);
        // The guest is sent as JSON text in one form field. The name is the corrected one while
        // the Id is still 2, so the server can match the guest to its list.
        const QJsonObject guest
            = QJsonDocument::fromJson(request->field(QStringLiteral("SelectedAuthorizedPerson")).toUtf8()).object();
        QCOMPARE(guest.value(QStringLiteral("NameAuthorized")).toString(), QStringLiteral("Alberto Ruiz"));
        QCOMPARE(guest.value(QStringLiteral("Id")).toInt(), 2);

        // The next visitor's code carries no guest of the works code.
        WAIT_VERIFY(!screen->ui(QStringLiteral("pnlValidCode")).shown());
        // The works code's panel had to be gone first, or validate() would have been satisfied by
        // it at once.
        validate(*screen, aCode(9, QStringLiteral("PERS01"), QStringLiteral("Personal")));
        screen->ui(QStringLiteral("txtPlates")).setText(QStringLiteral("JKL-456"));
        screen->SaveReportCodeHandled();
        // Four requests by now: two validations and two recordings. The last recording is looked
        // up again, since the earlier pointer was for the first visitor.
        QVERIFY(server->waitForRequests(4));
        QCOMPARE(
            server->lastRequestTo("SaveReportAccessControl")->field(QStringLiteral("CodeId")), QStringLiteral("9"));
        // The field is left out altogether, not sent empty. A guest still remembered from the
        // previous code would turn up here.
        QVERIFY(!server->lastRequestTo("SaveReportAccessControl")->part(QStringLiteral("SelectedAuthorizedPerson")));
    }

    // ---- a resident's profile code

    void aProfileCodeShowsTheResident_data()
    {
        QTest::addColumn<QString>("financialStatus");
        QTest::addColumn<QString>("standing");
        QTest::newRow("debtor") << "Debtor"
                                << "Vecino moroso";
        QTest::newRow("paid up") << "Pay"
                                 << "Vecino cumplido";
    }
    // The same endpoint and the same input serve residents too. The message "IsNeighbor" decides
    // the path: the answer opens the profile section and the visit-code panel stays closed, so
    // there is no entry to record.
    void aProfileCodeShowsTheResident()
    {
        QFETCH(QString, financialStatus);
        QFETCH(QString, standing);
        NeighborInAsociation neighbor;
        ProfileUserNeighbor resident;
        resident.Name = QStringLiteral("Marta");
        resident.LastName = QStringLiteral("Soto");
        neighbor.Neighbor = resident;
        NeighborProperty home;
        home.Street = QStringLiteral("Calle Pino");
        home.NumExt = 8;
        // With an interior number the address reads "Calle Pino No. 8 int. 2", a different form
        // from the "Av. Robles #14" style used for visits.
        home.NumInt = 2;
        home.FinancialStatus = financialStatus;
        neighbor.Property = home;
        server->replyTo("ValidateAccessCode", 200,
            envelope(QStringLiteral("Success"), QStringLiteral("IsNeighbor"),
                { { QStringLiteral("Neighbor"), QString::fromUtf8(json::toJson(neighbor)) } }));
        auto screen = open();
        type(*screen, QStringLiteral("USR001"));
        WAIT_COMPARE(screen->currentSection(), QStringLiteral("AccessCodeProfile"));
        ViewState& profile = screen->panel(QStringLiteral("pnlAccessCodeProfile"));
        QCOMPARE(profile(QStringLiteral("Name")).text(), QStringLiteral("Marta Soto"));
        QCOMPARE(profile(QStringLiteral("Address")).text(), QStringLiteral("Calle Pino No. 8 int. 2"));
        QCOMPARE(profile(QStringLiteral("FinancialStatus")).text(), standing);
        // The colour follows the same status as the text: colorDiabled for a debtor, colorActive
        // otherwise.
        QCOMPARE(profile(QStringLiteral("ImgStatus")).color(),
            financialStatus == QLatin1String("Debtor") ? screen->colorDiabled : screen->colorActive);
        QVERIFY(!screen->ui(QStringLiteral("pnlValidCode")).shown());
    }

    // ---- recording the entry

    void anEntryNeedsAnIdentifier()
    {
        // The identifier is the text in txtPlates, which stays empty here. The check happens
        // before sending, so the server must see no recording.
        auto screen = open();
        validate(*screen, aCode(4, QStringLiteral("AB12CD"), QStringLiteral("Personal")));
        screen->SaveReportCodeHandled();
        QCOMPARE(screen->alert().Title, QStringLiteral("Código de acceso"));
        QCOMPARE(screen->alert().Content, QStringLiteral("Debes escribir un identificador de entrada"));
        QCOMPARE(screen->alert().Type, 1);
        QCOMPARE(server->requestCount("SaveReportAccessControl"), 0);
    }

    void recordingAnEntry_data()
    {
        QTest::addColumn<bool>("idPhoto");
        QTest::addColumn<bool>("platesPhoto");
        QTest::newRow("no photos") << false << false;
        QTest::newRow("identity") << true << false;
        QTest::newRow("both") << true << true;
    }
    void recordingAnEntry()
    {
        QFETCH(bool, idPhoto);
        QFETCH(bool, platesPhoto);
        server->replyTo("SaveReportAccessControl", 200, envelope(QStringLiteral("Success")));
        // The double returns whatever picture is in next, so it must be set before each
        // FromCamera() call.
        test::CameraDouble camera;
        test::LogCapture log;
        auto screen = open();
        validate(*screen, aCode(4, QStringLiteral("AB12CD"), QStringLiteral("Personal")));
        if (idPhoto) {
            // Red for the identity and blue for the plates: if the two photos were swapped on the
            // way, the pixel checks below would fail.
            camera.next = test::aPhoto(Qt::red);
            screen->idPhoto().FromCamera();
            // The photo arrives after FromCamera() has returned. Recording before it is there
            // would send the entry without it.
            WAIT_VERIFY(screen->ui(QStringLiteral("imgIdPhoto")).hasPicture());
            QVERIFY(log.contains(QStringLiteral("Id Image")));
        }
        if (platesPhoto) {
            camera.next = test::aPhoto(Qt::blue);
            screen->platesPhoto().FromCamera();
            WAIT_VERIFY(screen->ui(QStringLiteral("imgPlatesPhoto")).hasPicture());
            QVERIFY(log.contains(QStringLiteral("Plates Image")));
        }
        screen->ui(QStringLiteral("txtPlates")).setText(QStringLiteral("XYZ-123"));
        screen->SaveReportCodeHandled();
        QVERIFY(server->waitForRequests(2));
        const auto* request = server->lastRequestTo("SaveReportAccessControl");
        QVERIFY(request);
        QCOMPARE(request->field(QStringLiteral("idUser")), QStringLiteral("9"));
        QCOMPARE(request->field(QStringLiteral("CodeId")), QStringLiteral("4"));
        QCOMPARE(request->field(QStringLiteral("PlatesCar")), QStringLiteral("XYZ-123"));
        QVERIFY(!request->part(QStringLiteral("SelectedAuthorizedPerson")));
        const auto id = request->part(QStringLiteral("Id"));
        // A photo that was not taken has no part in the form at all, so the presence of the part
        // must match the row exactly.
        QCOMPARE(bool(id), idPhoto);
        if (id) {
            QCOMPARE(id->fileName, QStringLiteral("id.png"));
            QCOMPARE(id->contentType, QByteArray("image/png"));
            // PNG keeps colours exactly, so one pixel can be compared for equality without a
            // tolerance.
            QCOMPARE(QImage::fromData(id->value).pixelColor(0, 0), QColor(Qt::red));
        }
        const auto plates = request->part(QStringLiteral("Plates"));
        QCOMPARE(bool(plates), platesPhoto);
        if (plates) {
            QCOMPARE(plates->fileName, QStringLiteral("plates.png"));
            QCOMPARE(QImage::fromData(plates->value).pixelColor(0, 0), QColor(Qt::blue));
        }
        // The form is cleared only once the server has accepted the entry. Plates and both photos
        // must be empty afterwards, or the next visitor would be recorded with those of the
        // previous one.
        WAIT_VERIFY(screen->alert().shown());
        QCOMPARE(screen->alert().Title, QStringLiteral("Código de acceso"));
        QCOMPARE(screen->alert().Content, QStringLiteral("Se ha validado el código correctamente"));
        QCOMPARE(screen->alert().Type, 0);
        QVERIFY(!screen->ui(QStringLiteral("pnlValidCode")).shown());
        QVERIFY(screen->ui(QStringLiteral("pnlVigilant")).shown());
        QVERIFY(screen->ui(QStringLiteral("btnScan")).shown());
        QVERIFY(screen->ui(QStringLiteral("txtPlates")).text().isEmpty());
        QVERIFY(!screen->ui(QStringLiteral("imgIdPhoto")).hasPicture());
        QVERIFY(!screen->ui(QStringLiteral("imgPlatesPhoto")).hasPicture());
    }

    void aRefusedRecordingKeepsThePanel()
    {
        // The alert shows the server's message as it came, under a different title from the one
        // used for the screen's own checks.
        server->replyTo("SaveReportAccessControl", 200,
            envelope(QStringLiteral("Warnning"), QStringLiteral("El código ya no es válido")));
        auto screen = open();
        validate(*screen, aCode(4, QStringLiteral("AB12CD"), QStringLiteral("Personal")));
        screen->ui(QStringLiteral("txtPlates")).setText(QStringLiteral("XYZ-123"));
        screen->SaveReportCodeHandled();
        WAIT_VERIFY(screen->alert().shown());
        QCOMPARE(screen->alert().Title, QStringLiteral("Validar código de acceso"));
        QCOMPARE(screen->alert().Content, QStringLiteral("El código ya no es válido"));
        QCOMPARE(screen->alert().Type, 1);
        QVERIFY(screen->ui(QStringLiteral("pnlValidCode")).shown());
        // After a refusal the code and the typed plates stay, so the guard can correct the entry
        // and record it again without a new validation.
        QCOMPARE(screen->ui(QStringLiteral("txtPlates")).text(), QStringLiteral("XYZ-123"));
    }

    void closingWithoutRecording()
    {
        auto screen = open();
        validate(*screen, aCode(4, QStringLiteral("AB12CD"), QStringLiteral("Personal")));
        // Leaves the panel without recording: the buttons come back and the server hears nothing.
        screen->CloseValidated();
        QVERIFY(!screen->ui(QStringLiteral("pnlValidCode")).shown());
        QVERIFY(screen->ui(QStringLiteral("btnHistory")).shown());
        QCOMPARE(server->requestCount("SaveReportAccessControl"), 0);
    }

    // ---- the keyboard scanner

    void theScannerIsIdleUntilSwitchedOn()
    {
        auto screen = open();
        QVERIFY(!screen->scanner().EnabledScanner);
        QVERIFY(!screen->ui(QStringLiteral("AnimLoader")).shown());
        // Input that arrives while the scanner is off is dropped, not kept. Otherwise these
        // characters would become the start of the first real scan.
        screen->scanner().Input(QStringLiteral("AB12CD"));
        QVERIFY(screen->scanner().textCharEntered.isEmpty());
        // The toggle is set first because CheckStatusScanner() takes the new state from it and
        // copies it to EnabledScanner.
        screen->ui(QStringLiteral("tglEnabledScanner")).setChecked(true);
        screen->CheckStatusScanner();
        QVERIFY(screen->scanner().EnabledScanner);
        QVERIFY(screen->ui(QStringLiteral("AnimLoader")).shown());
    }

    void aScanSubmitsOneCodeAndBlocksForItsTime()
    {
        server->replyTo("ValidateAccessCode", 200, envelope(QStringLiteral("Warnning"), QStringLiteral("Otro")));
        auto screen = open();
        ScannerController& scanner = screen->scanner();
        screen->ui(QStringLiteral("tglEnabledScanner")).setChecked(true);
        scanner.CheckStatusScanner();
        // A scanner types like a keyboard and its text may arrive in pieces. "AB1" and "2CD" add
        // up to the six characters that submit the code; the line end after them does not become
        // part of it.
        scanner.Input(QStringLiteral("AB1"));
        QCOMPARE(server->requestCount("ValidateAccessCode"), 0);
        scanner.Input(QStringLiteral("2CD\n"));
        QVERIFY(server->waitForRequests(1));
        QCOMPARE(server->requests().at(0).field(QStringLiteral("AccessCode")), QStringLiteral("AB12CD"));
        QCOMPARE(server->requests().at(0).field(QStringLiteral("Scanner")), QStringLiteral("Enabled"));
        QCOMPARE(screen->ui(QStringLiteral("labelTest")).text(), QStringLiteral("AB12CD"));
        // The scan went through the code input like a typed code: sent once, input empty.
        QCOMPARE(screen->ui(QStringLiteral("txtCodeValidate")).text(), QString());
        // After a scan the scanner switches itself off, toggle included, so that a card held in
        // front of it is not submitted again and again.
        QVERIFY(scanner.blockedScanner);
        QVERIFY(!scanner.EnabledScanner);
        QVERIFY(!screen->ui(QStringLiteral("tglEnabledScanner")).checked());
        scanner.Input(QStringLiteral("ZZZZZZ")); // blocked
        // The block lasts 3000 ms: it still holds after 2999 and ends with the one that follows.
        // The clock is manual, so this takes no real time.
        Clock::advance(2999);
        QVERIFY(scanner.blockedScanner);
        Clock::advance(1);
        QVERIFY(!scanner.blockedScanner);
        QVERIFY(scanner.EnabledScanner);
        // Both buffers are empty after the reset, so the "ZZZZZZ" typed during the block leaves
        // nothing behind.
        QVERIFY(scanner.textEntered.isEmpty());
        QVERIFY(scanner.textCharEntered.isEmpty());
        QVERIFY(screen->ui(QStringLiteral("AnimLoader")).shown());
        // Lets a late request arrive before the count; it must still be one, from the first scan.
        QCoreApplication::processEvents();
        QCOMPARE(server->requestCount("ValidateAccessCode"), 1);
    }

    void aScannedCodeOfAVisitorInsideOpensTheHistory_data()
    {
        QTest::addColumn<bool>("afterReset");
        QTest::newRow("answer after the reset") << true;
        QTest::newRow("answer while blocked") << false;
    }
    // A visitor with StatusVigilant "Validated" is already inside, so a scan may mean that they
    // are leaving. What the answer opens depends on the scanner at that moment: if it is listening
    // again, the history with the code searched for; if it is still blocked, the usual panel.
    void aScannedCodeOfAVisitorInsideOpensTheHistory()
    {
        QFETCH(bool, afterReset);
        VisitCodeVigilant code = aCode(4, QStringLiteral("AB12CD"), QStringLiteral("Personal"));
        code.StatusVigilant = QStringLiteral("Validated");
        server->replyTo("ValidateAccessCode", 200, codeAnswer(code));
        auto screen = open();
        ScannerController& scanner = screen->scanner();
        screen->ui(QStringLiteral("tglEnabledScanner")).setChecked(true);
        scanner.CheckStatusScanner();
        // With a reset time of 0, Clock::advance(0) ends the block at once. The answer is only
        // taken in later by the event loop, so the scanner is already listening when it arrives.
        // The time has to be set before Input(), which starts the block.
        if (afterReset) {
            // The answer is held back until the scanner listens again.
            scanner.timeToResetScanner = 0;
        }
        scanner.Input(QStringLiteral("AB12CD"));
        if (afterReset)
            Clock::advance(0);
        if (afterReset) {
            WAIT_COMPARE(screen->currentSection(), QStringLiteral("HistoryVigilantCodes"));
            QCOMPARE(screen->panel(QStringLiteral("pnlHistory"))(QStringLiteral("txtSearchCode")).text(),
                QStringLiteral("AB12CD"));
            QVERIFY(!screen->ui(QStringLiteral("pnlValidCode")).shown());
            // The code is looked up at once, so its row with the exit button is there.
            WAIT_VERIFY(server->lastRequestTo("GetVigilantCode"));
            QCOMPARE(server->lastRequestTo("GetVigilantCode")->field(QStringLiteral("Code")), QStringLiteral("AB12CD"));
        } else {
            WAIT_VERIFY(screen->ui(QStringLiteral("pnlValidCode")).shown());
            QCOMPARE(screen->currentSection(), QStringLiteral("Vigilant"));
        }
    }

    // ---- the history and the exits

    void historyRowsAndTheirExitButton_data()
    {
        // A visitor who is inside ("Validated" or "CheckinOut") can be let out. One who has left,
        // or a code never used, has no exit button.
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("exit");
        QTest::newRow("Validated") << "Validated" << true;
        QTest::newRow("CheckinOut") << "CheckinOut" << true;
        QTest::newRow("GetOut") << "GetOut" << false;
        QTest::newRow("unused") << "" << false;
    }
    void historyRowsAndTheirExitButton()
    {
        QFETCH(QString, status);
        QFETCH(bool, exit);
        VisitCodeVigilant code = aCode(4, QStringLiteral("AB12CD"), QStringLiteral("Personal"));
        code.StatusVigilant = status;
        server->replyTo("GetHistoryVigilantCodes", 200, historyAnswer({ code }));
        server->replyTo("GetOutCodeUser", 200, envelope(QStringLiteral("Success")));
        auto screen = open();
        screen->HistoryVigilantCodes();
        QCOMPARE(screen->currentSection(), QStringLiteral("HistoryVigilantCodes"));
        WAIT_COMPARE(screen->history().count(), 1);
        const auto* request = server->lastRequestTo("GetHistoryVigilantCodes");
        QCOMPARE(request->field(QStringLiteral("idUser")), QStringLiteral("9"));
        QCOMPARE(request->field(QStringLiteral("PropertyId")), QStringLiteral("3"));
        QCOMPARE(screen->history().item(0)(QStringLiteral("btnGetOut")).shown(), exit);
        // Called even when the button is hidden: the method must check the status itself and not
        // rely on the button being out of sight.
        screen->HistoryButton(0);
        if (!exit) {
            QCoreApplication::processEvents();
            QCOMPARE(server->requestCount("GetOutCodeUser"), 0);
            return;
        }
        WAIT_VERIFY(screen->alert().shown());
        QCOMPARE(server->lastRequestTo("GetOutCodeUser")->field(QStringLiteral("CodeId")), QStringLiteral("4"));
        QCOMPARE(screen->alert().Title, QStringLiteral("Historial de códigos"));
        QCOMPARE(screen->alert().Content, QStringLiteral("Se ha cambiado el estatus del código"));
        QCOMPARE(screen->alert().Type, 0);
        // After an exit the list is fetched again, so the row shows the status the server now
        // holds. The count goes from 1 to 2.
        WAIT_COMPARE(server->requestCount("GetHistoryVigilantCodes"), 2);
    }

    // An empty answer still gives a count of 1: the single item is a notice, not a code. Code that
    // counts rows has to keep this in mind.
    void anEmptyHistoryHasOneItem()
    {
        server->replyTo("GetHistoryVigilantCodes", 200, historyAnswer({}));
        auto screen = open();
        screen->HistoryVigilantCodes();
        WAIT_COMPARE(screen->history().count(), 1);
        QCOMPARE(
            screen->history().item(0)(QStringLiteral("Title")).text(), QStringLiteral("No hay códigos disponibles"));
    }

    void searchingTheHistory()
    {
        VisitCodeVigilant first = aCode(1, QStringLiteral("AB12CD"), QStringLiteral("Personal"));
        VisitCodeVigilant second = aCode(2, QStringLiteral("ZZ99YY"), QStringLiteral("Servicio"));
        second.Description = QStringLiteral("Plomero");
        VisitCodeVigilant found = aCode(3, QStringLiteral("QW12ER"), QStringLiteral("Personal"));
        server->replyTo("GetHistoryVigilantCodes", 200, historyAnswer({ first, second }));
        server->replyTo("GetVigilantCode", 200, historyAnswer({ found }));
        auto screen = open();
        screen->HistoryVigilantCodes();
        WAIT_COMPARE(screen->history().count(), 2);
        Widget& search = screen->panel(QStringLiteral("pnlHistory"))(QStringLiteral("txtSearchCode"));
        // The short text is searched for in the loaded rows, without regard to case: "pl" finds
        // "Plomero" in the second one and nothing in the first.
        search.setText(QStringLiteral("pl"));
        screen->SearchCode();
        QCOMPARE(screen->history().count(), 1);
        QCOMPARE(screen->history().record<VisitCodeVigilant>(0)->Id, 2);
        search.setText(QStringLiteral("qw12er"));
        screen->SearchCode();
        // Two requests, the history and this lookup, so the search for "pl" sent none. A typed
        // code goes out in capitals: "qw12er" becomes "QW12ER".
        QVERIFY(server->waitForRequests(2));
        QCOMPARE(server->lastRequestTo("GetVigilantCode")->field(QStringLiteral("Code")), QStringLiteral("QW12ER"));
        // record() can be null while the list has no code in that row, so the expression falls
        // back to 0 and the wait goes on until code 3 appears.
        WAIT_COMPARE(
            screen->history().record<VisitCodeVigilant>(0) ? screen->history().record<VisitCodeVigilant>(0)->Id : 0, 3);
        // The code that was found is displayed but not added to the loaded history. That is why
        // clearing the search brings back the original two rows.
        QCOMPARE(DemoAccess<AccessControlController>::history(*screen).size(), 2);
        search.setText(QString());
        screen->SearchCode();
        QCOMPARE(screen->history().count(), 2);
    }

    void anExitScanReturnsToTheHistoryWithTheCode()
    {
        // The code is in small letters on purpose. A scanned code must be looked up exactly as
        // read, while a typed search is turned into capitals.
        VisitCodeVigilant inside = aCode(3, QStringLiteral("qw12er"), QStringLiteral("Personal"));
        inside.StatusVigilant = QStringLiteral("Validated");
        server->replyTo("GetVigilantCode", 200, historyAnswer({ inside }));
        // The history is empty, so the row with code 3 can only come from the lookup.
        server->replyTo("GetHistoryVigilantCodes", 200, historyAnswer({}));
        auto screen = open();
        screen->HistoryVigilantCodes();
        screen->ScanExitCode();
        QCOMPARE(screen->currentSection(), QStringLiteral("ExitQR"));
        // EnterScan says what a code found by the camera is for. False sends it to the history as
        // an exit; it must return to true afterwards, or the next entry scan would be taken for an
        // exit too.
        QVERIFY(!screen->EnterScan);
        // Stands in for the camera by reporting a code directly.
        screen->OnCodeFound(QStringLiteral("qw12er"));
        QCOMPARE(screen->currentSection(), QStringLiteral("HistoryVigilantCodes"));
        QVERIFY(screen->EnterScan);
        QCOMPARE(screen->panel(QStringLiteral("pnlHistory"))(QStringLiteral("txtSearchCode")).text(),
            QStringLiteral("qw12er"));
        WAIT_VERIFY(server->lastRequestTo("GetVigilantCode"));
        QCOMPARE(server->lastRequestTo("GetVigilantCode")->field(QStringLiteral("Code")), QStringLiteral("qw12er"));
        WAIT_VERIFY(
            screen->history().record<VisitCodeVigilant>(0) && screen->history().record<VisitCodeVigilant>(0)->Id == 3);
        QVERIFY(screen->history().item(0)(QStringLiteral("btnGetOut")).shown());
        // An exit must not validate the code again, as that would count as another entry.
        QCOMPARE(server->requestCount("ValidateAccessCode"), 0);
    }

    void theBackKeyEndsAnExitScan_data()
    {
        QTest::addColumn<bool>("entryScanRunning");
        QTest::newRow("from the history") << false;
        QTest::newRow("while an entry scan ran") << true;
    }
    void theBackKeyEndsAnExitScan()
    {
        QFETCH(bool, entryScanRunning);
        auto screen = open();
        // The second row starts an entry scan first, so its cancel button and picture are showing
        // when the exit scan takes over. Return() has to tidy up both scans, not only the one in
        // front.
        if (entryScanRunning)
            screen->Scan();
        screen->ScanExitCode();
        screen->Return();
        QCOMPARE(screen->currentSection(), QStringLiteral("HistoryVigilantCodes"));
        QVERIFY(screen->EnterScan);
        QVERIFY(!screen->ui(QStringLiteral("imgExitCamera")).shown());
        // Back at the station the entry scan can start again.
        QVERIFY(screen->ui(QStringLiteral("btnScan")).shown());
        QVERIFY(!screen->ui(QStringLiteral("btnCancelScan")).shown());
        QVERIFY(!screen->ui(QStringLiteral("imgCamera")).shown());
    }

    // Here an "Error" does raise an alert with the server's message, unlike a validation, where
    // the type "Error" shows none.
    void aRefusedHistoryShowsTheMessage()
    {
        server->replyTo(
            "GetHistoryVigilantCodes", 200, envelope(QStringLiteral("Error"), QStringLiteral("Sin acceso")));
        auto screen = open();
        screen->HistoryVigilantCodes();
        WAIT_VERIFY(screen->alert().shown());
        QCOMPARE(screen->alert().Title, QStringLiteral("Códigos"));
        QCOMPARE(screen->alert().Content, QStringLiteral("Sin acceso"));
        QCOMPARE(screen->alert().Type, 1);
    }

    // ---- a visit without code

    void residentRowRemarks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("statusVisit");
        QTest::addColumn<QString>("financial");
        QTest::addColumn<bool>("owner");
        QTest::addColumn<QString>("shown");
        // The remarks follow the name in a fixed order: not available, debtor, rented. They are
        // coloured with font tags, so the row's text is treated as markup.
        const QString red = QStringLiteral(" <font color=\"#ff0000\">(No disponible)</font>");
        const QString grey = QStringLiteral(" <font color=\"#999999\">(Moroso)</font>");
        const QString blue = QStringLiteral(" <font color=\"#00B2FF\">(Renta)</font>");
        QTest::newRow("none") << "Marta"
                              << "Disponible"
                              << "Pay" << true << "Marta Soto";
        // An empty visit status counts as available and adds no remark.
        QTest::newRow("no status") << "Marta"
                                   << ""
                                   << "Pay" << true << "Marta Soto";
        QTest::newRow("all three in order")
            << "Marta"
            << "No Disponible"
            << "Debtor" << false << QString(QStringLiteral("Marta Soto") + red + grey + blue);
        QTest::newRow("rented") << "Marta"
                                << "Disponible"
                                << "Pay" << false << QString(QStringLiteral("Marta Soto") + blue);
        // Since the row holds markup, the name itself must be escaped: "<b>Ana</b> & Co" has to
        // appear as typed and must not turn bold. The remarks are added as tags after that.
        QTest::newRow("markup in the name") << "<b>Ana</b> & Co"
                                            << "Disponible"
                                            << "Pay" << true << "&lt;b&gt;Ana&lt;/b&gt; &amp; Co Soto";
    }
    void residentRowRemarks()
    {
        QFETCH(QString, name);
        QFETCH(QString, statusVisit);
        QFETCH(QString, financial);
        QFETCH(bool, owner);
        QFETCH(QString, shown);
        server->replyTo("GetUsersVigilant", 200, usersAnswer({ aResident(8, name, statusVisit, financial, owner) }));
        AssociationNeighbor association;
        association.Id = 77;
        // The association is taken from the current property of the session, so it has to be set
        // before GetUsers() builds its request.
        AppDataConfig::Instance()->CurrentProperty->Assocation = association;
        auto screen = open();
        screen->viewAccessWCode();
        screen->GetUsers();
        WAIT_COMPARE(screen->users().count(), 1);
        QCOMPARE(
            server->lastRequestTo("GetUsersVigilant")->field(QStringLiteral("AssociationId")), QStringLiteral("77"));
        QCOMPARE(screen->users().item(0)(QStringLiteral("Name")).text(), shown);
        QCOMPARE(screen->users().item(0)(QStringLiteral("Address")).text(), QStringLiteral("Calle Pino #8"));
    }

    void aResidentWithoutVisitsCannotBePicked()
    {
        server->replyTo("GetUsersVigilant", 200,
            usersAnswer({ aResident(1, QStringLiteral("Ana"), QStringLiteral("Disponible"), {}, true),
                aResident(2, QStringLiteral("Beto"), QStringLiteral("No Disponible"), {}, true) }));
        auto screen = open();
        screen->viewAccessWCode();
        screen->GetUsers();
        WAIT_COMPARE(screen->users().count(), 2);
        screen->SelectUser(0);
        QCOMPARE(DemoAccess<AccessControlController>::pickedResident(*screen)->Resident().Id, 1);
        // Picking an unavailable resident raises the alert and leaves the earlier choice in place:
        // id 1 and "Ana Soto" are still there.
        screen->SelectUser(1);
        QCOMPARE(screen->alert().Title, QStringLiteral("Nueva visita"));
        QCOMPARE(
            screen->alert().Content, QStringLiteral("En estos momentos la propiedad no esta disponible para visitas"));
        QCOMPARE(screen->alert().Type, 1);
        QCOMPARE(DemoAccess<AccessControlController>::pickedResident(*screen)->Resident().Id, 1);
        QCOMPARE(
            screen->panel(QStringLiteral("pnlWithoutCode"))(QStringLiteral("Name")).text(), QStringLiteral("Ana Soto"));

        screen->ui(QStringLiteral("txtSearchUser")).setText(QStringLiteral("nadie"));
        screen->SearchUser();
        QCOMPARE(screen->users().count(), 2); // no match: the items stay
        // "be" matches only Beto, in small letters as well, so the list shrinks from two rows to
        // one.
        screen->ui(QStringLiteral("txtSearchUser")).setText(QStringLiteral("be"));
        screen->SearchUser();
        QCOMPARE(screen->users().count(), 1);
    }

    void aVisitWithoutCodeGoesOutForTheResident()
    {
        server->replyTo("GetUsersVigilant", 200,
            usersAnswer({ aResident(4, QStringLiteral("Ana"), QStringLiteral("Disponible"), {}, true) }));
        server->replyTo("SaveNewVisit", 200, envelope(QStringLiteral("Success")));
        test::CameraDouble camera;
        camera.next = test::aPhoto(Qt::green);
        auto screen = open();
        screen->viewAccessWCode();
        // SelectAccessVisit() reads the toggles, so the choice is made first. It ends up as the
        // Type "Servicio" in the request.
        screen->ui(QStringLiteral("tglVisitService")).setChecked(true);
        screen->SelectAccessVisit();
        screen->ui(QStringLiteral("txtDescriptionVisit")).setText(QStringLiteral("Jardinero"));
        screen->ui(QStringLiteral("txtPlatesVisit")).setText(QStringLiteral("ABC-1"));
        // Everything but the resident is filled in, so the alert is due to that alone.
        screen->SaveNewVisitHandled(); // no resident picked
        QCOMPARE(screen->alert().Content, QStringLiteral("Debes proporcionar toda la información de la visita"));
        screen->GetUsers();
        WAIT_COMPARE(screen->users().count(), 1);
        screen->SelectUser(0);
        screen->platesNewVisitPhoto().FromCamera();
        WAIT_VERIFY(screen->ui(QStringLiteral("imgPlatesNewVisit")).hasPicture());
        screen->SaveNewVisitHandled();
        WAIT_VERIFY(server->lastRequestTo("SaveNewVisit"));
        const auto* request = server->lastRequestTo("SaveNewVisit");
        QCOMPARE(request->field(QStringLiteral("PlatesCar")), QStringLiteral("ABC-1"));
        QCOMPARE(request->field(QStringLiteral("Type")), QStringLiteral("Servicio"));
        QCOMPARE(request->field(QStringLiteral("Description")), QStringLiteral("Jardinero"));
        // The visit is saved for the resident, so idUser is 4 here and not the guard's 9; the
        // property is 100 + 4.
        QCOMPARE(request->field(QStringLiteral("idUser")), QStringLiteral("4"));
        QCOMPARE(request->field(QStringLiteral("idProperty")), QStringLiteral("104"));
        // No identity photo was taken, so that part is left out while the one for the plates is
        // sent.
        QVERIFY(!request->part(QStringLiteral("Id")));
        QCOMPARE(request->part(QStringLiteral("Plates"))->fileName, QStringLiteral("plates.png"));
        // Waits for the text and not merely for an alert, because the one from the failed first
        // attempt may still be showing.
        WAIT_COMPARE(screen->alert().Content, QStringLiteral("Se ha registrado la visita correctamente"));
        QCOMPARE(screen->alert().Type, 0);
        QCOMPARE(screen->currentSection(), QStringLiteral("Vigilant"));
        // The whole form is reset after saving: resident, type, toggle, description and photo.
        // Anything left over would go out with the next visit.
        QVERIFY(!DemoAccess<AccessControlController>::pickedResident(*screen));
        QVERIFY(screen->TypeAccess.isEmpty());
        QVERIFY(!screen->ui(QStringLiteral("tglVisitService")).checked());
        QVERIFY(screen->ui(QStringLiteral("txtDescriptionVisit")).text().isEmpty());
        QVERIFY(!screen->ui(QStringLiteral("imgPlatesNewVisit")).hasPicture());
    }

    // ---- delivery notices

    void aDeliveryNoticeIsRecordedWithoutIdentifier()
    {
        VisitCodeVigilant notice = aCode(12, QStringLiteral("ENT001"), QStringLiteral("Entrega"));
        notice.Description = QStringLiteral("Paqueteria");
        server->replyTo("GetAdvicesAccess", 200, historyAnswer({ notice }));
        server->replyTo("SaveReportAdviceAccess", 200, envelope(QStringLiteral("Success")));
        test::CameraDouble camera;
        camera.next = test::aPhoto(Qt::red);
        auto screen = open();
        screen->viewAdvicesAccess();
        // Without a picked notice nothing can be recorded; this is the only condition, as the
        // plates stay empty through the whole test.
        screen->SaveReportAdviceAccessHandled();
        QCOMPARE(screen->alert().Title, QStringLiteral("Aviso de entrega"));
        QCOMPARE(screen->alert().Content, QStringLiteral("Debes seleccionar un aviso para validar"));
        screen->GetAdvicesAccess();
        WAIT_COMPARE(screen->advices().count(), 1);
        screen->SelectAdviceAccess(0);
        ViewState& shown = screen->panel(QStringLiteral("pnlAdvices"));
        QCOMPARE(shown(QStringLiteral("Name")).text(), QStringLiteral("Lucía Hernández"));
        QCOMPARE(shown(QStringLiteral("Address")).text(), QStringLiteral("Av. Robles #14"));
        QCOMPARE(shown(QStringLiteral("Description")).text(), QStringLiteral("Paqueteria"));
        // Picking a notice fills the panel and closes the list.
        QVERIFY(!screen->ui(QStringLiteral("pnlAdvicesList")).shown());
        screen->idAdvicePhoto().FromCamera();
        WAIT_VERIFY(screen->ui(QStringLiteral("imgIdAdvice")).hasPicture());
        screen->SaveReportAdviceAccessHandled();
        WAIT_VERIFY(server->lastRequestTo("SaveReportAdviceAccess"));
        const auto* request = server->lastRequestTo("SaveReportAdviceAccess");
        QCOMPARE(request->field(QStringLiteral("idUser")), QStringLiteral("9"));
        // No plates are needed for a delivery, unlike the recording of a visit, which is refused
        // without them.
        QCOMPARE(request->field(QStringLiteral("PlatesCar")), QString(""));
        QCOMPARE(request->field(QStringLiteral("IdAccess")), QStringLiteral("12"));
        QCOMPARE(request->part(QStringLiteral("Id"))->fileName, QStringLiteral("id.png"));
        WAIT_COMPARE(screen->alert().Content, QStringLiteral("Se ha validado la entrega correctamente"));
        QCOMPARE(screen->currentSection(), QStringLiteral("Vigilant"));
        QVERIFY(!DemoAccess<AccessControlController>::pickedAdvice(*screen));
        QVERIFY(!screen->ui(QStringLiteral("imgIdAdvice")).hasPicture());
        // Back in the notices, the delivered notice is no longer shown as picked.
        screen->viewAdvicesAccess();
        // The labels belong to the panel and would keep their texts from the last visit to it, so
        // they have to be cleared along with the picked notice.
        for (const char* label : { "Name", "Address", "Description" })
            QCOMPARE(shown(QString::fromLatin1(label)).text(), QString());
    }

    // Notices use the same rule as the history: an empty list shows one item with a message.
    void anEmptyNoticeListHasOneItem()
    {
        server->replyTo("GetAdvicesAccess", 200, historyAnswer({}));
        auto screen = open();
        screen->GetAdvicesAccess();
        WAIT_COMPARE(screen->advices().count(), 1);
        QCOMPARE(
            screen->advices().item(0)(QStringLiteral("Title")).text(), QStringLiteral("No hay avisos disponibles"));
    }

    // ---- the camera scan

    void aCameraScanValidatesTheCode()
    {
        server->replyTo("ValidateAccessCode", 200, envelope(QStringLiteral("Warnning"), QStringLiteral("Expired")));
        const QImage frame = test::frameAround(test::qrPicture(QStringLiteral("CAM123"), 256));
        FileCameraFeed camera(QList<QImage> { frame });
        auto screen = open();
        // The controller gets only the address of a camera that lives in this test, so the test
        // keeps ownership and detaches it again at the end.
        screen->qrProController().setCamera(&camera);
        screen->Scan();
        QVERIFY(screen->ui(QStringLiteral("imgCamera")).shown());
        QVERIFY(screen->ui(QStringLiteral("btnCancelScan")).shown());
        QVERIFY(!screen->ui(QStringLiteral("btnScan")).shown());
        QVERIFY(camera.isPlaying());
        // Nothing calls ScanFrame() here by itself, so each round of the wait processes one frame
        // and then looks at the count. The comma expression does both, and the extra parentheses
        // make it a single macro argument. Reading a code may take several rounds, hence the ten
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT((screen->ScanFrame(), server->requestCount("ValidateAccessCode") == 1), 10000);
        QCOMPARE(
            server->lastRequestTo("ValidateAccessCode")->field(QStringLiteral("AccessCode")), QStringLiteral("CAM123"));
        // Finding a code ends the scan on its own: the camera stops and the scan button returns
        // before the answer is known.
        QVERIFY(!camera.isPlaying());
        QVERIFY(!screen->ui(QStringLiteral("imgCamera")).shown());
        QVERIFY(screen->ui(QStringLiteral("btnScan")).shown());
        WAIT_COMPARE(screen->alert().Content, QStringLiteral("El código ya expiró"));
        screen->qrProController().setCamera(nullptr);
    }

    void anExitScanReadsTheVisitorsCode()
    {
        server->replyTo(
            "GetVigilantCode", 200, historyAnswer({ aCode(3, QStringLiteral("EXT456"), QStringLiteral("Personal")) }));
        const QImage frame = test::frameAround(test::qrPicture(QStringLiteral("EXT456"), 256));
        FileCameraFeed camera(QList<QImage> { frame });
        auto screen = open();
        screen->qrProController().setCamera(&camera);
        // Opens the section directly, since the test is about the scan and where it returns to,
        // not about loading the list.
        screen->SetPanel(QStringLiteral("HistoryVigilantCodes"));
        screen->ScanExitCode();
        QVERIFY(camera.isPlaying());
        QTRY_VERIFY_WITH_TIMEOUT((screen->ScanFrame(), server->requestCount("GetVigilantCode") == 1), 10000);
        QCOMPARE(server->lastRequestTo("GetVigilantCode")->field(QStringLiteral("Code")), QStringLiteral("EXT456"));
        QCOMPARE(screen->currentSection(), QStringLiteral("HistoryVigilantCodes"));
        QVERIFY(!camera.isPlaying());
        QVERIFY(screen->EnterScan);
        // The same camera and the same ScanFrame() serve both directions; a code read during an
        // exit scan must reach the lookup and not the validation.
        QCOMPARE(server->requestCount("ValidateAccessCode"), 0);
        screen->qrProController().setCamera(nullptr);
    }

    // ---- transport failures

    void aTransportFailureIsOnlyLogged()
    {
        auto screen = open();
        validate(*screen, aCode(4, QStringLiteral("AB12CD"), QStringLiteral("Personal")));
        // Capturing starts after the good validation, so the log counts below cover only the two
        // failures.
        test::LogCapture log;
        server->replyTo("SaveReportAccessControl", 500, "caido");
        screen->ui(QStringLiteral("txtPlates")).setText(QStringLiteral("XYZ-123"));
        screen->SaveReportCodeHandled();
        WAIT_VERIFY(!screen->loader().shown());
        // The log line holds the answer's body, "caido", followed by the error. That is the only
        // trace of the failure: no alert appears, and the panel and plates stay so that the guard
        // can try again.
        QVERIFY(log.contains(QStringLiteral("Response: caido error: ")));
        QVERIFY(!screen->alert().shown());
        QVERIFY(screen->ui(QStringLiteral("pnlValidCode")).shown());
        QCOMPARE(screen->ui(QStringLiteral("txtPlates")).text(), QStringLiteral("XYZ-123"));

        server->replyTo("ValidateAccessCode", 500, "caido");
        screen->ValidateAccessCode(QStringLiteral("ZZZZZZ"));
        WAIT_VERIFY(!screen->loader().shown());
        // One line for each failed request, the recording and the validation.
        QCOMPARE(log.matching(QStringLiteral("Response: caido error: ")).size(), 2);
        QVERIFY(!screen->alert().shown());
        QVERIFY(screen->ui(QStringLiteral("pnlValidCode")).shown());
    }

    void theScannerLogsWhatItReads()
    {
        server->replyTo("ValidateAccessCode", 200, envelope(QStringLiteral("Warnning"), QStringLiteral("Otro")));
        test::LogCapture log;
        auto screen = open();
        screen->ui(QStringLiteral("tglEnabledScanner")).setChecked(true);
        screen->CheckStatusScanner();
        screen->scanner().Input(QStringLiteral("QR5T7W"));
        // Codes are masked in the log: at most the first two characters, then four stars whatever
        // the length.
        QVERIFY(log.contains(QStringLiteral("Input.inputString: QR****")));
        // One line per character: the first reads "Q****", and the other five, from "QR" to
        // "QR5T7W", all read "QR****".
        QCOMPARE(log.matching(QStringLiteral("Scanning: ")).size(), 6);
        QVERIFY(log.contains(QStringLiteral("Scanning: Q****")));
        QCOMPARE(log.matching(QStringLiteral("Scanning: QR****")).size(), 5);
        QVERIFY(log.contains(QStringLiteral("Codigo update sacanner: QR****")));
        // The rest of the code must not appear anywhere in the log, while the request below still
        // carries it in full.
        QCOMPARE(log.matching(QStringLiteral("5T7W")).size(), 0);
        QVERIFY(server->waitForRequests(1));
        QCOMPARE(server->requests().at(0).field(QStringLiteral("AccessCode")), QStringLiteral("QR5T7W"));
    }
};

// The test class is declared in a .cpp file and uses Q_OBJECT, so the .moc file has to be included
// after it.
QTEST_MAIN(TestGuardStation)
#include "tst_guard_station.moc"
