// The failed-password throttle on a clock the test moves: free failures, a doubling wait per
// account and per address, the ceiling, and the right password after the wait.

#include "LoginThrottle.h"

#include <QTest>

using namespace std::chrono_literals;
using velmora::devserver::LoginThrottle;

class LoginThrottleTest : public QObject {
    Q_OBJECT

private:
    LoginThrottle::Clock::time_point m_now{};

    LoginThrottle throttle()
    {
        LoginThrottle::Policy p;
        p.freeFailures = 3;
        p.addressFreeFailures = 6;
        p.firstDelay = 1000ms;
        p.maxDelay = 8000ms;
        return LoginThrottle(p, [this] { return m_now; });
    }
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
};

QTEST_GUILESS_MAIN(LoginThrottleTest)
#include "tst_devserver_throttle.moc"
