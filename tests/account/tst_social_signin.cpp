// Facebook and Apple sign-in on the login screen, over doubles of the platform services,
// checked on the wire against a scripted loopback server.

#include "LoopbackServer.h"
#include "PushServiceDouble.h"
#include "RecordingSceneHost.h"
#include "SocialSignInDoubles.h"
#include "TestEnvironment.h"

#include "account/LoginController.h"
#include "state/AppDataConfig.h"
#include "state/EncryptedPreferences.h"
#include "state/PushNotificationsHandler.h"
#include "state/Settings.h"

#include <QtTest>

using namespace velmora;
using test::envelope;

namespace {

QString pref(const char* key)
{
    return EncryptedPreferences::Read(QString::fromLatin1(key));
}

// Without an e-mail the key is missing altogether, not present with an empty value.
QJsonObject facebookProfile(bool withEmail)
{
    QJsonObject profile { { QStringLiteral("id"), QStringLiteral("777") },
        { QStringLiteral("first_name"), QStringLiteral("Ana") },
        { QStringLiteral("last_name"), QStringLiteral("Ruiz") }, { QStringLiteral("name"), QStringLiteral("Ana Ruiz") },
        { QStringLiteral("gender"), QStringLiteral("female") },
        { QStringLiteral("birthday"), QStringLiteral("01/31/1991") } };
    if (withEmail)
        profile.insert(QStringLiteral("email"), QStringLiteral("ana@example.com"));
    return profile;
}

// The profile travels as JSON text inside a string field, so the client has to parse it a second
// time. The e-mail is the same whatever the request carried, which lets a case tell data taken
// from the answer from data that was sent.
QByteArray serviceAnswer()
{
    ProfileUserNeighbor u;
    u.Id = 9;
    u.Email = QStringLiteral("ana@example.com");
    return envelope(QStringLiteral("Success"), QString(),
        { { QStringLiteral("Profile"), QString::fromUtf8(json::toJson(u)) },
            { QStringLiteral("User"), QStringLiteral("ana@example.com") },
            { QStringLiteral("Password"), QStringLiteral("s3rvice") },
            { QStringLiteral("LastProperty"), QStringLiteral("none") } });
}

} // namespace

// The doubles are members and live through all cases, while server and host are made anew for each
// one. State the Facebook double gathers in a case must therefore be reset in init().
class TestSocialSignIn : public QObject {
    Q_OBJECT

    std::unique_ptr<test::LoopbackServer> server;
    std::unique_ptr<test::RecordingSceneHost> host;
    test::PushServiceDouble push;
    test::FacebookSignInDouble facebook;
    test::AppleSignInDouble apple;

private slots:
    void init()
    {
        test::freshRun();
        server = std::make_unique<test::LoopbackServer>();
        host = std::make_unique<test::RecordingSceneHost>(QStringLiteral("Login"));
        // Set back by hand because the double outlives the case; otherwise the counts and query
        // lists compared below would include earlier sign-ins.
        facebook.loggedIn = false;
        facebook.logIns = 0;
        facebook.queries.clear();
        facebook.accessToken = QStringLiteral("fb-access-777");
        FacebookSignIn::install(&facebook);
        AppleSignIn::install(&apple);
        PushNotificationsHandler::setService(&push);
        AppDataConfig::Instance()->UrlServer = server->baseUrl();
    }
    void cleanup()
    {
        test::freshRun();
        // The installed pointers refer to members of this fixture and are withdrawn after each
        // case. The cases' controllers are locals and already gone by now.
        FacebookSignIn::install(nullptr);
        AppleSignIn::install(nullptr);
        PushNotificationsHandler::setService(nullptr);
        host.reset();
        server.reset();
    }

    void theFacebookPersonReachesTheServer_data()
    {
        QTest::addColumn<bool>("withEmail");
        QTest::addColumn<QString>("email");
        QTest::newRow("with e-mail") << true << QStringLiteral("ana@example.com");
        // The expected address is built from the setting and not written out, so the row holds for
        // whatever domain is configured: "777" followed by that domain.
        QTest::newRow("without e-mail") << false << QStringLiteral("777") + Settings::current().facebookEmailDomain;
    }
    void theFacebookPersonReachesTheServer()
    {
        QFETCH(bool, withEmail);
        QFETCH(QString, email);
        // Queued before the sign-in starts, so the answer is ready when the request comes in.
        server->reply(200, serviceAnswer());
        LoginController login;
        login.LoginFacebookHandled();
        QCOMPARE(facebook.permissions,
            (QStringList {
                QStringLiteral("public_profile"), QStringLiteral("email"), QStringLiteral("user_birthday") }));
        // Plays the person's approval. The controller reacts within the call, as both queries are
        // compared right after it without a wait.
        facebook.finishLogIn(true);
        QCOMPARE(facebook.queries,
            (QStringList { QStringLiteral("/me?fields=first_name,id,email,name,birthday,gender,last_name"),
                QStringLiteral("/me/picture?type=square&height=128&width=128") }));
        emit facebook.profileAnswered(facebookProfile(withEmail));
        // Checked before the event loop runs again, while the service's answer cannot have been
        // handled yet.
        QCOMPARE(login.loader().TextLoad, QStringLiteral("Iniciando sesión con Facebook"));
        QVERIFY(server->waitForRequests(1));
        const auto& sent = server->requests().at(0);
        QCOMPARE(sent.endpoint(), QByteArray("LoginUserFacebook"));
        // The order must follow the field names in the loop below, since the two lists are
        // compared position by position.
        const QStringList expected { QStringLiteral("Ana Ruiz"), email, QStringLiteral("01/31/1991"),
            QStringLiteral("female"), QStringLiteral("Ruiz"), QStringLiteral("777"), QStringLiteral("fb-access-777") };
        QStringList fields;
        for (const char* name : { "name", "email", "birthday", "gender", "lastname", "id", "token" })
            fields.append(sent.field(QString::fromLatin1(name)));
        QCOMPARE(fields, expected);
        // The answer names "none" as last property, so the person is sent to register one and not
        // to the dashboard.
        WAIT_COMPARE(host->opened, QStringList { QStringLiteral("TokenRegister") });
        QCOMPARE(pref("LoggingType"), QStringLiteral("Facebook"));
        // Taken from the service's answer and not from the request: in the row without e-mail the
        // request carried 777 with the domain, yet this address is stored.
        QCOMPARE(pref("Nickname"), QStringLiteral("ana@example.com"));
        QCOMPARE(pref("Password"), QStringLiteral("s3rvice"));
        QCOMPARE(pref("CurrentProperty"), QStringLiteral("none"));
    }

    void anAppleSignInWithoutEmailSendsTheIdentifierWithTheDomain()
    {
        server->reply(200, serviceAnswer());
        LoginController login;
        login.LoginAppleIdHandled();
        QCOMPARE(apple.signIns, 1);
        // The third value, the e-mail, is null and the fourth is the identifier "a.1". The address
        // sent must therefore be "a.1" followed by the Apple domain setting.
        emit apple.signedIn(
            { QStringLiteral("Ana Ruiz"), QStringLiteral("id-token"), QString(), QStringLiteral("a.1") });
        QVERIFY(server->waitForRequests(1));
        const auto& sent = server->requests().at(0);
        QCOMPARE(sent.endpoint(), QByteArray("LoginUserApple"));
        QCOMPARE(sent.field(QStringLiteral("email")), QStringLiteral("a.1") + Settings::current().appleEmailDomain);
        QCOMPARE(sent.field(QStringLiteral("token")), QStringLiteral("id-token"));
        // The preference is written once the answer has been handled, which may be later than the
        // request's arrival, so it is waited for.
        WAIT_COMPARE(pref("LoggingType"), QStringLiteral("Apple"));
    }

    void aRefusedSocialLoginShowsTheServersMessageAndKeepsNothing()
    {
        // The refusal lies in the envelope's type; the HTTP status is still 200. A client that
        // looked at the status alone would take this for a successful login.
        server->reply(200, envelope(QStringLiteral("Error"), QStringLiteral("Cuenta bloqueada")));
        LoginController login;
        login.LoginFacebookHandled();
        facebook.finishLogIn(true);
        emit facebook.profileAnswered(facebookProfile(true));
        WAIT_VERIFY(login.alert().shown());
        QCOMPARE(login.alert().titleText(), QStringLiteral("Login de usuario incorrecto"));
        QCOMPARE(login.alert().Type, 1);
        QVERIFY(host->opened.isEmpty());
        // Compared as "not True" because a refused login need not have written the entry at all.
        QVERIFY(pref("Logged") != QStringLiteral("True"));
    }

    void aSignInWithoutFacebookSessionLogsOut()
    {
        // Starts from a logged-in state, so the "False" found below can only come from the logout.
        EncryptedPreferences::Write(QStringLiteral("Logged"), QStringLiteral("True"));
        LoginController login;
        login.LoginFacebookHandled();
        // The platform reports back without a session. The logout follows within this call, so the
        // checks need no wait, and no profile query may go out.
        facebook.finishLogIn(false);
        QCOMPARE(pref("Logged"), QStringLiteral("False"));
        QCOMPARE(host->opened.last(), QStringLiteral("Login"));
        QVERIFY(facebook.queries.isEmpty());
    }

    void aClosedLoginScreenReceivesNoEvent()
    {
        auto login = std::make_unique<LoginController>();
        login->LoginFacebookHandled();
        facebook.finishLogIn(true);
        // Destroyed between the login and the arrival of the profile, the moment at which a
        // connection that outlived the screen would call into a deleted object.
        login.reset();
        emit facebook.profileAnswered(facebookProfile(true));
        // Expects the wait to run out: with the screen gone, no one may pass the profile on to the
        // service.
        QVERIFY(!server->waitForRequests(1, 50));
    }

    void aRememberedFacebookLoginAsksTheServiceOnce()
    {
        // The first pair is spelled out because the list's element type is deduced from it; the
        // other two braces are then converted to that type.
        for (const auto& [key, value] :
            { std::pair { "Logged", "True" }, { "LoggingUser", "User" }, { "LoggingType", "Facebook" } })
            EncryptedPreferences::Write(QString::fromLatin1(key), QString::fromLatin1(value));
        LoginController login;
        login.Start();
        // Counted right after Start(), from the zero set in init(): one login call, made without a
        // tap on the button.
        QCOMPARE(facebook.logIns, 1);
    }
};

// The controllers and doubles need an event loop but no window system, so a QCoreApplication is
// enough.
QTEST_GUILESS_MAIN(TestSocialSignIn)
#include "tst_social_signin.moc"
