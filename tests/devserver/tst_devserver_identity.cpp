// The stand-in server's demo identity provider and its social logins refuse what a real
// provider would: foreign redirects, unknown codes, missing tokens, unproven identities; its
// consent page escapes what the request carried.

#include "DevServer.h"
#include "TestEnvironment.h"

#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

using namespace velmora;

// One server serves the whole class, and the slots send it requests that differ from a good one in
// a single respect where possible, so that a refusal can be put down to that respect. The
// directory is declared before the server: members are destroyed in reverse order, so the database
// folder outlives the server object.
class TestDevServerIdentity : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<test::DevServer> server;

    // Builds a complete PKCE request, with 43 characters of challenge, the length of a SHA-256
    // hash in unpadded base64url. The tests vary just the redirect, the state and the method.
    QUrl authorize(const QString& redirect, const QString& state, const QString& method = QStringLiteral("S256"))
    {
        QUrl url(server->baseUrl().toString() + QStringLiteral("/identity/facebook/authorize"));
        QUrlQuery query;
        for (const auto& [key, value] : {std::pair{"response_type", QStringLiteral("code")},
                                         {"client_id", QStringLiteral("velmora-test")}, {"redirect_uri", redirect},
                                         {"state", state}, {"code_challenge", QString(43, QLatin1Char('a'))},
                                         {"code_challenge_method", method}})
            query.addQueryItem(QString::fromLatin1(key), QString::fromLatin1(QUrl::toPercentEncoding(value)));
        url.setQuery(query);
        return url;
    }

private slots:
    void initTestCase()
    {
        server = std::make_unique<test::DevServer>(dir.filePath(QStringLiteral("identity.sqlite")));
        QVERIFY(server->start());
    }

    void theAuthorizePageRefusesAnUnsafeRequest_data()
    {
        QTest::addColumn<QString>("redirect");
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("status");
        // The accepted case. Without it, the 400 rows would also pass on a page that refuses
        // everything.
        QTest::newRow("loopback") << QStringLiteral("http://127.0.0.1:5555/") << QStringLiteral("S256") << 200;
        QTest::newRow("another host") << QStringLiteral("http://evil.example:5555/") << QStringLiteral("S256") << 400;
        QTest::newRow("https elsewhere") << QStringLiteral("https://evil.example/") << QStringLiteral("S256") << 400;
        QTest::newRow("user info") << QStringLiteral("http://x@127.0.0.1:5555/") << QStringLiteral("S256") << 400;
        QTest::newRow("plain PKCE") << QStringLiteral("http://127.0.0.1:5555/") << QStringLiteral("plain") << 400;
    }
    void theAuthorizePageRefusesAnUnsafeRequest()
    {
        QFETCH(QString, redirect);
        QFETCH(QString, method);
        QFETCH(int, status);
        QCOMPARE(test::httpGet(authorize(redirect, QStringLiteral("s1"), method)).status, status);
    }

    void theConsentPageEscapesTheRequest()
    {
        // The state begins with a quote and a bracket, which would close an HTML attribute and its
        // tag if the page printed them as they came.
        const auto page = test::httpGet(authorize(QStringLiteral("http://127.0.0.1:5555/"), QStringLiteral("\"><script>x</script>")));
        QCOMPARE(page.status, 200);
        const QString html = QString::fromUtf8(page.body);
        QVERIFY(!html.contains(QStringLiteral("<script>")));
        // The escaped text has to be there, which shows that the state reached the page and was
        // not simply dropped.
        QVERIFY(html.contains(QStringLiteral("&quot;&gt;&lt;script&gt;")));
        QVERIFY(html.contains(QStringLiteral("Continuar como Mariana Fuentes")));
        QVERIFY(html.contains(QStringLiteral("Continuar como Diego Ramos")));
    }

    // The form is otherwise complete, so the unknown code is what gets refused. OAuth 2.0 names
    // that error invalid_grant and sends it with status 400.
    void theTokenEndpointRefusesAnUnknownCode()
    {
        const auto answer = test::httpPost(QUrl(server->baseUrl().toString() + QStringLiteral("/identity/facebook/token")),
                                           "grant_type=authorization_code&code=nope&client_id=velmora-test"
                                           "&redirect_uri=http%3A%2F%2F127.0.0.1%3A5555%2F&code_verifier=x",
                                           "application/x-www-form-urlencoded");
        QCOMPARE(answer.status, 400);
        QCOMPARE(answer.json().value(QStringLiteral("error")).toString(), QStringLiteral("invalid_grant"));
    }

    void theProfileNeedsAnIssuedToken_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("Facebook profile") << QStringLiteral("/identity/facebook/me?fields=id,email");
        QTest::newRow("Facebook picture") << QStringLiteral("/identity/facebook/me/picture?type=square");
        QTest::newRow("Apple profile") << QStringLiteral("/identity/apple/me");
    }
    // The request carries no Authorization header, and 401 is expected before the query matters.
    void theProfileNeedsAnIssuedToken()
    {
        QFETCH(QString, path);
        QCOMPARE(test::httpGet(QUrl(server->baseUrl().toString() + path)).status, 401);
    }

    void aSocialLoginWithoutProofIsRefused_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("message");
        QTest::newRow("Facebook") << QStringLiteral("LoginUserFacebook") << QStringLiteral("No se pudo verificar la sesión de Facebook");
        QTest::newRow("Apple") << QStringLiteral("LoginUserApple") << QStringLiteral("No se pudo verificar la sesión de Apple");
    }
    void aSocialLoginWithoutProofIsRefused()
    {
        QFETCH(QString, endpoint);
        QFETCH(QString, message);
        // Name, email and id are filled in plausibly, so the refusal has to come from the token,
        // which the provider did not issue.
        const test::Fields fields{{QStringLiteral("name"), QStringLiteral("Mariana Fuentes")},
                                  {QStringLiteral("email"), QStringLiteral("mariana.fuentes@example.com")},
                                  {QStringLiteral("token"), QStringLiteral("forged")},
                                  {QStringLiteral("id"), QStringLiteral("10150000000000001")}};
        test::verifyEnvelope(test::postAs(*server, QString(), endpoint, fields), QStringLiteral("Error"), message);
    }
};

QTEST_GUILESS_MAIN(TestDevServerIdentity)
#include "tst_devserver_identity.moc"
