// The failed-password throttle on a clock the test moves: free failures, a doubling wait per
// account and per address, the ceiling, and the right password after the wait; who is still
// heard while an account waits, and checks sent at once; the same throttle met by a token that
// carries a wrong password, on any endpoint; and a hundred addresses guessing at one account
// while its owner goes on using it.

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

#include <atomic>
#include <latch>
#include <thread>
#include <vector>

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
    LoginThrottle::Clock::time_point m_now {};
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
    ApiRegistry m_api;

    // The demo database, seeded once for the token cases; each case brings its own throttle.
    Database& demoDatabase()
    {
        if (!m_db) {
            m_db = Database::open(m_dir.filePath(QStringLiteral("throttle.sqlite")));
            prepareDatabase(*m_db, false, SeedOptions { kPassword });
            addAllEndpoints(m_api);
        }
        return *m_db;
    }

    // What the HTTP front hands the registry, with a throttle on the test's clock.
    struct Server {
        Server(std::shared_ptr<LoginThrottle> throttle, const QString& mediaDir)
            : context { MediaStore(mediaDir), 300 }
            , auth(kKey, throttle)
        {
            context.throttle = std::move(throttle);
        }
        ServerContext context;
        Auth auth;
    };
    std::unique_ptr<Server> server(const LoginThrottle::Policy& with = policy())
    {
        return std::make_unique<Server>(
            std::make_shared<LoginThrottle>(with, [this] { return m_now; }), m_dir.filePath(QStringLiteral("media")));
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
        return call(server, QStringLiteral("SecureTest"),
            FormContents { { { QStringLiteral("Test"), QStringLiteral("Test") } }, {} }, authorization, address);
    }
    QString login(Server& server, const QString& email, const QString& password, const QString& address = kHere)
    {
        return call(server, QStringLiteral("LoginUser"),
            FormContents { { { QStringLiteral("user"), email }, { QStringLiteral("password"), password } }, {} }, {},
            address);
    }
    QString properties(Server& server, const QByteArray& authorization, const QString& address = kHere)
    {
        return call(server, QStringLiteral("GetPropertiesNeighborByUser"),
            FormContents { { { QStringLiteral("idUser"), QStringLiteral("2") },
                               { QStringLiteral("idProperty"), QStringLiteral("0") } },
                {} },
            authorization, address);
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
    // An attempt held by no check under way is decided at once.
    static LoginThrottle::Policy withoutBusyWait()
    {
        LoginThrottle::Policy p = policy();
        p.busyWait = 0ms;
        return p;
    }
    LoginThrottle throttle()
    {
        return LoginThrottle(withoutBusyWait(), [this] { return m_now; });
    }
    static std::optional<std::chrono::milliseconds> waitOf(
        const LoginThrottle& t, const QString& email, const QString& address = QStringLiteral("127.0.0.1"))
    {
        return t.waitFor(QStringLiteral("login"), email, address);
    }

private slots:
    void init() { m_now = LoginThrottle::Clock::time_point {} + 1000h; }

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
        QCOMPARE(waits, (QList<std::chrono::milliseconds> { 2000ms, 4000ms, 8000ms, 8000ms, 8000ms }));
        // Letter case does not make another account; another kind of attempt is counted apart.
        QVERIFY(waitOf(t, QStringLiteral("Residente@Velmora.TEST")));
        QVERIFY(!t.waitFor(QStringLiteral("reset"), who, QStringLiteral("127.0.0.1")));

        // After the wait the right password goes through. It forgives the four failures of its
        // own address, not the five guesses of the others: one more of theirs waits 4 s.
        m_now += 8000ms;
        QVERIFY(!waitOf(t, who));
        t.record(QStringLiteral("login"), who, QStringLiteral("127.0.0.1"), true);
        t.record(QStringLiteral("login"), who, QStringLiteral("10.0.0.0"), false);
        QCOMPARE(waitOf(t, who, QStringLiteral("10.0.0.0")), std::optional(4000ms));
        QVERIFY(!waitOf(t, who)); // the address the right password came from is not held
    }

    // The owner's own slips, forgiven by his right password: the account starts afresh.
    void theRightPasswordForgivesItsOwnAddresssFailures()
    {
        LoginThrottle t = throttle();
        const QString who = QStringLiteral("residente@velmora.test");
        const QString phone = QStringLiteral("10.3.3.3");
        for (int i = 0; i < 4; ++i)
            t.record(QStringLiteral("login"), who, phone, false);
        m_now += 1000ms;
        t.record(QStringLiteral("login"), who, phone, true);
        for (int i = 0; i < 4; ++i)
            t.record(QStringLiteral("login"), who, QStringLiteral("10.4.4.4"), false);
        QCOMPARE(waitOf(t, who, QStringLiteral("10.4.4.4")), std::optional(1000ms));
    }

    // While an account waits, who is still heard: not the addresses guessing at it, nor one
    // that waits itself; an address that never failed on it, once; an address its right
    // password came from, always.
    void whileTheAccountWaits_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("checked");
        QTest::newRow("the guessing address") << QStringLiteral("10.5.0.1") << false;
        QTest::newRow("an address that never failed on it") << QStringLiteral("10.5.0.9") << true;
        QTest::newRow("the owner's address") << QStringLiteral("10.5.0.100") << true;
        QTest::newRow("an address that waits itself") << QStringLiteral("10.5.0.200") << false;
    }
    void whileTheAccountWaits()
    {
        QFETCH(QString, address);
        QFETCH(bool, checked);
        LoginThrottle t = throttle();
        const QString who = QStringLiteral("caseta@velmora.test");
        t.record(LoginThrottle::kLogin, who, QStringLiteral("10.5.0.100"), true);
        for (int i = 0; i < 7; ++i)
            t.record(LoginThrottle::kLogin, QStringLiteral("otro%1@velmora.test").arg(i), QStringLiteral("10.5.0.200"),
                false);
        for (int i = 0; i < 6; ++i)
            t.record(LoginThrottle::kLogin, who, QStringLiteral("10.5.0.1"), false);
        QCOMPARE(waitOf(t, who, QStringLiteral("10.5.0.1")), std::optional(4000ms));

        QCOMPARE(!waitOf(t, who, address), checked);
        auto attempt = t.admit(LoginThrottle::kLogin, who, address);
        QCOMPARE(attempt.ticket.has_value(), checked);
        if (!attempt.ticket)
            return;
        attempt.ticket->done(false);
        // A wrong password makes an address that never failed one that guesses; the owner's
        // address stays heard (its own waits, over all accounts, still hold it).
        const bool owner = address == QLatin1String("10.5.0.100");
        QCOMPARE(!waitOf(t, who, address), owner);
        QVERIFY(waitOf(t, who, QStringLiteral("10.5.0.1")) > std::optional(4000ms)); // its failure counted
    }

    // Checks sent at once get no more than the free failures and the first check after them,
    // however many arrive before the first outcome; one that passes frees its place, and one
    // dropped without an outcome counts for nothing.
    void checksUnderWayCountAsPossibleFailures()
    {
        LoginThrottle t = throttle();
        const QString who = QStringLiteral("tesorero@velmora.test");
        const QString address = QStringLiteral("10.6.6.6");
        std::vector<LoginThrottle::Ticket> underWay;
        for (int i = 0; i < 4; ++i) { // three free failures and the one that starts the wait
            auto attempt = t.admit(LoginThrottle::kLogin, who, i < 3 ? address : QStringLiteral("10.6.6.7"));
            QVERIFY(attempt.ticket);
            underWay.push_back(std::move(*attempt.ticket));
        }
        QVERIFY(!t.admit(LoginThrottle::kLogin, who, address).ticket);
        underWay.back().done(true); // the owner's, from his own address
        underWay.pop_back();
        auto next = t.admit(LoginThrottle::kLogin, who, address);
        QVERIFY(next.ticket);
        underWay.push_back(std::move(*next.ticket));
        underWay.pop_back(); // dropped: no outcome
        for (auto& ticket : underWay)
            ticket.done(false);
        QVERIFY(!waitOf(t, who, address)); // three failures: still free
        auto fourth = t.admit(LoginThrottle::kLogin, who, address);
        QVERIFY(fourth.ticket);
        fourth.ticket->done(false);
        QCOMPARE(waitOf(t, who, address), std::optional(1000ms));
    }

    // The same over real threads through the login: 24 wrong passwords at once from one address
    // are answered four "wrong" (the free failures and the first wait's) and the rest "wait".
    void simultaneousGuessesAreCheckedNoMoreThanTheLimit()
    {
        auto server = this->server();
        demoDatabase();
        constexpr int kAtOnce = 24;
        std::latch start(kAtOnce);
        std::atomic<int> wrong = 0;
        std::atomic<int> waiting = 0;
        std::vector<std::thread> threads;
        for (int i = 0; i < kAtOnce; ++i) {
            threads.emplace_back([&, i] {
                start.arrive_and_wait();
                const QString answer
                    = login(*server, kTenant, QStringLiteral("adivina-%1").arg(i), QStringLiteral("10.7.7.7"));
                if (answer == QStringLiteral("Usuario o contraseña incorrectos"))
                    ++wrong;
                else if (answer.startsWith(QLatin1String("Demasiados intentos fallidos")))
                    ++waiting;
            });
        }
        for (auto& thread : threads)
            thread.join();
        QCOMPARE(wrong.load(), policy().freeFailures + 1);
        QCOMPARE(waiting.load(), kAtOnce - wrong.load());
    }

    // Guessing over many accounts from one address is slowed down too, and only there.
    void anAddressGuessingManyAccountsWaits()
    {
        LoginThrottle t = throttle();
        for (int i = 0; i < 7; ++i)
            t.record(
                QStringLiteral("login"), QStringLiteral("u%1@velmora.test").arg(i), QStringLiteral("10.1.1.1"), false);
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
    // login of its account, with the same free failures and the same growing wait. The owner's
    // own token, from the address it has been coming from, keeps working all along.
    void aTokenWithAWrongPasswordCountsAsAFailedLogin()
    {
        auto server = this->server();
        const QByteArray guess = tokenHeader(kTenant, QStringLiteral("adivina"));
        const QByteArray right = tokenHeader(kTenant, kPassword);
        const QString guesser = QStringLiteral("10.8.8.8");
        const QString refused = QStringLiteral("Token de autorización no válido");
        QCOMPARE(secureTest(*server, right), QStringLiteral("SecureTest ok"));
        for (int i = 0; i < 4; ++i) // three free failures, then the first wait
            QCOMPARE(secureTest(*server, guess, guesser), refused);
        QVERIFY(secureTest(*server, guess, guesser).startsWith(QStringLiteral("Demasiados intentos fallidos")));
        // From the guessing address even the right token is refused unchecked, on every
        // endpoint, and so is the login: no answer there tells a right guess from a wrong one.
        QCOMPARE(secureTest(*server, right, guesser),
            QStringLiteral("Demasiados intentos fallidos; intenta de nuevo en 1 segundos"));
        QVERIFY(properties(*server, right, guesser).startsWith(QStringLiteral("Demasiados intentos fallidos")));
        QVERIFY(login(*server, kTenant, kPassword, guesser).startsWith(QStringLiteral("Demasiados intentos fallidos")));
        // The owner's token goes on working, and other accounts go on.
        QCOMPARE(secureTest(*server, right), QStringLiteral("SecureTest ok"));
        QVERIFY(!properties(*server, right).startsWith(QStringLiteral("Demasiados intentos fallidos")));
        QCOMPARE(secureTest(*server, tokenHeader(QStringLiteral("admin@velmora.test"), kPassword), guesser),
            QStringLiteral("SecureTest ok"));

        // The next guess after the wait waits twice as long.
        m_now += 1000ms;
        QCOMPARE(secureTest(*server, guess, guesser), refused);
        QVERIFY(secureTest(*server, right, guesser)
                    .startsWith(QStringLiteral("Demasiados intentos fallidos; intenta de nuevo en 2 segundos")));

        // After the wait the right token works from there too and forgives that address's guesses.
        m_now += 2000ms;
        QCOMPARE(secureTest(*server, right, guesser), QStringLiteral("SecureTest ok"));
        QCOMPARE(secureTest(*server, guess, guesser), refused);
        QCOMPARE(secureTest(*server, right, guesser), QStringLiteral("SecureTest ok"));
    }

    // A hundred addresses guessing at the guard station's account, knowing only its e-mail, for
    // twenty seconds: each address is heard once, then every guess is refused unchecked; the
    // station's token keeps validating from its own address, and its right password from an
    // address that was not guessing logs in.
    void aHundredAddressesGuessingDoNotLockTheOwnerOut()
    {
        LoginThrottle::Policy standard; // the server's own waits
        standard.busyWait = 0ms;
        auto server = this->server(standard);
        const QString station = QStringLiteral("caseta@velmora.test");
        const QString stationAddress = QStringLiteral("10.20.0.1");
        const QByteArray token = tokenHeader(station, kPassword);
        QCOMPARE(secureTest(*server, token, stationAddress), QStringLiteral("SecureTest ok"));

        constexpr int kAddresses = 100;
        int checked = 0;
        int refused = 0;
        for (int second = 0; second < 20; ++second, m_now += 1s) {
            for (int a = 0; a < kAddresses; ++a) {
                const QString from = QStringLiteral("10.30.%1.%2").arg(a / 250).arg(a % 250 + 1);
                const QString guess = QStringLiteral("adivina-%1-%2").arg(second).arg(a);
                const QString answer = a % 2 == 0 ? login(*server, station, guess, from)
                                                  : secureTest(*server, tokenHeader(station, guess), from);
                if (answer.startsWith(QLatin1String("Demasiados intentos fallidos")))
                    ++refused;
                else
                    ++checked;
            }
            QCOMPARE(secureTest(*server, token, stationAddress), QStringLiteral("SecureTest ok"));
        }
        // The account's free failures are spent in the first round; after it the account waits
        // at once to the ceiling, so that each address got its first guess heard and no other.
        QCOMPARE(checked, kAddresses);
        QCOMPARE(refused, 19 * kAddresses);
        QCOMPARE(login(*server, station, kPassword, QStringLiteral("10.40.0.1")), QStringLiteral("Bienvenido"));
        QCOMPARE(secureTest(*server, token, stationAddress), QStringLiteral("SecureTest ok"));
    }

    // Logins and tokens share one count per account; a token our key does not open is no
    // password guess and counts for nothing.
    void loginsAndTokensShareTheCount()
    {
        auto server = this->server();
        QCOMPARE(
            login(*server, kTenant, QStringLiteral("adivina-1")), QStringLiteral("Usuario o contraseña incorrectos"));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(secureTest(*server, "Basic no-es-un-token"), QStringLiteral("Token de autorización no válido"));
        QCOMPARE(secureTest(*server, tokenHeader(kTenant, QStringLiteral("adivina-2"))),
            QStringLiteral("Token de autorización no válido"));
        QCOMPARE(
            login(*server, kTenant, QStringLiteral("adivina-3")), QStringLiteral("Usuario o contraseña incorrectos"));
        QCOMPARE(secureTest(*server, tokenHeader(kTenant, QStringLiteral("adivina-4"))),
            QStringLiteral("Token de autorización no válido"));
        QVERIFY(login(*server, kTenant, kPassword).startsWith(QStringLiteral("Demasiados intentos fallidos")));
        QVERIFY(secureTest(*server, tokenHeader(kTenant, kPassword))
                    .startsWith(QStringLiteral("Demasiados intentos fallidos")));
        m_now += 1000ms;
        QCOMPARE(login(*server, kTenant, kPassword), QStringLiteral("Bienvenido"));
    }

    // Tokens of many accounts, even unknown ones, from one address make that address wait.
    void tokensGuessingManyAccountsMakeTheAddressWait()
    {
        auto server = this->server();
        const QString guesser = QStringLiteral("10.9.9.9");
        for (int i = 0; i < 7; ++i)
            QCOMPARE(secureTest(
                         *server, tokenHeader(QStringLiteral("u%1@velmora.test").arg(i), QStringLiteral("x")), guesser),
                QStringLiteral("Token de autorización no válido"));
        const QByteArray right = tokenHeader(QStringLiteral("admin@velmora.test"), kPassword);
        QVERIFY(secureTest(*server, right, guesser).startsWith(QStringLiteral("Demasiados intentos fallidos")));
        QCOMPARE(secureTest(*server, right), QStringLiteral("SecureTest ok"));
    }
};

QTEST_GUILESS_MAIN(LoginThrottleTest)
#include "tst_devserver_throttle.moc"
