// The stand-in server's memory after bursts of large or many requests: its resident set, read
// from the real process, comes back to within twice what it was idle. The requests come one
// after the other on loopback, as a single client would send them, so each one may land on
// another worker thread.

#include "DevServer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using namespace velmora::test;

namespace {

constexpr int kLargeRequests = 40;
constexpr int kConsents = 5000;
constexpr qsizetype kLargeBody = 4 * 1024 * 1024;

// VmRSS of a process, in KiB; 0 when it cannot be read.
qint64 residentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

QByteArray manyFields(qsizetype bytes)
{
    QByteArray body = "user=inquilino%40velmora.test";
    for (int i = 0; body.size() < bytes; ++i)
        body += "&f" + QByteArray::number(i) + "=x";
    return body;
}

QByteArray multipartWithFile(qsizetype bytes)
{
    return "--limite\r\nContent-Disposition: form-data; name=\"user\"\r\n\r\ninquilino@velmora.test\r\n"
           "--limite\r\nContent-Disposition: form-data; name=\"password\"\r\n\r\nx\r\n"
           "--limite\r\nContent-Disposition: form-data; name=\"foto\"; filename=\"foto.png\"\r\n"
           "Content-Type: image/png\r\n\r\n"
        + QByteArray(bytes, 'A') + "\r\n--limite--\r\n";
}

const QByteArray kUrlEncoded = "application/x-www-form-urlencoded";

} // namespace

class DevServerMemoryTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<DevServer> m_server;
    qint64 m_idleKiB = 0;

    void post(const QByteArray& path, const QByteArray& body, const QByteArray& type)
    {
        const HttpAnswer a = httpPost(QUrl(m_server->baseUrl().toString() + QString::fromLatin1(path)), body, type);
        QVERIFY(!a.transportError);
    }

    void verifyBackNearIdle(const char* after)
    {
        const qint64 now = residentKiB(m_server->processId());
        QVERIFY2(now > 0 && now <= 2 * m_idleKiB,
            qPrintable(QStringLiteral("%1: %2 KiB, idle %3 KiB").arg(QLatin1String(after)).arg(now).arg(m_idleKiB)));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_server = std::make_unique<DevServer>(m_dir.filePath(QStringLiteral("memory.sqlite")));
        QVERIFY(m_server->start({ QStringLiteral("--quiet") }));
        // Idle after a login and a sign-in page, so that what they load once is counted as idle.
        post("/api/Mobile/LoginUser", "user=inquilino%40velmora.test&password=" + demoPassword().toUtf8(), kUrlEncoded);
        QCOMPARE(
            httpGet(QUrl(m_server->baseUrl().toString() + QStringLiteral("/identity/facebook/authorize"))).status, 400);
        m_idleKiB = residentKiB(m_server->processId());
        QVERIFY(m_idleKiB > 0);
    }
    void cleanupTestCase() { m_server.reset(); }

    void largeRequestsOneAfterAnother_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("a long password") << "user=inquilino%40velmora.test&password=" + QByteArray(kLargeBody, 'a')
                                         << kUrlEncoded;
        QTest::newRow("a long percent-encoded password")
            << "user=inquilino%40velmora.test&password=" + QByteArray("%41").repeated(kLargeBody / 3) << kUrlEncoded;
        QTest::newRow("many fields") << manyFields(kLargeBody) << kUrlEncoded;
        QTest::newRow("a large file") << multipartWithFile(kLargeBody)
                                      << QByteArray("multipart/form-data; boundary=limite");
    }
    void largeRequestsOneAfterAnother()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, type);
        for (int i = 0; i < kLargeRequests; ++i)
            post("/api/Mobile/LoginUser", body, type);
        verifyBackNearIdle(QTest::currentDataTag());
    }

    // Unauthenticated consents at the demo provider: each one leaves a code that waits to be
    // redeemed. Expired ones are dropped (IdentityGrants, tested on its own clock); live ones cost
    // little.
    void manyConsentsAtTheProvider()
    {
        const QByteArray consent
            = "client_id=velmora&redirect_uri=http%3A%2F%2F127.0.0.1%3A5%2Fcb&state=s&code_challenge="
            + QByteArray(43, 'a') + "&decision=allow&person=10150000000000001";
        for (int i = 0; i < kConsents; ++i)
            post("/identity/facebook/consent", consent, kUrlEncoded);
        verifyBackNearIdle("consents");
    }
};

QTEST_GUILESS_MAIN(DevServerMemoryTest)
#include "tst_devserver_memory.moc"
