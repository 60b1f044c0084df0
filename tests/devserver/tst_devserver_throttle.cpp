// The failed-password throttle on a clock the test moves: free failures, a doubling wait per
// account and per address, the ceiling, and the right password after the wait; and the same
// throttle met by a token that carries a wrong password, on any endpoint.

#include "ApiRegistry.h"
#include "Auth.h"
#include "Database.h"
#include "Endpoints.h"
#include "LoginThrottle.h"
#include "Schema.h"
#include "SeedData.h"
#include "ServerContext.h"

#include "crypto/PreferenceCipher.h"

#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using namespace velmora::devserver;
namespace PreferenceCipher = velmora::PreferenceCipher;

namespace {
const QString kKey = QStringLiteral("ClaveDePruebaDelAcelerador");
const QString kPassword = QStringLiteral("demo-clave-1");
const QString kTenant = QStringLiteral("inquilino@velmora.test");
const QString kHere = QStringLiteral("127.0.0.1");

QByteArray tokenHeader(const QString& email, const QString& password)
{
    const QString inner = QString::fromLatin1((email + QLatin1Char(':') + password).toUtf8().toBase64());
    return "Basic " + PreferenceCipher::Encrypt(inner, kKey).toLatin1();
}
} // namespace

class LoginThrottleTest : public QObject {
    Q_OBJECT

private:
    LoginThrottle::Clock::time_point m_now{};
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
    ApiRegistry m_api;

    // The demo database, seeded once for the token cases; each case brings its own throttle.
    Database& demoDatabase()
    {
        if (!m_db) {
            m_db = Database::open(m_dir.filePath(QStringLiteral("throttle.sqlite")));
            prepareDatabase(*m_db, false, SeedOptions{kPassword});
            addAllEndpoints(m_api);
        }
        return *m_db;
    }

    // What the HTTP front hands the registry, with a throttle on the test's clock.
    struct Server {
        Server(std::shared_ptr<LoginThrottle> throttle, const QString& mediaDir)
            : context{MediaStore(mediaDir), 300}, auth(kKey, throttle)
        {
            context.throttle = std::move(throttle);
        }
        ServerContext context;
        Auth auth;
    };
    std::unique_ptr<Server> server()
    {
        return std::make_unique<Server>(std::make_shared<LoginThrottle>(policy(), [this] { return m_now; }), m_dir.filePath(QStringLiteral("media")));
    }

    // An API call as the HTTP front hands it to the registry: the envelope's message.
    QString call(Server& server, const QString& endpoint, FormContents form, const QByteArray& authorization,
                 const QString& address = kHere)
    {
        ApiRequest request(endpoint, std::move(form), authorization, demoDatabase(), server.auth, server.context);
        request.remoteAddress = address;
        return m_api.dispatch(request).Message;
    }
    QString secureTest(Server& server, const QByteArray& authorization, const QString& address = kHere)
    {
        return call(server, QStringLiteral("SecureTest"), FormContents{{{QStringLiteral("Test"), QStringLiteral("Test")}}, {}},
                    authorization, address);
    }
    QString login(Server& server, const QString& email, const QString& password)
    {
        return call(server, QStringLiteral("LoginUser"),
                    FormContents{{{QStringLiteral("user"), email}, {QStringLiteral("password"), password}}, {}}, {});
    }

    static LoginThrottle::Policy policy()
    {
        LoginThrottle::Policy p;
        p.freeFailures = 3;
        p.addressFreeFailures = 6;
        p.firstDelay = 1000ms;
        p.maxDelay = 8000ms;
        return p;
    }
    LoginThrottle throttle() { return LoginThrottle(policy(), [this] { return m_now; }); }
    static std::optional<std::chrono::milliseconds> waitOf(const LoginThrottle& t, const QString& email,
                                                           const QString& address = QStringLiteral("127.0.0.1"))
    {
        return t.waitFor(QStringLiteral("login"), email, address);
    }

private slots:
    void init() { m_now = LoginThrottle::Clock::time_point{} + 1000h; }

    void theWaitGrowsWithEachFailureUpToTheCeiling()
    {
        LoginThrottle t = throttle();
        const QString who = QStringLiteral("residente@velmora.test");
        for (int i = 0; i < 4; ++i) { // three free failures, then the first wait
            QVERIFY(!waitOf(t, who));
            t.record(QStringLiteral("login"), who, QStringLiteral("127.0.0.1"), false);
        }
        QCOMPARE(waitOf(t, who), std::optional(1000ms));
        QList<std::chrono::milliseconds> waits;
        for (int i = 0; i < 5; ++i) {
            m_now += *waitOf(t, who);
            QVERIFY(!waitOf(t, who));
            t.record(QStringLiteral("login"), who, QStringLiteral("10.0.0.") + QString::number(i), false);
            waits << *waitOf(t, who);
        }
        QCOMPARE(waits, (QList<std::chrono::milliseconds>{2000ms, 4000ms, 8000ms, 8000ms, 8000ms}));
        // Letter case does not make another account; another kind of attempt is counted apart.
        QVERIFY(waitOf(t, QStringLiteral("Residente@Velmora.TEST")));
        QVERIFY(!t.waitFor(QStringLiteral("reset"), who, QStringLiteral("127.0.0.1")));

        // After the wait the right password goes through and clears the account.
        m_now += 8000ms;
        QVERIFY(!waitOf(t, who));
        t.record(QStringLiteral("login"), who, QStringLiteral("127.0.0.1"), true);
        t.record(QStringLiteral("login"), who, QStringLiteral("127.0.0.1"), false);
        QVERIFY(!waitOf(t, who));
    }

    // Guessing over many accounts from one address is slowed down too, and only there.
    void anAddressGuessingManyAccountsWaits()
    {
        LoginThrottle t = throttle();
        for (int i = 0; i < 7; ++i)
            t.record(QStringLiteral("login"), QStringLiteral("u%1@velmora.test").arg(i), QStringLiteral("10.1.1.1"), false);
        QCOMPARE(waitOf(t, QStringLiteral("nuevo@velmora.test"), QStringLiteral("10.1.1.1")), std::optional(1000ms));
        QVERIFY(!waitOf(t, QStringLiteral("nuevo@velmora.test"), QStringLiteral("10.2.2.2")));
    }

    void aQuietAccountStartsAfresh()
    {
        LoginThrottle t = throttle();
        const QString who = QStringLiteral("admin@velmora.test");
        for (int i = 0; i < 3; ++i)
            t.record(QStringLiteral("login"), who, QStringLiteral("127.0.0.1"), false);
        m_now += 2h; // the next failure would have been the first to wait
        t.record(QStringLiteral("login"), who, QStringLiteral("127.0.0.1"), false);
        QVERIFY(!waitOf(t, who));
    }

    // Whoever holds the shared key can put any password in a token: each wrong one is a failed
    // login of its account, with the same free failures and the same growing wait.
    void aTokenWithAWrongPasswordCountsAsAFailedLogin()
    {
        auto server = this->server();
        const QByteArray guess = tokenHeader(kTenant, QStringLiteral("adivina"));
        const QByteArray right = tokenHeader(kTenant, kPassword);
        const QString refused = QStringLiteral("Token de autorización no válido");
        QCOMPARE(secureTest(*server, right), QStringLiteral("SecureTest ok"));
        for (int i = 0; i < 4; ++i) // three free failures, then the first wait
            QCOMPARE(secureTest(*server, guess), refused);
        QVERIFY(secureTest(*server, guess).startsWith(QStringLiteral("Demasiados intentos fallidos")));
        // While the account waits its right token is refused unchecked too, on every endpoint,
        // and so is its login: no endpoint tells a right guess from a wrong one.
        QCOMPARE(secureTest(*server, right), QStringLiteral("Demasiados intentos fallidos; intenta de nuevo en 1 segundos"));
        QVERIFY(call(*server, QStringLiteral("GetPropertiesNeighborByUser"),
                     FormContents{{{QStringLiteral("idUser"), QStringLiteral("2")}, {QStringLiteral("idProperty"), QStringLiteral("0")}}, {}},
                     right)
                    .startsWith(QStringLiteral("Demasiados intentos fallidos")));
        QVERIFY(login(*server, kTenant, kPassword).startsWith(QStringLiteral("Demasiados intentos fallidos")));
        // Other accounts go on.
        QCOMPARE(secureTest(*server, tokenHeader(QStringLiteral("admin@velmora.test"), kPassword)), QStringLiteral("SecureTest ok"));

        // The next guess after the wait waits twice as long.
        m_now += 1000ms;
        QCOMPARE(secureTest(*server, guess), refused);
        QVERIFY(secureTest(*server, right).startsWith(QStringLiteral("Demasiados intentos fallidos; intenta de nuevo en 2 segundos")));

        // After the wait the owner's token works again and the account starts afresh.
        m_now += 2000ms;
        QCOMPARE(secureTest(*server, right), QStringLiteral("SecureTest ok"));
        QCOMPARE(secureTest(*server, guess), refused);
        QCOMPARE(secureTest(*server, right), QStringLiteral("SecureTest ok"));
    }

    // Logins and tokens share one count per account; a token our key does not open is no
    // password guess and counts for nothing.
    void loginsAndTokensShareTheCount()
    {
        auto server = this->server();
        QCOMPARE(login(*server, kTenant, QStringLiteral("adivina-1")), QStringLiteral("Usuario o contraseña incorrectos"));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(secureTest(*server, "Basic no-es-un-token"), QStringLiteral("Token de autorización no válido"));
        QCOMPARE(secureTest(*server, tokenHeader(kTenant, QStringLiteral("adivina-2"))), QStringLiteral("Token de autorización no válido"));
        QCOMPARE(login(*server, kTenant, QStringLiteral("adivina-3")), QStringLiteral("Usuario o contraseña incorrectos"));
        QCOMPARE(secureTest(*server, tokenHeader(kTenant, QStringLiteral("adivina-4"))), QStringLiteral("Token de autorización no válido"));
        QVERIFY(login(*server, kTenant, kPassword).startsWith(QStringLiteral("Demasiados intentos fallidos")));
        QVERIFY(secureTest(*server, tokenHeader(kTenant, kPassword)).startsWith(QStringLiteral("Demasiados intentos fallidos")));
        m_now += 1000ms;
        QCOMPARE(login(*server, kTenant, kPassword), QStringLiteral("Bienvenido"));
    }

    // Tokens of many accounts, even unknown ones, from one address make that address wait.
    void tokensGuessingManyAccountsMakeTheAddressWait()
    {
        auto server = this->server();
        const QString guesser = QStringLiteral("10.9.9.9");
        for (int i = 0; i < 7; ++i)
            QCOMPARE(secureTest(*server, tokenHeader(QStringLiteral("u%1@velmora.test").arg(i), QStringLiteral("x")), guesser),
                     QStringLiteral("Token de autorización no válido"));
        const QByteArray right = tokenHeader(QStringLiteral("admin@velmora.test"), kPassword);
        QVERIFY(secureTest(*server, right, guesser).startsWith(QStringLiteral("Demasiados intentos fallidos")));
        QCOMPARE(secureTest(*server, right), QStringLiteral("SecureTest ok"));
    }
};

QTEST_GUILESS_MAIN(LoginThrottleTest)
#include "tst_devserver_throttle.moc"
