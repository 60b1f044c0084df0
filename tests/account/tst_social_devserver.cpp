// Facebook and Apple sign-in from end to end: the desktop browser flow against the stand-in
// server's demo identity provider (the browser's part played by the test), then the service
// login and the routing of the login screen.

#include "DevServer.h"
#include "RecordingSceneHost.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "account/LoginController.h"
#include "account/LogoutController.h"
#include "platform/DesktopSocialSignIn.h"
#include "state/AppDataConfig.h"
#include "state/EncryptedPreferences.h"
#include "state/Settings.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

using namespace velmora;

namespace {

// The ampersand entity is decoded last. Done first, it would turn an escaped "&amp;lt;" into
// "&lt;" and the next step into "<", one level too many. The text is taken by value, so the
// caller's string keeps its entities.
QString htmlUnescaped(QString text)
{
    return text.replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// The hidden fields of the consent form whose button names the person.
QUrlQuery consentOf(const QString& page, const QString& person)
{
    // Stays empty when no form on the page names the person; the consent is then posted without
    // any fields.
    QUrlQuery fields;
    // Each piece holds the text up to one closing tag, so fields of the other persons' forms stay
    // out of the answer. The piece after the last form has no button and is skipped as well.
    for (const QString& form : page.split(QStringLiteral("</form>"))) {
        if (!form.contains(QStringLiteral("Continuar como ") + person))
            continue;
        // Compiled once for all calls. It expects the attributes in the order type, name, value
        // with double quotes; an input written in another way is passed over.
        static const QRegularExpression hidden(
            QStringLiteral("<input type=\"hidden\" name=\"(\\w+)\" value=\"([^\"]*)\">"));
        // QUrlQuery takes its items in encoded form, so the value is unescaped from HTML and then
        // percent-encoded. A value "a+b&c" goes in as "a%2Bb%26c"; left raw, its "&" would start a
        // new field and its "+" would be read as a space.
        for (const auto& match : hidden.globalMatch(form))
            fields.addQueryItem(
                match.captured(1), QString::fromLatin1(QUrl::toPercentEncoding(htmlUnescaped(match.captured(2)))));
        fields.addQueryItem(QStringLiteral("decision"), QStringLiteral("allow"));
    }
    return fields;
}

// The system browser as the demo person uses it: opens the authorization page, taps
// "Continuar como <person>" and follows the provider's redirect to the client's listener.
class DemoBrowser : public QObject {
public:
    // Has to match the name on the consent button. It is read when the page has arrived, not when
    // Open() is called, so it must stay unchanged until then.
    QString person;
    // One entry for each call of Open(), cleared by init(), so its size is the number of browser
    // launches in the running case.
    QStringList opened;
    QString consentPage;

    // Only starts the first request and returns; page, consent and redirect follow one another
    // through finished signals. The caller must therefore keep the event loop running for the
    // sign-in to get any further.
    bool Open(const QUrl& address)
    {
        opened.append(address.toString());
        QNetworkReply* page = m_network.get(QNetworkRequest(address));
        connect(page, &QNetworkReply::finished, this, [this, page, address] {
            page->deleteLater();
            consentPage = QString::fromUtf8(page->readAll());
            // Resolving a relative name swaps the last path segment and drops the query:
            // /identity/facebook/authorize?... becomes /identity/facebook/consent. The same line
            // thus serves both providers.
            QNetworkRequest consent(address.resolved(QUrl(QStringLiteral("consent"))));
            consent.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
            // The redirect must not be followed by the network manager: the address in its
            // Location header is read below and fetched as a separate request.
            consent.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
            QNetworkReply* answer
                = m_network.post(consent, consentOf(consentPage, person).query(QUrl::FullyEncoded).toUtf8());
            connect(answer, &QNetworkReply::finished, this, [this, answer] {
                answer->deleteLater();
                const QUrl back = answer->header(QNetworkRequest::LocationHeader).toUrl();
                // This request is what brings the provider's result to the client's listener. The
                // page it returns is of no interest, so the reply just deletes itself.
                QNetworkReply* done = m_network.get(QNetworkRequest(back));
                connect(done, &QNetworkReply::finished, done, &QObject::deleteLater);
            });
        });
        // Given before any request has finished. A failure further on shows itself as a sign-in
        // that never completes, and so as a timeout in the waiting case.
        return true;
    }

private:
    // Separate from the manager the sign-in uses, so cookies set by the provider's pages stay with
    // the browser.
    QNetworkAccessManager m_network;
};

int countOf(const QString& log, const QString& endpoint)
{
    // The trailing blank makes the endpoint match as a whole: counting "LoginUser" does not also
    // count "POST LoginUserFacebook ".
    return int(log.count(QStringLiteral("POST ") + endpoint + QLatin1Char(' ')));
}

} // namespace

// One server, one browser and one pair of sign-ins serve all cases, while each case makes its own
// controllers. Members are destroyed in reverse order, so the sign-ins go before the manager and
// browser they use, and the server before the directory that holds its database.
class TestSocialDevServer : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<test::DevServer> server;
    QNetworkAccessManager network;
    DemoBrowser browser;
    std::unique_ptr<DesktopFacebookSignIn> facebook;
    std::unique_ptr<DesktopAppleSignIn> apple;
    // The settings as they were before initTestCase() changed the two domains; cleanupTestCase()
    // puts them back.
    Settings saved;

    QUrl at(const QString& path) const { return QUrl(server->baseUrl().toString() + path); }

    bool signedInAs(const QString& email)
    {
        // An absent user gives false, so the helper can be called before anyone has signed in.
        const auto& user = AppDataConfig::Instance()->CurrentProfileUser;
        return user && user->Email == email;
    }

private slots:
    void initTestCase()
    {
        server = std::make_unique<test::DevServer>(dir.filePath(QStringLiteral("social.sqlite")));
        QVERIFY(server->start());
        saved = Settings::current();
        Settings::current().facebookEmailDomain = QStringLiteral("@fb.example");
        Settings::current().appleEmailDomain = QStringLiteral("@apple.example");
        // Both sign-ins get the same opener, so browser.opened counts their launches together.
        auto open = [this](const QUrl& address) { return browser.Open(address); };
        facebook = std::make_unique<DesktopFacebookSignIn>(
            OAuthProvider { at(QStringLiteral("/identity/facebook/authorize")),
                at(QStringLiteral("/identity/facebook/token")), QStringLiteral("velmora-test"),
                QStringLiteral("public_profile,email,user_birthday") },
            at(QStringLiteral("/identity/facebook")).toString(), &network, open);
        apple = std::make_unique<DesktopAppleSignIn>(OAuthProvider { at(QStringLiteral("/identity/apple/authorize")),
                                                         at(QStringLiteral("/identity/apple/token")),
                                                         QStringLiteral("velmora-test"), QStringLiteral("name email") },
            // Without a manager handed in, as the client makes it: the sign-in makes its own.
            at(QStringLiteral("/identity/apple/me")), nullptr, open);
        // The fixture keeps ownership and hands out plain pointers; they have to be withdrawn in
        // cleanupTestCase() before the objects are destroyed.
        FacebookSignIn::install(facebook.get());
        AppleSignIn::install(apple.get());
    }

    void cleanupTestCase()
    {
        test::freshRun();
        FacebookSignIn::install(nullptr);
        AppleSignIn::install(nullptr);
        Settings::current() = saved;
    }

    void init()
    {
        test::freshRun();
        AppDataConfig::Instance()->UrlServer = server->apiUrl();
        browser.opened.clear();
        facebook->LogOut(); // each case starts without a Facebook session
    }

    void aFacebookSignInThroughTheDemoProviderOpensTheDashboard()
    {
        browser.person = QStringLiteral("Mariana Fuentes");
        test::RecordingSceneHost host(QStringLiteral("Login"));
        LoginController screen;
        QVERIFY(screen.FacebookAvailable());
        screen.LoginFacebookHandled();
        // The sign-in needs several round trips, so the result is waited for. Comparing the whole
        // list also catches a second scene being opened.
        WAIT_COMPARE(host.opened, QStringList { QStringLiteral("Dashboard") });

        QCOMPARE(browser.opened.size(), 1);
        const QUrlQuery asked(QUrl(browser.opened.first()));
        QCOMPARE(asked.queryItemValue(QStringLiteral("code_challenge_method")), QStringLiteral("S256"));
        QVERIFY(QUrl(asked.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded)).host()
            == QStringLiteral("127.0.0.1"));
        QVERIFY(!asked.queryItemValue(QStringLiteral("state")).isEmpty());
        QVERIFY(browser.consentPage.contains(QStringLiteral("sin correo electrónico")));

        QVERIFY(signedInAs(QStringLiteral("mariana.fuentes@example.com")));
        QCOMPARE(EncryptedPreferences::Read(QStringLiteral("LoggingType")), QStringLiteral("Facebook"));
        QCOMPARE(EncryptedPreferences::Read(QStringLiteral("Nickname")), QStringLiteral("mariana.fuentes@example.com"));
        // The password comes from the service, so the case can check its presence but not its
        // value.
        QVERIFY(!EncryptedPreferences::Read(QStringLiteral("Password")).isEmpty());
        // Must hold before the request below, which dereferences the property for its id.
        QVERIFY(AppDataConfig::Instance()->CurrentProperty);
        // The picture may arrive after the dashboard has opened, hence a wait and not a plain
        // check.
        WAIT_VERIFY(!AppDataConfig::Instance()->PictureProfile.isNull());

        // The service credentials make a token the server accepts.
        Form form;
        form.AddField(QStringLiteral("idUser"), QString::number(AppDataConfig::Instance()->CurrentProfileUser->Id));
        form.AddField(QStringLiteral("idProperty"), QString::number(AppDataConfig::Instance()->CurrentProperty->Id));
        const auto properties = test::clientPost(QStringLiteral("GetPropertiesNeighborByUser"), form);
        QVERIFY(properties);
        QCOMPARE(properties->Type, QStringLiteral("Success"));
    }

    void aFacebookPersonWithoutEmailGetsTheIdWithTheDomainSetting()
    {
        browser.person = QStringLiteral("Diego Ramos");
        test::RecordingSceneHost host(QStringLiteral("Login"));
        LoginController screen;
        screen.LoginFacebookHandled();
        WAIT_COMPARE(host.opened, QStringList { QStringLiteral("TokenRegister") });
        // The expected address is the person's id 10150000000000002 followed by the "@fb.example"
        // set in initTestCase().
        QVERIFY(signedInAs(QStringLiteral("10150000000000002@fb.example")));
        QCOMPARE(
            EncryptedPreferences::Read(QStringLiteral("Nickname")), QStringLiteral("10150000000000002@fb.example"));
    }

    void anAppleSignInWithoutEmailGetsTheIdentifierWithTheDomainSetting()
    {
        browser.person = QStringLiteral("Tomás Vega");
        test::RecordingSceneHost host(QStringLiteral("Login"));
        LoginController screen;
        QVERIFY(screen.AppleAvailable());
        screen.LoginAppleIdHandled();
        WAIT_COMPARE(host.opened, QStringList { QStringLiteral("TokenRegister") });
        QVERIFY(signedInAs(QStringLiteral("001234.5f0e6a1b.apple.0002@apple.example")));
        QCOMPARE(EncryptedPreferences::Read(QStringLiteral("LoggingType")), QStringLiteral("Apple"));
    }

    void aSecondSignInAfterLogoutSendsOneLoginUserFacebook()
    {
        browser.person = QStringLiteral("Mariana Fuentes");
        test::RecordingSceneHost host(QStringLiteral("Login"));
        // Held by pointer so that the screen can be replaced later in the case while the host
        // lives on.
        auto screen = std::make_unique<LoginController>();
        screen->LoginFacebookHandled();
        WAIT_COMPARE(host.opened, QStringList { QStringLiteral("Dashboard") });
        LogoutController::Instance()->LogOutSession();
        QCOMPARE(host.opened.last(), QStringLiteral("Login"));
        QVERIFY(!facebook->IsLoggedIn());

        // The server's log runs on through all cases, so the check uses the difference and not the
        // total.
        const int before = countOf(server->log(), QStringLiteral("LoginUserFacebook"));
        // The new controller is built before the old one is destroyed, so for a moment both exist.
        // A handler left over from the first would show up as a second request.
        screen = std::make_unique<LoginController>(); // the login screen opened again
        screen->LoginFacebookHandled();
        // The last scene was "Login" until now, so this wait cannot succeed on the first sign-in's
        // result.
        WAIT_COMPARE(host.opened.last(), QStringLiteral("Dashboard"));
        QTest::qWait(100); // room for a second request, were one sent
        QCOMPARE(countOf(server->log(), QStringLiteral("LoginUserFacebook")), before + 1);
        // Logging out ended the Facebook session, so the second sign-in had to open the browser
        // again.
        QCOMPARE(browser.opened.size(), 2);
    }

    void aRememberedFacebookLoginSignsInOnceAtStartUp()
    {
        browser.person = QStringLiteral("Mariana Fuentes");
        // The three entries describe a remembered Facebook user and have to be in place before
        // Start() reads them.
        EncryptedPreferences::Write(QStringLiteral("Logged"), QStringLiteral("True"));
        EncryptedPreferences::Write(QStringLiteral("LoggingUser"), QStringLiteral("User"));
        EncryptedPreferences::Write(QStringLiteral("LoggingType"), QStringLiteral("Facebook"));
        const int before = countOf(server->log(), QStringLiteral("LoginUserFacebook"));
        test::RecordingSceneHost host(QStringLiteral("Login"));
        LoginController screen;
        screen.Start();
        WAIT_COMPARE(host.opened, QStringList { QStringLiteral("Dashboard") });
        QTest::qWait(100);
        // Start() alone led to one browser visit and, below, one service login; nobody tapped the
        // Facebook button.
        QCOMPARE(browser.opened.size(), 1);
        QCOMPARE(countOf(server->log(), QStringLiteral("LoginUserFacebook")), before + 1);
    }
};

// Runs on a QCoreApplication: the cases need an event loop for the network but no window system.
// The moc include has to stay because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSocialDevServer)
#include "tst_social_devserver.moc"
