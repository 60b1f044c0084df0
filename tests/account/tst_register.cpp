// Registration and the two password forms of the login screen, checked on the wire against a
// scripted loopback server: the e-mail rule, the order of the form's checks, the birthday sent,
// the refusals, and the forced change sent with the temporary password's token.

#include "LoopbackServer.h"
#include "RecordingSceneHost.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "account/LoginController.h"
#include "account/RegisterController.h"
#include "state/AppDataConfig.h"
#include "state/EncryptedPreferences.h"
#include "state/SecureToken.h"
#include "time/Clock.h"

#include <QtTest>

using namespace velmora;
using test::envelope;

namespace {

// Each test builds a controller, types into its fields through ui(), calls the handler the button
// would call, and then reads alerts, panels and the requests recorded by the loopback server.
// Answers are scripted before the handler runs, and what depends on them is waited for, because
// the handler returns before the answer has been processed. Checks made in the client are read at
// once and must leave the request list empty. The manual clock set from this moment makes an
// untouched birthday 07/04/2026; at 23:30, a conversion to UTC in a zone behind it would already
// give the 8th.
const QDateTime kNow(QDate(2026, 4, 7), QTime(23, 30));

// Values are matched to fields by position, so they must keep the order of the array below. The
// birthday is not among them and stays as the caller left it. value(i) gives an empty string past
// the end, so a short list leaves the last fields blank.
void fillRegistration(RegisterController& screen, const QStringList& values)
{
    const char* fields[] = { "txtName", "txtLastName", "txtEmail", "txtPassword", "txtPassword2" };
    for (int i = 0; i < 5; ++i)
        screen.ui(QString::fromLatin1(fields[i])).setText(values.value(i));
}

// Rows below change single entries by index: 2 is the e-mail, 3 and 4 are the two passwords. The
// password has exactly six characters, the shortest length the form accepts.
const QStringList kGoodForm { QStringLiteral("Elena"), QStringLiteral("Hernández"),
    QStringLiteral("elena@velmora.test"), QStringLiteral("abc123"), QStringLiteral("abc123") };

// A failed macro returns from this helper only: the test is marked as failed, but the caller goes
// on with its next line. The type is compared as a plain number; the rows below expect 1 for an
// incomplete form and 2 for an "Error" answer to the registration.
void verifyAlert(ScreenController& screen, const QString& title, const QString& content, int type)
{
    QVERIFY(screen.alert().shown());
    QCOMPARE(screen.alert().titleText(), title);
    QCOMPARE(screen.alert().contentText(), content);
    QCOMPARE(screen.alert().Type, type);
}

} // namespace

class TestRegister : public QObject {
    Q_OBJECT

    std::unique_ptr<test::LoopbackServer> server;
    // Records the scenes the controllers open. An empty opened list is how the tests show that a
    // form did not lead anywhere else.
    std::unique_ptr<test::RecordingSceneHost> host;

private slots:
    // Runs before every test and before every data row, so no row sees the requests or the
    // scripted answers of another. The server has to exist before its address can be written to
    // the configuration, and the controllers are built later, inside the tests.
    void init()
    {
        test::freshRun();
        Clock::useManualTime(kNow);
        server = std::make_unique<test::LoopbackServer>();
        host = std::make_unique<test::RecordingSceneHost>(QStringLiteral("Register"));
        AppDataConfig::Instance()->UrlServer = server->baseUrl();
    }
    // Runs after a failed test too. The manual clock is shared by the whole process, so it is
    // handed back here rather than at the end of each test.
    void cleanup()
    {
        host.reset();
        server.reset();
        Clock::useSystemTime();
    }

    // The rows describe a loose rule: exactly one @, and after it a dot that is not the last
    // character. "elena@velmora." has its only dot at the end and is refused, while
    // "elena@velmora..test" passes because a dot is followed by more text. Nothing is asked of the
    // part before the @, which may even be empty.
    void theEmailRule_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << "elena@velmora.test" << true;
        QTest::newRow("sub-domains") << "a@b.c.mx" << true;
        QTest::newRow("nothing before the @") << "@velmora.test" << true;
        QTest::newRow("no dot after the @") << "elena@velmora" << false;
        QTest::newRow("ends with a dot") << "elena@velmora." << false;
        QTest::newRow("two @") << "elena@casa@velmora.test" << false;
        QTest::newRow("no @") << "elena.velmora.test" << false;
        QTest::newRow("dot only before the @") << "el.ena@velmora" << false;
        QTest::newRow("empty domain part inside") << "elena@velmora..test" << true;
    }
    void theEmailRule()
    {
        QFETCH(QString, email);
        QFETCH(bool, accepted);
        QCOMPARE(RegisterController::VerifyEmailAddress(email), accepted);
    }

    // The rows fix the order of the checks: required fields, e-mail format, password length, equal
    // passwords. A row with several mistakes expects the message of the earliest one, so
    // reordering the checks in the controller breaks it.
    void theFirstFailingCheckShowsAndNothingIsSent_data()
    {
        QTest::addColumn<QStringList>("form");
        QTest::addColumn<QString>("content");
        const QString required = QStringLiteral("Debes completar los campos requeridos");
        for (int i = 0; i < 5; ++i) {
            QStringList form = kGoodForm;
            form[i].clear();
            // An empty field wins over every later check, even a bad e-mail.
            if (i != 2)
                form[2] = QStringLiteral("sin-arroba");
            QTest::addRow("field %d empty", i) << form << required;
        }
        // Three mistakes at once: no dot after the @, three characters in the password, and a
        // different repetition. The e-mail message has to win.
        QTest::newRow("bad e-mail before short password") << QStringList { kGoodForm[0], kGoodForm[1],
            QStringLiteral("elena@velmora"), QStringLiteral("123"), QStringLiteral("456") }
                                                          << QStringLiteral("El correo no tiene el formato correcto");
        // Five characters against five different ones: both the length and the comparison fail,
        // and the length is reported.
        QTest::newRow("short password before the mismatch") << QStringList {
            kGoodForm[0], kGoodForm[1], kGoodForm[2], QStringLiteral("12345"), QStringLiteral("54321")
        } << QStringLiteral("La contraseña debe tener al menos 6 caracteres");
        // Both passwords have six characters and differ in the last, so the comparison is the only
        // check left to fail.
        QTest::newRow("mismatch") << QStringList { kGoodForm[0], kGoodForm[1], kGoodForm[2], QStringLiteral("abc123"),
            QStringLiteral("abc124") }
                                  << QStringLiteral("Las contraseñas no coinciden");
    }
    void theFirstFailingCheckShowsAndNothingIsSent()
    {
        QFETCH(QStringList, form);
        QFETCH(QString, content);
        RegisterController screen;
        fillRegistration(screen, form);
        screen.RegisterHandled();
        verifyAlert(screen, QStringLiteral("Formulario incompleto"), content, 1);
        // Runs the event loop for a moment so that a request sent by mistake could reach the
        // server. Without it the list would be empty whatever the handler had done.
        QTest::qWait(30);
        QVERIFY(server->requests().isEmpty());
    }

    void aSixCharacterPasswordRegistersWithTodayAsAnUntouchedBirthday()
    {
        server->replyTo("RegisterUser", 200, envelope(QStringLiteral("Success"), QStringLiteral("Usuario creado")));
        RegisterController screen;
        screen.dtBirthday().Open(); // the view opens the field: today, untouched
        fillRegistration(screen, kGoodForm);
        screen.RegisterHandled();
        // Read before the event loop runs again, so this is the text shown while the answer is
        // still pending.
        QCOMPARE(screen.loader().TextLoad, QStringLiteral("Registrando"));
        QVERIFY(server->waitForRequests(1));
        const auto& request = server->requests().at(0);
        QCOMPARE(request.endpoint(), QByteArray("RegisterUser"));
        // The parts are compared in order, so their sequence is fixed as well as their content.
        // The repeated password is not among them: it is checked in the form and never sent.
        const QList<std::pair<QString, QString>> expected { { QStringLiteral("name"), QStringLiteral("Elena") },
            { QStringLiteral("lastname"), QStringLiteral("Hernández") },
            { QStringLiteral("birthday"), QStringLiteral("07/04/2026") },
            { QStringLiteral("email"), QStringLiteral("elena@velmora.test") },
            { QStringLiteral("password"), QStringLiteral("abc123") } };
        // Compared first because a failure leaves the test here, before the loop could read past
        // the end of a shorter list.
        QCOMPARE(request.parts.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(request.parts.at(i).name, expected.at(i).first);
            QCOMPARE(request.parts.at(i).text(), expected.at(i).second);
        }
        // The server having the request does not mean the controller has handled the answer, hence
        // the wait. The checks after it do not wait: form and loader must be hidden by the time
        // the welcome panel shows.
        WAIT_VERIFY(screen.ui(QStringLiteral("welcome")).shown());
        QVERIFY(!screen.ui(QStringLiteral("RegisterForm")).shown());
        QVERIFY(!screen.loader().shown());
        QVERIFY(host->opened.isEmpty()); // registering does not log in
    }

    void aChosenBirthdayIsSentAsDayMonthYear()
    {
        server->replyTo("RegisterUser", 200, envelope(QStringLiteral("Success")));
        RegisterController screen;
        screen.dtBirthday().Open();
        // Day 5 and month 3 are both possible as either part, so a swap would go out as 03/05/1990
        // and be caught.
        screen.dtBirthday().SetCustomDate(QDate(1990, 3, 5));
        screen.dtBirthday().SetDatetime();
        fillRegistration(screen, kGoodForm);
        screen.RegisterHandled();
        QVERIFY(server->waitForRequests(1));
        QCOMPARE(server->requests().at(0).field(QStringLiteral("birthday")), QStringLiteral("05/03/1990"));
    }

    // All three answers come with HTTP status 200; the type inside the envelope alone decides the
    // outcome. "Warnning" is the exact spelling the client has to match. An alertType of -1 marks
    // the row in which no alert may appear.
    void refusalsOfTheRegistration_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("alertType");
        QTest::newRow("warning") << "Warnning"
                                 << "No se ha creado el usuario" << 1;
        QTest::newRow("error") << "Error"
                               << "Error al crear el usuario" << 2;
        QTest::newRow("other") << "Info"
                               << "" << -1;
    }
    void refusalsOfTheRegistration()
    {
        QFETCH(QString, type);
        QFETCH(QString, title);
        QFETCH(int, alertType);
        server->replyTo("RegisterUser", 200, envelope(type, QStringLiteral("El correo ya está registrado")));
        RegisterController screen;
        // The birthday field is not opened here, and the request is still expected to go out.
        fillRegistration(screen, kGoodForm);
        screen.RegisterHandled();
        QVERIFY(server->waitForRequests(1));
        // The hidden loader is the sign that the answer has been handled. It serves all three
        // rows, since the last one has no alert to wait for, and testing for a missing alert any
        // earlier would prove nothing.
        WAIT_VERIFY(!screen.loader().shown());
        if (alertType < 0)
            QVERIFY(!screen.alert().shown());
        else
            verifyAlert(screen, title, QStringLiteral("El correo ya está registrado"), alertType);
        QVERIFY(screen.ui(QStringLiteral("RegisterForm")).shown());
        QVERIFY(!screen.ui(QStringLiteral("welcome")).shown());
        QCOMPARE(screen.ui(QStringLiteral("txtName")).text(), QStringLiteral("Elena")); // the form stays filled
    }

    // One controller goes through an empty form, a refusal and a success in turn, so each step
    // also starts from what the step before left on the screen.
    void theForgottenPasswordForm()
    {
        LoginController login;
        QVERIFY(!login.ui(QStringLiteral("pnlForgotPassword")).shown());
        login.ShowForgotPassword();
        QVERIFY(login.ui(QStringLiteral("pnlForgotPassword")).shown());
        QVERIFY(login.ui(QStringLiteral("passwordForgot")).shown());
        login.ForgotPasswordHandled();
        verifyAlert(login, QStringLiteral("Recuperar contraseña"), QStringLiteral("Escribe el correo electrónico"), 1);
        QTest::qWait(30);
        QVERIFY(server->requests().isEmpty());

        // These two answers name no endpoint and are used in the order they are queued: the first
        // submission is refused, the second succeeds.
        server->reply(200, envelope(QStringLiteral("Error"), QStringLiteral("Intenta más tarde")));
        server->reply(200, envelope(QStringLiteral("Success")));
        login.ui(QStringLiteral("txtEmailForgot")).setText(QStringLiteral("elena@velmora.test"));
        login.ForgotPasswordHandled();
        QCOMPARE(login.loader().TextLoad, QStringLiteral("Recuperando contraseña"));
        QVERIFY(server->waitForRequests(1));
        QCOMPARE(server->requests().at(0).endpoint(), QByteArray("ForgotPassword"));
        QCOMPARE(server->requests().at(0).field(QStringLiteral("email")), QStringLiteral("elena@velmora.test"));
        // The alert for the empty e-mail was never closed by the test, so waiting for shown()
        // could end at once on the old alert. The new text is what tells that the answer has
        // arrived.
        WAIT_COMPARE(login.alert().contentText(), QStringLiteral("Intenta más tarde"));
        // An "Error" answer gives an alert of type 1 here, where the registration form uses 2.
        verifyAlert(login, QStringLiteral("Recuperar contraseña"), QStringLiteral("Intenta más tarde"), 1);
        QVERIFY(login.ui(QStringLiteral("passwordForgot")).shown());

        // The e-mail is still in its field after the refusal, so the form can be sent again
        // without typing.
        login.ForgotPasswordHandled();
        WAIT_VERIFY(login.ui(QStringLiteral("successForgot")).shown());
        QVERIFY(!login.ui(QStringLiteral("passwordForgot")).shown());
        QVERIFY(login.ui(QStringLiteral("pnlForgotPassword")).shown());

        // Opened again, the sheet starts from its form.
        login.CloseForgotPassword();
        QVERIFY(!login.ui(QStringLiteral("pnlForgotPassword")).shown());
        login.ShowForgotPassword();
        QVERIFY(login.ui(QStringLiteral("passwordForgot")).shown());
        QVERIFY(!login.ui(QStringLiteral("successForgot")).shown());
    }

    // Both fields are measured before they are compared: "abc123" with "abc" differs as well, yet
    // the length message is expected. The missing user is looked for last, so that row needs a
    // valid pair of passwords to get that far.
    void theForcedChangeChecks_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("type");
        QTest::newRow("short") << "abc12"
                               << "abc12" << true << "Escribe la nueva contraseña" << 1;
        QTest::newRow("short repetition") << "abc123"
                                          << "abc" << true << "Escribe la nueva contraseña" << 1;
        QTest::newRow("differ") << "abc123"
                                << "abc124" << true << "Las contraseñas no coinciden" << 1;
        QTest::newRow("no user") << "abc123"
                                 << "abc123" << false << "Error al obtener información de usuario" << 2;
    }
    void theForcedChangeChecks()
    {
        QFETCH(QString, password);
        QFETCH(QString, repeated);
        QFETCH(bool, loggedIn);
        QFETCH(QString, content);
        QFETCH(int, type);
        // A default profile is enough, since these checks only need a user to be present. In the
        // other row nothing is assigned after the fresh start in init().
        if (loggedIn)
            AppDataConfig::Instance()->CurrentProfileUser = ProfileUserNeighbor {};
        LoginController login;
        login.ui(QStringLiteral("txtNewPassword")).setText(password);
        login.ui(QStringLiteral("txtNewPassword2")).setText(repeated);
        login.ChangePasswordHandled();
        verifyAlert(login, QStringLiteral("Nueva contraseña"), content, type);
        QTest::qWait(30);
        QVERIFY(server->requests().isEmpty());
    }

    // The status in the profile makes the login open the change panel instead of a scene. The new
    // password then goes out under the token that login left behind, and success clears the stored
    // session so that the user has to log in again.
    void theForcedChangeGoesWithTheTemporaryPasswordsTokenAndResetsTheLogin()
    {
        ProfileUserNeighbor user;
        user.Id = 42;
        user.Status = QStringLiteral("PasswordReset");
        // The profile travels as JSON text inside a string field of the envelope, not as a nested
        // object.
        const QString profileJson = QString::fromUtf8(json::toJson(user));
        server->replyTo("LoginUser", 200,
            envelope(QStringLiteral("Success"), QString(),
                { { QStringLiteral("Profile"), profileJson },
                    { QStringLiteral("LastProperty"), QStringLiteral("none") } }));
        server->replyTo("ChangePassword", 200, envelope(QStringLiteral("Success")));
        // Created before either password is typed, so the check at the end covers the login as
        // well as the change.
        test::LogCapture log;
        LoginController login;
        login.ui(QStringLiteral("txtName")).setText(QStringLiteral("elena@velmora.test"));
        login.ui(QStringLiteral("txtPassword")).setText(QStringLiteral("temporal7"));
        login.LoginUserHandled();
        WAIT_VERIFY(login.ui(QStringLiteral("pnlChangePassword")).shown());
        // Copied now because the successful change overwrites the stored token, and both the
        // header and the log are compared with it later.
        const QString temporaryToken = SecureToken::getToken();
        QVERIFY(!temporaryToken.isEmpty());

        login.ui(QStringLiteral("txtNewPassword")).setText(QStringLiteral("nueva123"));
        login.ui(QStringLiteral("txtNewPassword2")).setText(QStringLiteral("nueva123"));
        login.ChangePasswordHandled();
        QCOMPARE(login.loader().TextLoad, QStringLiteral("Cambiando password"));
        QVERIFY(server->waitForRequests(2));
        // Index 0 is the login, so the change is the second request.
        const auto& request = server->requests().at(1);
        QCOMPARE(request.endpoint(), QByteArray("ChangePassword"));
        QCOMPARE(request.field(QStringLiteral("password")), QStringLiteral("nueva123"));
        QCOMPARE(request.field(QStringLiteral("idUser")), QStringLiteral("42"));
        QCOMPARE(request.header("Authorization"), "Basic " + temporaryToken.toUtf8());

        WAIT_VERIFY(login.ui(QStringLiteral("successChangedPassword")).shown());
        QVERIFY(!login.ui(QStringLiteral("passwordChanged")).shown());
        QCOMPARE(login.ui(QStringLiteral("txtPassword")).text(), QString());
        // The preferences hold text, not booleans: a closed session is the word "False" in both
        // Logged and SecureToken, while the password is emptied.
        QCOMPARE(EncryptedPreferences::Read(QStringLiteral("Logged")), QStringLiteral("False"));
        QCOMPARE(EncryptedPreferences::Read(QStringLiteral("Password")), QString());
        QCOMPARE(EncryptedPreferences::Read(QStringLiteral("SecureToken")), QStringLiteral("False"));
        QVERIFY(host->opened.isEmpty());
        // On failure the whole captured log is printed, which shows the line that held the secret.
        for (const QString& secret : { QStringLiteral("temporal7"), QStringLiteral("nueva123"), temporaryToken })
            QVERIFY2(!log.contains(secret), qPrintable(log.texts().join(QLatin1Char('\n'))));
    }

    void aRefusedForcedChangeKeepsTheForm()
    {
        ProfileUserNeighbor user;
        user.Id = 42;
        // The user is set directly instead of logging in, so the request made here is the only one
        // the server gets.
        AppDataConfig::Instance()->CurrentProfileUser = user;
        server->replyTo("ChangePassword", 200,
            envelope(QStringLiteral("Error"), QStringLiteral("Token de autorización no válido")));
        LoginController login;
        // Shown by hand because no login has opened the panel. Otherwise the check that the form
        // is still there would not start from a visible form.
        login.ui(QStringLiteral("passwordChanged")).show();
        login.ui(QStringLiteral("txtNewPassword")).setText(QStringLiteral("nueva123"));
        login.ui(QStringLiteral("txtNewPassword2")).setText(QStringLiteral("nueva123"));
        login.ChangePasswordHandled();
        WAIT_VERIFY(login.alert().shown());
        verifyAlert(
            login, QStringLiteral("Recuperar contraseña"), QStringLiteral("Token de autorización no válido"), 1);
        QVERIFY(login.ui(QStringLiteral("passwordChanged")).shown());
        QVERIFY(!login.ui(QStringLiteral("successChangedPassword")).shown());
    }
};

// Gives the test a core application with an event loop and no GUI. The moc output is included
// after it because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestRegister)
#include "tst_register.moc"
