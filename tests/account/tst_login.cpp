// Login, the remembered session, the choice of property and logout, checked on the wire
// against a scripted loopback server.

#include "LoopbackServer.h"
#include "PushServiceDouble.h"
#include "RecordingSceneHost.h"
#include "TestEnvironment.h"

#include "account/LoginController.h"
#include "account/LogoutController.h"
#include "crypto/PreferenceCipher.h"
#include "state/AppDataConfig.h"
#include "state/EncryptedPreferences.h"
#include "state/PushNotificationsHandler.h"
#include "state/SecureToken.h"

#include <QtTest>

using namespace velmora;
using test::envelope;

namespace {

// Checks what the login code sends, stores and opens, with a new scripted server, scene recorder
// and push double for every test. The helpers first build the JSON a server would answer with and
// read or plant preferences. A test then scripts replies by endpoint with replyTo(), drives a
// LoginController, and waits for a scene, an alert or the loader to go. After that it compares the
// captured requests, the stored preferences and AppDataConfig. Replies have to be scripted before
// the call that needs them.
QString propertyJson(int id, const QString& name)
{
    NeighborProperty p;
    p.Id = id;
    p.Name = name;
    // Id and name are the only parts that vary; ownership and association are the same for every
    // home in these tests.
    p.IsOwner = true;
    AssociationNeighbor a;
    a.Id = 7;
    a.Name = QStringLiteral("Residencial Las Palmas");
    p.Assocation = a;
    // Written by the program's own serialiser, so a stored preference can be compared with this
    // text character by character.
    return QString::fromUtf8(json::toJson(p));
}

// The user's Id 42 comes back in later checks, as the push tag IdUser=42 and as the idUser field
// of requests. Only the status varies.
QString profileJson(const QString& status = QStringLiteral("Active"))
{
    ProfileUserNeighbor u;
    u.Id = 42;
    u.Name = QStringLiteral("María");
    u.LastName = QStringLiteral("López");
    u.Email = QStringLiteral("residente@velmora.test");
    u.Status = status;
    return QString::fromUtf8(json::toJson(u));
}

// Profile and LastProperty travel as strings that hold JSON themselves, so the receiver has to
// parse them after the envelope. That also lets a test send "none", an empty text or JSON that
// does not fit as the last property.
QByteArray loginAnswer(const QString& lastProperty, const QString& status = QStringLiteral("Active"))
{
    return envelope(QStringLiteral("Success"), QString(),
        { { QStringLiteral("Profile"), profileJson(status) }, { QStringLiteral("LastProperty"), lastProperty } });
}

// QString() equals any empty string in Qt, so a comparison with it does not tell a key never
// written from one that was emptied.
QString pref(const char* key)
{
    return EncryptedPreferences::Read(QString::fromLatin1(key));
}
void setPref(const char* key, const QString& value)
{
    EncryptedPreferences::Write(QString::fromLatin1(key), value);
}

// Plants the five preferences of a remembered login. The token is not among them: a test that
// needs one calls SecureToken::setToken() as well.
void rememberSystemLogin(const QString& user, const QString& password)
{
    setPref("Logged", QStringLiteral("True"));
    setPref("LoggingType", QStringLiteral("System"));
    setPref("LoggingUser", QStringLiteral("User"));
    setPref("Nickname", user);
    setPref("Password", password);
}

} // namespace

// Each test function, and each row of a data-driven one, runs between its own init() and
// cleanup(), so no request, scene or preference is meant to pass from one to the next.
class TestLogin : public QObject {
    Q_OBJECT

    std::unique_ptr<test::LoopbackServer> server;
    // Recreated for each run, so the list of opened scenes starts empty.
    std::unique_ptr<test::RecordingSceneHost> host;
    // Kept as a plain member and reset by assignment; the handler holds its address while a test
    // runs.
    test::PushServiceDouble push;

private slots:
    // The address is taken from the server just made, because each run has its own and the one
    // before is gone.
    void init()
    {
        test::freshRun();
        server = std::make_unique<test::LoopbackServer>();
        host = std::make_unique<test::RecordingSceneHost>(QStringLiteral("Login"));
        push = test::PushServiceDouble();
        PushNotificationsHandler::setService(&push);
        AppDataConfig::Instance()->UrlServer = server->baseUrl();
    }
    // Undoes init() in reverse order. Resetting the host here also means the next one is not built
    // while the old one still exists, which a bare assignment in init() would cause.
    void cleanup()
    {
        PushNotificationsHandler::setService(nullptr);
        host.reset();
        server.reset();
    }

    // With no remembered login, starting the screen must leave the network alone.
    void firstStartSendsNothing()
    {
        LoginController login;
        login.Start();
        // That something does not happen cannot be waited for with a condition, so the event loop
        // runs for a while before the lists are checked.
        QTest::qWait(50);
        QVERIFY(server->requests().isEmpty());
        QVERIFY(host->opened.isEmpty());
    }

    // Only the name is filled in. The alert is checked without waiting, as the refusal needs no
    // answer from the server.
    void emptyFormIsRefusedLocally()
    {
        LoginController login;
        login.ui(QStringLiteral("txtName")).setText(QStringLiteral("residente@velmora.test"));
        login.LoginUserHandled();
        QVERIFY(login.alert().shown());
        QCOMPARE(login.alert().titleText(), QStringLiteral("Datos de acceso requeridos"));
        QCOMPARE(login.alert().contentText(), QStringLiteral("Debes ingresar tus datos de acceso"));
        QCOMPARE(login.alert().Type, 1);
        // Gives a request sent by mistake time to reach the server before the list is found empty.
        QTest::qWait(20);
        QVERIFY(server->requests().isEmpty());
    }

    // Starting the screen is enough: the stored user and password go out without any typing, then
    // the dashboard opens and the device is registered for push messages.
    void storedLoginIsRepeatedAtOnceWithTheStoredToken()
    {
        rememberSystemLogin(QStringLiteral("residente@velmora.test"), QStringLiteral("velmora1"));
        // The token is made before the screen starts and kept aside, to prove both that the
        // request carries it and that the login does not replace it.
        SecureToken::setToken(QStringLiteral("residente@velmora.test"), QStringLiteral("velmora1"));
        const QString token = SecureToken::getToken();
        server->replyTo("LoginUser", 200, loginAnswer(propertyJson(5, QStringLiteral("Casa 12"))));
        server->replyTo("UpdatePushNotification", 200, envelope(QStringLiteral("Success")));

        LoginController login;
        login.Start();
        QVERIFY(server->waitForRequests(1));
        const auto& request = server->requests().at(0);
        QCOMPARE(request.endpoint(), QByteArray("LoginUser"));
        QCOMPARE(request.field(QStringLiteral("user")), QStringLiteral("residente@velmora.test"));
        QCOMPARE(request.field(QStringLiteral("password")), QStringLiteral("velmora1"));
        // The token follows "Basic " as it stands, with no further encoding in the header.
        QCOMPARE(request.header("Authorization"), "Basic " + token.toUtf8());

        WAIT_COMPARE(host->opened, QStringList { QStringLiteral("Dashboard") });
        QCOMPARE(SecureToken::getToken(), token); // the first login's token is kept
        // The tag is built from the Id in the answered profile, which is 42 here.
        QCOMPARE(push.tags, QStringList { QStringLiteral("IdUser=42") });
        QVERIFY(server->waitForRequests(2));
        QCOMPARE(server->requests().at(1).endpoint(), QByteArray("UpdatePushNotification"));
        QCOMPARE(server->requests().at(1).field(QStringLiteral("idUser")), QStringLiteral("42"));
        QCOMPARE(server->requests().at(1).field(QStringLiteral("PushNotificationId")), push.deviceId);
        // Waited for, since seeing the second request at the server does not mean that its answer
        // has been handled.
        WAIT_COMPARE(pref("CurrentIdPushNotifications"), push.deviceId);
    }

    // Goes through the form and checks everything a successful login leaves behind: the loader's
    // state, the preferences, the token and the shared profile and property.
    void aLoginIsRecorded()
    {
        server->replyTo("LoginUser", 200, loginAnswer(propertyJson(5, QStringLiteral("Casa 12"))));
        server->replyTo("UpdatePushNotification", 200, envelope(QStringLiteral("Success")));
        LoginController login;
        login.ui(QStringLiteral("txtName")).setText(QStringLiteral("residente@velmora.test"));
        login.ui(QStringLiteral("txtPassword")).setText(QStringLiteral("velmora1"));
        login.LoginUserHandled();
        // Holds right after the call returns, as the answer can only be handled once the event
        // loop runs.
        QVERIFY(login.loader().shown());
        QCOMPARE(login.loader().labelText(), QStringLiteral("Iniciando sesión"));
        WAIT_COMPARE(host->opened, QStringList { QStringLiteral("Dashboard") });
        QVERIFY(!login.loader().shown());
        QCOMPARE(pref("Logged"), QStringLiteral("True"));
        QCOMPARE(pref("LoggingType"), QStringLiteral("System"));
        QCOMPARE(pref("LoggingUser"), QStringLiteral("User"));
        QCOMPARE(pref("Nickname"), QStringLiteral("residente@velmora.test"));
        QCOMPARE(pref("UserProfile"), profileJson());
        QCOMPARE(pref("CurrentProperty"), propertyJson(5, QStringLiteral("Casa 12")));
        QCOMPARE(pref("SecureToken"), QStringLiteral("True"));
        // The token has two layers: the preference cipher with PrefsKey on the outside and,
        // inside, the Base64 text of user, colon and password. Undoing the outer layer makes the
        // content comparable.
        const QString inner = PreferenceCipher::Decrypt(SecureToken::getToken(), AppDataConfig::Instance()->PrefsKey);
        QCOMPARE(inner, SecureToken::ToBase64(QStringLiteral("residente@velmora.test:velmora1")));
        QCOMPARE(AppDataConfig::Instance()->CurrentProfileUser->Id, 42);
        QCOMPARE(AppDataConfig::Instance()->CurrentProperty->Id, 5);
    }

    // A refusal of the stored login is shown to the person but erases nothing, so the next start
    // can try the same credentials again.
    void aRefusedStoredLoginIsKept()
    {
        rememberSystemLogin(QStringLiteral("residente@velmora.test"), QStringLiteral("vieja"));
        // The refusal comes with HTTP status 200; only the status inside the envelope says that it
        // is an error.
        server->replyTo(
            "LoginUser", 200, envelope(QStringLiteral("Error"), QStringLiteral("Usuario o contraseña incorrectos")));
        LoginController login;
        login.Start();
        WAIT_VERIFY(login.alert().shown());
        QCOMPARE(login.alert().titleText(), QStringLiteral("Login de usuario incorrecto"));
        QCOMPARE(login.alert().contentText(), QStringLiteral("Usuario o contraseña incorrectos"));
        QCOMPARE(login.alert().Type, 1);
        QCOMPARE(pref("Logged"), QStringLiteral("True"));
        QCOMPARE(pref("Password"), QStringLiteral("vieja"));
        QVERIFY(host->opened.isEmpty());
    }

    // Unlike a refusal, a failed connection shows no alert, and here too the remembered login
    // stays.
    void aNetworkFailureKeepsTheStoredLogin()
    {
        rememberSystemLogin(QStringLiteral("residente@velmora.test"), QStringLiteral("velmora1"));
        // Replaces the address set by init() with a loopback port that is not this test's server,
        // so the connection fails without leaving the machine.
        AppDataConfig::Instance()->UrlServer = QStringLiteral("http://127.0.0.1:9/api/Mobile/");
        LoginController login;
        // Has to be announced before the message appears. Qt Test also fails the function if the
        // expected warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Response:  error: ")));
        login.Start();
        // With neither an alert nor a scene on this path, the hidden loader is the one sign that
        // the attempt is over.
        WAIT_VERIFY(!login.loader().shown());
        QVERIFY(!login.alert().shown());
        QCOMPARE(pref("Logged"), QStringLiteral("True"));
        QVERIFY(host->opened.isEmpty());
    }

    // The token after a typed login is made of what was typed, whatever the flag said before;
    // only the remembered credentials typed again keep the stored token.
    void aTypedLoginCarriesATokenOfTheTypedCredentials_data()
    {
        QTest::addColumn<QString>("storedUser");
        QTest::addColumn<QString>("storedPassword");
        // Adds a first round in which Start() sends the stored login and gets an error, before
        // anything is typed.
        QTest::addColumn<bool>("refusedFirst"); // the remembered login is refused at start-up
        QTest::addColumn<QString>("typedUser");
        QTest::addColumn<QString>("typedPassword");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("keepsStoredToken");

        const QString resident = QStringLiteral("residente@velmora.test");
        // Same user, but "vieja" is stored and "nueva-1" typed: the token must change although a
        // login was remembered.
        QTest::newRow("stored login refused, new password typed")
            << resident << QStringLiteral("vieja") << true << resident << QStringLiteral("nueva-1")
            << QStringLiteral("Active") << false;
        // Both user and password differ from the stored ones, and there is no refusal in between
        // to clear the way.
        QTest::newRow("another user typed over a remembered login")
            << resident << QStringLiteral("velmora1") << false << QStringLiteral("inquilino@velmora.test")
            << QStringLiteral("otra123") << QStringLiteral("Active") << false;
        // The stored password was velmora1 and temporal1 is typed. The login ends in a forced
        // change, and even then the token has to be the one of the temporary password.
        QTest::newRow("password reset over an existing token")
            << resident << QStringLiteral("velmora1") << false << resident << QStringLiteral("temporal1")
            << QStringLiteral("PasswordReset") << false;
        // The counterpart of the other rows: typed and stored credentials are equal, so the token
        // must stay exactly the same text.
        QTest::newRow("the remembered credentials typed again")
            << resident << QStringLiteral("velmora1") << false << resident << QStringLiteral("velmora1")
            << QStringLiteral("Active") << true;
    }
    // Plants a remembered login with its token, types the row's credentials over it and compares
    // the token before and after. Its content is checked too, so a token that merely changed would
    // not be enough.
    void aTypedLoginCarriesATokenOfTheTypedCredentials()
    {
        QFETCH(QString, storedUser);
        QFETCH(QString, storedPassword);
        QFETCH(bool, refusedFirst);
        QFETCH(QString, typedUser);
        QFETCH(QString, typedPassword);
        QFETCH(QString, status);
        QFETCH(bool, keepsStoredToken);
        rememberSystemLogin(storedUser, storedPassword);
        SecureToken::setToken(storedUser, storedPassword);
        const QString storedToken = SecureToken::getToken();
        // The flag already says that a token exists; the rows with new credentials show that this
        // must not stop a new one.
        QCOMPARE(pref("SecureToken"), QStringLiteral("True"));

        LoginController login;
        if (refusedFirst) {
            server->replyTo(
                "LoginUser", 200, envelope(QStringLiteral("Error"), QStringLiteral("Contraseña incorrecta")));
            login.Start();
            WAIT_VERIFY(login.alert().shown());
        }
        // Scripted only after the refusal has been answered, so the first login cannot receive
        // this reply by mistake.
        server->replyTo("LoginUser", 200, loginAnswer(propertyJson(5, QStringLiteral("Casa 12")), status));
        server->replyTo("UpdatePushNotification", 200, envelope(QStringLiteral("Success")));
        login.ui(QStringLiteral("txtName")).setText(typedUser);
        login.ui(QStringLiteral("txtPassword")).setText(typedPassword);
        login.LoginUserHandled();
        // The loader is used for the wait because it goes away in every row, while the
        // PasswordReset row opens no scene to wait for.
        WAIT_VERIFY(!login.loader().shown());

        const QString token = SecureToken::getToken();
        // Compares two booleans, so a row fails both when the token changes against expectation
        // and when it stays against it.
        QCOMPARE(token == storedToken, keepsStoredToken);
        // Holds in the last row as well, where the kept token was made of the same credentials
        // that are typed.
        QCOMPARE(PreferenceCipher::Decrypt(token, AppDataConfig::Instance()->PrefsKey),
            SecureToken::ToBase64(typedUser + QLatin1Char(':') + typedPassword));
        QCOMPARE(pref("SecureToken"), QStringLiteral("True"));
        // A forced change opens no dashboard and registers no device, so the remaining checks do
        // not apply to that row.
        if (status == QLatin1String("PasswordReset"))
            return;
        WAIT_COMPARE(host->opened, QStringList { QStringLiteral("Dashboard") });
        // Three requests with a refusal first (refused login, accepted login, push registration),
        // two without it.
        QVERIFY(server->waitForRequests(refusedFirst ? 3 : 2));
        const test::CapturedRequest& later = server->requests().last();
        QCOMPARE(later.endpoint(), QByteArray("UpdatePushNotification"));
        // The request after the login must already carry the token in force now, not the one read
        // before the login.
        QCOMPARE(later.header("Authorization"), "Basic " + token.toUtf8());
    }

    // A login with this status stops halfway: credentials and token are stored for what follows,
    // but the session does not count as logged in.
    void passwordResetAsksForANewPasswordOnly()
    {
        server->replyTo(
            "LoginUser", 200, loginAnswer(propertyJson(5, QStringLiteral("Casa 12")), QStringLiteral("PasswordReset")));
        LoginController login;
        // Checked beforehand, so that finding the panel shown later proves that the answer opened
        // it.
        QVERIFY(!login.ui(QStringLiteral("pnlChangePassword")).shown());
        login.LoginUser(QStringLiteral("residente@velmora.test"), QStringLiteral("temporal1"));
        WAIT_VERIFY(login.ui(QStringLiteral("pnlChangePassword")).shown());
        QVERIFY(login.ui(QStringLiteral("passwordChanged")).shown());
        QCOMPARE(pref("Nickname"), QStringLiteral("residente@velmora.test"));
        QCOMPARE(pref("Password"), QStringLiteral("temporal1"));
        QCOMPARE(pref("SecureToken"), QStringLiteral("True")); // emptied, then set by the new token
        // With Logged and the profile still empty, this half-finished login is not recorded as a
        // session to repeat.
        QCOMPARE(pref("Logged"), QString());
        QCOMPARE(pref("UserProfile"), QString());
        QVERIFY(host->opened.isEmpty());
        // The push service is not even initialised until a login goes all the way through.
        QVERIFY(push.initialised.isEmpty());
    }

    // The forced new password has a way out: a logout that keeps nothing of the temporary login,
    // after which the own password logs in as usual.
    void theForcedNewPasswordCanBeLeftForALogout()
    {
        server->replyTo(
            "LoginUser", 200, loginAnswer(propertyJson(5, QStringLiteral("Casa 12")), QStringLiteral("PasswordReset")));
        server->replyTo("UnlinkUser", 200, envelope(QStringLiteral("Success")));
        auto login = std::make_unique<LoginController>();
        login->ui(QStringLiteral("txtName")).setText(QStringLiteral("residente@velmora.test"));
        login->ui(QStringLiteral("txtPassword")).setText(QStringLiteral("temporal1"));
        login->LoginUserHandled();
        WAIT_VERIFY(login->ui(QStringLiteral("pnlChangePassword")).shown());
        // A new password typed but not sent, so that leaving has something to clear.
        login->ui(QStringLiteral("txtNewPassword")).setText(QStringLiteral("nueva12"));

        login->CancelChangePassword();
        QVERIFY(!login->ui(QStringLiteral("pnlChangePassword")).shown());
        for (const char* input : { "txtPassword", "txtNewPassword", "txtNewPassword2" })
            QVERIFY2(login->ui(QString::fromLatin1(input)).text().isEmpty(), input);
        // The recorder starts with an empty list, so this entry comes from the cancel and not from
        // the scene name it was created with.
        QCOMPARE(host->opened, QStringList { QStringLiteral("Login") });
        QVERIFY(!AppDataConfig::Instance()->CurrentProfileUser);
        for (const char* key : { "Nickname", "Password", "UserProfile" })
            QVERIFY2(pref(key).isEmpty(), key);
        QCOMPARE(pref("Logged"), QStringLiteral("False"));
        QCOMPARE(pref("SecureToken"), QStringLiteral("False")); // the next login makes its own token
        // Request 0 was the login; the next one has to be the logout's UnlinkUser, sent without
        // the person asking for a logout by name.
        QVERIFY(server->waitForRequests(2));
        QCOMPARE(server->requests().at(1).endpoint(), QByteArray("UnlinkUser"));
        // Leaves time for a stray ChangePassword request before all the captured ones are searched
        // for it.
        QTest::qWait(30);
        for (const auto& request : server->requests())
            QVERIFY(request.endpoint() != "ChangePassword");
        QVERIFY(push.initialised.isEmpty());

        // From here on the server accepts the own password with an Active profile, and the new
        // screen stands for the Login scene just opened.
        server->replyTo("LoginUser", 200, loginAnswer(propertyJson(5, QStringLiteral("Casa 12"))));
        login = std::make_unique<LoginController>();
        login->ui(QStringLiteral("txtName")).setText(QStringLiteral("residente@velmora.test"));
        login->ui(QStringLiteral("txtPassword")).setText(QStringLiteral("velmora1"));
        login->LoginUserHandled();
        WAIT_COMPARE(host->opened.last(), QStringLiteral("Dashboard"));
        // Proves that nothing of temporal1 is left: the content is the pair typed last.
        QCOMPARE(PreferenceCipher::Decrypt(SecureToken::getToken(), AppDataConfig::Instance()->PrefsKey),
            SecureToken::ToBase64(QStringLiteral("residente@velmora.test:velmora1")));
    }

    // The server can say "no home" in two ways, with the word none or with an empty text, and both
    // must lead to the same screen.
    void noPropertyLandsOnTokenRegister_data()
    {
        QTest::addColumn<QString>("lastProperty");
        QTest::newRow("none") << QStringLiteral("none");
        QTest::newRow("empty") << QString();
    }
    // Without a home the login still succeeds, but there is no current property and no push
    // registration: the login is the only request.
    void noPropertyLandsOnTokenRegister()
    {
        QFETCH(QString, lastProperty);
        server->replyTo("LoginUser", 200, loginAnswer(lastProperty));
        LoginController login;
        login.LoginUser(QStringLiteral("nuevo@velmora.test"), QStringLiteral("velmora1"));
        WAIT_COMPARE(host->opened, QStringList { QStringLiteral("TokenRegister") });
        QVERIFY(push.initialised.isEmpty());
        QVERIFY(!AppDataConfig::Instance()->CurrentProperty);
        QTest::qWait(20);
        QCOMPARE(server->requests().size(), 1);
    }

    // Each row gives what the device has stored; the server's answer is always Id 5. The expected
    // columns tell apart what ends up in the preference and what becomes the current property, as
    // the two may differ.
    void checkPropertyKeepsOrReplacesTheStoredChoice_data()
    {
        QTest::addColumn<QString>("storedText");
        QTest::addColumn<bool>("storedTextKept");
        QTest::addColumn<int>("currentId");
        QTest::addColumn<QString>("currentName");

        // A null text means that the preference is not written at all before the check.
        QTest::newRow("nothing stored") << QString() << false << 5 << QStringLiteral("Casa 12");
        // Written by another build, with its own spacing and an older name: same property.
        QTest::newRow("same Id stored") << QStringLiteral(
            "{ \"Id\" : 5,\n  \"Name\": \"Casa doce\", \"Extra\": [1, 2] }")
                                        << true << 5 << QStringLiteral("Casa 12");
        // Stored 9 against the server's 5: the preference is overwritten with home 5, while this
        // run goes on with home 9.
        QTest::newRow("other Id stored") << propertyJson(9, QStringLiteral("Depto 3")) << false << 9
                                         << QStringLiteral("Depto 3");
    }
    // Calls CheckProperty() directly, so no request is involved and the results can be compared at
    // once.
    void checkPropertyKeepsOrReplacesTheStoredChoice()
    {
        QFETCH(QString, storedText);
        QFETCH(bool, storedTextKept);
        QFETCH(int, currentId);
        QFETCH(QString, currentName);
        // This local text hides the member of the same name; here it is the server's property, not
        // the loopback server.
        const QString server = propertyJson(5, QStringLiteral("Casa 12"));
        if (!storedText.isNull())
            setPref("CurrentProperty", storedText);
        LoginController login;
        login.CheckProperty(server);
        // For the same Id the stored text has to survive unchanged, spacing and extra field
        // included, even though the current property takes its name from the server.
        QCOMPARE(pref("CurrentProperty"), storedTextKept ? storedText : server);
        QCOMPARE(AppDataConfig::Instance()->CurrentProperty->Id, currentId);
        QCOMPARE(AppDataConfig::Instance()->CurrentProperty->Name, currentName);
        QCOMPARE(host->opened, QStringList { QStringLiteral("Dashboard") });
    }

    // The case of differing Ids through a whole login: home 9 is used now, but the preference
    // already names home 5 for the next start.
    void theDevicesPropertyWinsForThisRun()
    {
        setPref("CurrentProperty", propertyJson(9, QStringLiteral("Depto 3")));
        server->replyTo("LoginUser", 200, loginAnswer(propertyJson(5, QStringLiteral("Casa 12"))));
        server->replyTo("UpdatePushNotification", 200, envelope(QStringLiteral("Success")));
        LoginController login;
        login.LoginUser(QStringLiteral("residente@velmora.test"), QStringLiteral("velmora1"));
        WAIT_COMPARE(host->opened, QStringList { QStringLiteral("Dashboard") });
        QCOMPARE(AppDataConfig::Instance()->CurrentProperty->Id, 9);
        QCOMPARE(pref("CurrentProperty"), propertyJson(5, QStringLiteral("Casa 12")));
    }

    // The answer is valid JSON, but its Id is a text where a number belongs. Nothing is stored or
    // opened, and no alert appears.
    void aPropertyThatDoesNotFitChangesNothing()
    {
        server->replyTo("LoginUser", 200, loginAnswer(QStringLiteral("{\"Id\":\"cinco\"}")));
        LoginController login;
        login.LoginUser(QStringLiteral("residente@velmora.test"), QStringLiteral("velmora1"));
        WAIT_VERIFY(!login.loader().shown());
        // The loader may go before the rest of the answer has had its effect, so the loop runs a
        // little longer before the checks.
        QTest::qWait(20);
        QVERIFY(host->opened.isEmpty());
        QVERIFY(!login.alert().shown());
        QCOMPARE(pref("CurrentProperty"), QString());
    }

    // Follows the token over a logout: it stays readable, because the unlink request still needs
    // it, and is replaced at the next login.
    void logoutThenLoginWithOtherCredentialsMakesANewToken()
    {
        server->replyTo("LoginUser", 200, loginAnswer(QStringLiteral("none")));
        server->replyTo("UnlinkUser", 200, envelope(QStringLiteral("Success")));
        auto login = std::make_unique<LoginController>();
        login->LoginUser(QStringLiteral("residente@velmora.test"), QStringLiteral("velmora1"));
        WAIT_COMPARE(host->opened.size(), 1);
        const QString first = SecureToken::getToken();
        // A login without a home registers no device, so an id is planted for the logout to send.
        setPref("CurrentIdPushNotifications", QStringLiteral("device-1"));

        LogoutController::Instance()->LogOutSession();
        QCOMPARE(host->opened.last(), QStringLiteral("Login"));
        QVERIFY(!AppDataConfig::Instance()->CurrentProfileUser);
        // Logout does not leave these keys absent: it writes the texts False, none and 0, which
        // later readers have to expect.
        QCOMPARE(pref("Logged"), QStringLiteral("False"));
        QCOMPARE(pref("LoggingType"), QStringLiteral("none"));
        QCOMPARE(pref("CurrentPropertyId"), QStringLiteral("0"));
        QCOMPARE(pref("SecureToken"), QStringLiteral("False"));
        QCOMPARE(SecureToken::getToken(), first); // still sent until the next login
        // The request reaches the server after LogOutSession() has returned. It still names user
        // 42, although the shared profile is already gone.
        QVERIFY(server->waitForRequests(2));
        const auto& unlink = server->requests().at(1);
        QCOMPARE(unlink.endpoint(), QByteArray("UnlinkUser"));
        QCOMPARE(unlink.field(QStringLiteral("idUser")), QStringLiteral("42"));
        QCOMPARE(unlink.field(QStringLiteral("IdPushNotification")), QStringLiteral("device-1"));
        QCOMPARE(unlink.header("Authorization"), "Basic " + first.toUtf8());

        login = std::make_unique<LoginController>();
        login->LoginUser(QStringLiteral("inquilino@velmora.test"), QStringLiteral("otra123"));
        // The three scenes are TokenRegister from the first login, Login from the logout and
        // TokenRegister from the second login.
        WAIT_COMPARE(host->opened.size(), 3);
        QVERIFY(SecureToken::getToken() != first);
        QCOMPARE(PreferenceCipher::Decrypt(SecureToken::getToken(), AppDataConfig::Instance()->PrefsKey),
            SecureToken::ToBase64(QStringLiteral("inquilino@velmora.test:otra123")));
    }

    // Destroys the screen while its request is under way. The answer must then find no one: no
    // scene opens and no login is recorded.
    void aClosedLoginScreenDropsTheAnswer()
    {
        server->hang();
        auto login = std::make_unique<LoginController>();
        login->LoginUser(QStringLiteral("residente@velmora.test"), QStringLiteral("velmora1"));
        // Makes sure that the request has left before the screen goes; otherwise the test could
        // pass with nothing to drop.
        QVERIFY(server->waitForRequests(1));
        login.reset();
        QTest::qWait(50);
        QVERIFY(host->opened.isEmpty());
        QCOMPARE(pref("Logged"), QString());
    }

    // Without a sign-in service on the device (and Twitter's is never offered) a social
    // button starts nothing: no request, no other screen, no alert.
    void aSocialButtonWithoutServiceSendsNothing_data()
    {
        // Holds the name of the method to call, as bytes because invokeMethod() takes a plain
        // character pointer.
        QTest::addColumn<QByteArray>("operation");
        QTest::newRow("Facebook") << QByteArray("LoginFacebookHandled");
        QTest::newRow("Apple") << QByteArray("LoginAppleIdHandled");
        QTest::newRow("Twitter") << QByteArray("LoginTwitterHandled");
    }
    // Depends on the test machine offering neither the Facebook nor the Apple service, which is
    // checked first so that a row cannot pass for another reason.
    void aSocialButtonWithoutServiceSendsNothing()
    {
        QFETCH(QByteArray, operation);
        LoginController login;
        QVERIFY(!login.FacebookAvailable());
        QVERIFY(!login.AppleAvailable());
        // Returns false when no method of that name can be invoked, so a renamed operation fails
        // its row instead of passing as one that sends nothing.
        QVERIFY(QMetaObject::invokeMethod(&login, operation.constData()));
        QVERIFY(!login.alert().shown());
        QVERIFY(host->opened.isEmpty());
        // The wait is expected to run out: no request may arrive within 50 milliseconds.
        QVERIFY(!server->waitForRequests(1, 50));
    }
};

// Needs only a QCoreApplication with its event loop, for the network and the waits.
QTEST_GUILESS_MAIN(TestLogin)
#include "tst_login.moc"
