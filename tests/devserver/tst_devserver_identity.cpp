// The stand-in server's demo identity provider and its social logins refuse what a real
// provider would: foreign redirects, unknown codes, missing tokens, unproven identities; its
// consent page escapes what the request carried.

#include "DevServer.h"
#include "TestEnvironment.h"

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

using namespace velmora;

namespace {

// The ids a person carries at the provider, sent both as the person on the consent form and as the
// id of the social login. Facebook and Apple have a pair each, so a token issued to one of the
// pair can be tried against the account of the other.
const QString kMariana = QStringLiteral("10150000000000001");
const QString kDiego = QStringLiteral("10150000000000002");
const QString kSofia = QStringLiteral("001234.5f0e6a1b.apple.0001");
const QString kTomas = QStringLiteral("001234.5f0e6a1b.apple.0002");
// Sent with the consent and again with the token request, and both must carry the same text. This
// test opens no listener on that port; consentCode reads the redirect instead of following it.
const QString kRedirect = QStringLiteral("http://127.0.0.1:5555/");

QByteArray formBody(const test::Fields& fields)
{
    QByteArrayList parts;
    for (const auto& [name, value] : fields)
        parts << QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    return parts.join('&');
}

// What the provider gave a client for a person: the access token, and Apple's identity token.
struct ProviderTokens {
    QString access;
    // Empty for Facebook, whose token answer has no id_token; the token test checks this.
    QString identity;
};

} // namespace

// Drives one running server over HTTP from both of its sides. The provider side is reached through
// authorize, consentCode and signInAtProvider, which end in tokens; the client side through
// socialLogin and passwordWorks, which hand those tokens or a password to the login endpoints. The
// tests share the server and its database, so an account made in one row is still there in the
// next.
class TestDevServerIdentity : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Null until initTestCase, so the helpers that dereference it work only from a test on.
    // Declared after the directory, it is destroyed first, and the server is gone before the
    // folder with its database file is removed.
    std::unique_ptr<test::DevServer> server;

    // Builds the address a client would open in the browser. The challenge is 43 letters because
    // that is the length of a SHA-256 digest in unpadded base64url; no code is redeemed from this
    // address, so it needs no matching verifier.
    QUrl authorize(const QString& redirect, const QString& state, const QString& method = QStringLiteral("S256"))
    {
        QUrl url(server->baseUrl().toString() + QStringLiteral("/identity/facebook/authorize"));
        QUrlQuery query;
        // addQueryItem expects text that is already percent-encoded. A raw percent sign in the
        // state could otherwise be read as the start of an escape, and the server would see
        // something other than what the test passed.
        for (const auto& [key, value] : { std::pair { "response_type", QStringLiteral("code") },
                 { "client_id", QStringLiteral("velmora-test") }, { "redirect_uri", redirect }, { "state", state },
                 { "code_challenge", QString(43, QLatin1Char('a')) }, { "code_challenge_method", method } })
            query.addQueryItem(QString::fromLatin1(key), QString::fromLatin1(QUrl::toPercentEncoding(value)));
        url.setQuery(query);
        return url;
    }

    QUrl at(const QString& path) const { return QUrl(server->baseUrl().toString() + path); }

    // The code the provider sends to the client's listener once the person consents.
    QString consentCode(const QString& provider, const QString& person, const QString& challenge)
    {
        QNetworkRequest consent(at(QStringLiteral("/identity/%1/consent").arg(provider)));
        consent.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
        // The answer wanted is the redirect itself. If the manager followed it, the request would
        // go to the client's port and the Location with the code would be lost.
        consent.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply* reply = m_network.post(consent,
            formBody({ { QStringLiteral("client_id"), QStringLiteral("velmora-test") },
                { QStringLiteral("redirect_uri"), kRedirect }, { QStringLiteral("state"), QStringLiteral("s1") },
                { QStringLiteral("code_challenge"), challenge }, { QStringLiteral("person"), person },
                { QStringLiteral("decision"), QStringLiteral("allow") } }));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        // The spy is set after the post, so a reply that is already finished must not be waited
        // for: its signal would not come again and the wait would run its full five seconds.
        if (!reply->isFinished())
            finished.wait(5000);
        // Deletion is deferred to the event loop, so the header can still be read on the next
        // line.
        reply->deleteLater();
        return QUrlQuery(reply->header(QNetworkRequest::LocationHeader).toUrl()).queryItemValue(QStringLiteral("code"));
    }

    // The person signs in at the provider, as the client's browser flow does.
    ProviderTokens signInAtProvider(const QString& provider, const QString& person)
    {
        // Three times 21 characters make 63, within the 43 to 128 that PKCE allows.
        const QString verifier = QStringLiteral("verifier-of-the-test-").repeated(3);
        // PKCE compares the challenge as unpadded base64url. Plain base64, or a trailing =, would
        // make a different string and the code would not be redeemed.
        const QString challenge
            = QString::fromLatin1(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                                      .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        const QString code = consentCode(provider, person, challenge);
        const QJsonObject answer = test::httpPost(at(QStringLiteral("/identity/%1/token").arg(provider)),
            formBody({ { QStringLiteral("grant_type"), QStringLiteral("authorization_code") },
                { QStringLiteral("code"), code }, { QStringLiteral("client_id"), QStringLiteral("velmora-test") },
                { QStringLiteral("redirect_uri"), kRedirect }, { QStringLiteral("code_verifier"), verifier } }),
            "application/x-www-form-urlencoded")
                                       .json();
        return { answer.value(QStringLiteral("access_token")).toString(),
            answer.value(QStringLiteral("id_token")).toString() };
    }

    // The social login as the client sends it for this person, with this token (and the demo
    // person's e-mail, unless another is given).
    std::optional<ResponseAPI> socialLogin(
        const QString& provider, const QString& person, const QString& token, const QString& email = {})
    {
        if (provider == QLatin1String("apple")) {
            return test::postAs(*server, QString(), QStringLiteral("LoginUserApple"),
                test::Fields { { QStringLiteral("name"), QStringLiteral("Sofía Herrera") },
                    { QStringLiteral("email"),
                        email.isEmpty() ? QStringLiteral("sofia.herrera@privaterelay.example.com") : email },
                    { QStringLiteral("token"), token }, { QStringLiteral("id"), person } });
        }
        return test::postAs(*server, QString(), QStringLiteral("LoginUserFacebook"),
            test::Fields { { QStringLiteral("name"), QStringLiteral("Mariana Fuentes") },
                { QStringLiteral("email"), email.isEmpty() ? QStringLiteral("mariana.fuentes@example.com") : email },
                { QStringLiteral("birthday"), QStringLiteral("03/14/1990") },
                { QStringLiteral("gender"), QStringLiteral("female") },
                { QStringLiteral("lastname"), QStringLiteral("Fuentes") }, { QStringLiteral("id"), person },
                { QStringLiteral("token"), token } });
    }

    // Tries an ordinary password login, which shows from outside whether an account's password has
    // changed. No answer at all counts as a password that doesn't work.
    bool passwordWorks(const QString& user, const QString& password)
    {
        const auto answer = test::postAs(*server, QString(), QStringLiteral("LoginUser"),
            test::Fields { { QStringLiteral("user"), user }, { QStringLiteral("password"), password } });
        return answer && answer->Type == QLatin1String("Success");
    }

    QNetworkAccessManager m_network;

private slots:
    // Runs once before the tests; if the server doesn't start, Qt Test runs none of them.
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
        // The state starts with a quote and a closing bracket, which would end an attribute and
        // open a script element if the page wrote it back raw.
        const auto page = test::httpGet(
            authorize(QStringLiteral("http://127.0.0.1:5555/"), QStringLiteral("\"><script>x</script>")));
        QCOMPARE(page.status, 200);
        const QString html = QString::fromUtf8(page.body);
        QVERIFY(!html.contains(QStringLiteral("<script>")));
        QVERIFY(html.contains(QStringLiteral("&quot;&gt;&lt;script&gt;")));
        // The names show that the real consent page came back, with both Facebook persons to
        // choose from.
        QVERIFY(html.contains(QStringLiteral("Continuar como Mariana Fuentes")));
        QVERIFY(html.contains(QStringLiteral("Continuar como Diego Ramos")));
    }

    void theTokenEndpointRefusesAnUnknownCode()
    {
        // The grant type, client and redirect are those of a working sign-in; the code was not
        // issued by anyone. OAuth's name for that refusal is invalid_grant.
        const auto answer
            = test::httpPost(QUrl(server->baseUrl().toString() + QStringLiteral("/identity/facebook/token")),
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
    void theProfileNeedsAnIssuedToken()
    {
        QFETCH(QString, path);
        // No Authorization header is sent, so each path must answer 401 before giving any profile
        // data.
        QCOMPARE(test::httpGet(QUrl(server->baseUrl().toString() + path)).status, 401);
    }

    void aSocialLoginWithoutProofIsRefused_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("message");
        QTest::newRow("Facebook") << QStringLiteral("LoginUserFacebook")
                                  << QStringLiteral("No se pudo verificar la sesión de Facebook");
        QTest::newRow("Apple") << QStringLiteral("LoginUserApple")
                               << QStringLiteral("No se pudo verificar la sesión de Apple");
    }
    void aSocialLoginWithoutProofIsRefused()
    {
        QFETCH(QString, endpoint);
        QFETCH(QString, message);
        // The name, e-mail and id are Mariana's real demo details: knowing them proves nothing
        // without a token from the provider.
        const test::Fields fields { { QStringLiteral("name"), QStringLiteral("Mariana Fuentes") },
            { QStringLiteral("email"), QStringLiteral("mariana.fuentes@example.com") },
            { QStringLiteral("token"), QStringLiteral("forged") },
            { QStringLiteral("id"), QStringLiteral("10150000000000001") } };
        test::verifyEnvelope(test::postAs(*server, QString(), endpoint, fields), QStringLiteral("Error"), message);
    }

    // A social login answers for the person only when the form carries a token the provider
    // issued to her: Facebook's access token, Apple's identity token. Every row runs while the
    // person has just signed in at the provider; a refused login leaves her account alone (the
    // password of her own last sign-in still works).
    void aSocialLoginAnswersOnlyForTheTokensPerson_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("person");
        QTest::addColumn<QString>("sent"); // whose token: "own"/"other" access/identity, "forged", ""
        QTest::addColumn<bool>("answered");
        // clang-format off
        QTest::newRow("Facebook, her access token") << "facebook" << kMariana << "own access" << true;
        QTest::newRow("Facebook, no token") << "facebook" << kMariana << "" << false;
        QTest::newRow("Facebook, a forged token") << "facebook" << kMariana << "forged" << false;
        QTest::newRow("Facebook, another person's token") << "facebook" << kMariana << "other access" << false;
        QTest::newRow("Apple, her identity token") << "apple" << kSofia << "own identity" << true;
        // This token is live and her own, yet refused: for Apple only the identity token proves
        // who is signing in.
        QTest::newRow("Apple, her access token") << "apple" << kSofia << "own access" << false;
        QTest::newRow("Apple, another person's identity token") << "apple" << kSofia << "other identity" << false;
        QTest::newRow("Apple, no token") << "apple" << kSofia << "" << false;
        // clang-format on
    }
    void aSocialLoginAnswersOnlyForTheTokensPerson()
    {
        QFETCH(QString, provider);
        QFETCH(QString, person);
        QFETCH(QString, sent);
        QFETCH(bool, answered);
        const bool apple = provider == QLatin1String("apple");
        const ProviderTokens own = signInAtProvider(provider, person);
        // The other person signs in as well, so her or his tokens are live. A refusal then comes
        // from the mismatch of person, not from a dead token.
        const ProviderTokens other = signInAtProvider(provider, apple ? kTomas : kDiego);
        QVERIFY(!own.access.isEmpty() && !other.access.isEmpty());
        QCOMPARE(own.identity.isEmpty(), !apple);

        // A proper login comes first in every row, to learn the account's user and a password that
        // works. Without it, the check after a refusal would have nothing to compare.
        const auto proper = socialLogin(provider, person, apple ? own.identity : own.access);
        QVERIFY(proper);
        QCOMPARE(proper->Type, QStringLiteral("Success"));
        const QString user = proper->Entry(QStringLiteral("User")).value_or(QString());
        const QString password = proper->Entry(QStringLiteral("Password")).value_or(QString());
        QVERIFY(passwordWorks(user, password));

        // The words of the sent column are the keys. The empty word has no entry, so value() gives
        // an empty string and the login goes out with an empty token; a misspelt key would do the
        // same.
        const QHash<QString, QString> tokens { { QStringLiteral("own access"), own.access },
            { QStringLiteral("own identity"), own.identity }, { QStringLiteral("other access"), other.access },
            { QStringLiteral("other identity"), other.identity },
            { QStringLiteral("forged"), QString(64, QLatin1Char('f')) } };
        const auto answer = socialLogin(provider, person, tokens.value(sent));
        if (!answered) {
            test::verifyEnvelope(answer, QStringLiteral("Error"),
                apple ? QStringLiteral("No se pudo verificar la sesión de Apple")
                      : QStringLiteral("No se pudo verificar la sesión de Facebook"));
            // A server that set a new password before checking the token would fail here, even
            // though it answered with the error.
            QVERIFY(passwordWorks(user, password));
            return;
        }
        QVERIFY(answer);
        QCOMPARE(answer->Type, QStringLiteral("Success"));
        // The same user must come back: a second login finds the first account instead of making
        // another. The password is taken from this answer, since it may differ from the earlier
        // one.
        QCOMPARE(answer->Entry(QStringLiteral("User")).value_or(QString()), user);
        QVERIFY(passwordWorks(user, answer->Entry(QStringLiteral("Password")).value_or(QString())));
    }

    // The profile takes only an access token: Apple's identity token is no bearer.
    void theProfileTakesOnlyTheAccessToken()
    {
        const ProviderTokens sofia = signInAtProvider(QStringLiteral("apple"), kSofia);
        const QUrl me = at(QStringLiteral("/identity/apple/me"));
        QCOMPARE(test::httpGet(me, { { "Authorization", "Bearer " + sofia.access.toLatin1() } }).status, 200);
        // Both tokens come from the same sign-in, so only their kind can explain the different
        // answers.
        QCOMPARE(test::httpGet(me, { { "Authorization", "Bearer " + sofia.identity.toLatin1() } }).status, 401);
    }

    // A proven first sign-in that names the e-mail of another account makes no account and
    // leaves that one as it was.
    void aFirstSignInNeverTakesAnotherAccountsEmail()
    {
        // The rows above use Diego only as a source of tokens and log in as Mariana or Sofía, so
        // this is his first login at the server. His token is genuine, which leaves the e-mail as
        // the reason for the refusal.
        const ProviderTokens diego = signInAtProvider(QStringLiteral("facebook"), kDiego);
        const QString taken = QStringLiteral("residente@velmora.test");
        test::verifyEnvelope(socialLogin(QStringLiteral("facebook"), kDiego, diego.access, taken),
            QStringLiteral("Error"),
            QStringLiteral("Ya existe una cuenta con este correo electrónico; inicia sesión con tu contraseña"));
        QVERIFY(passwordWorks(taken, test::demoPassword()));
        // The same token with a free e-mail now succeeds, and the new account's user is that
        // e-mail. Had the refused attempt left an account for his id, this login could have landed
        // there instead.
        const auto own
            = socialLogin(QStringLiteral("facebook"), kDiego, diego.access, QStringLiteral("diego@fb.example"));
        QVERIFY(own);
        QCOMPARE(own->Entry(QStringLiteral("User")), std::optional<QString>(QStringLiteral("diego@fb.example")));
    }
};

// Creates a QCoreApplication without a GUI, whose event loop the network requests need. The moc
// file is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestDevServerIdentity)
#include "tst_devserver_identity.moc"
