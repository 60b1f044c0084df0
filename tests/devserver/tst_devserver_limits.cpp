// What a slow, lying or greedy client can take of the stand-in server: a whole-request deadline,
// lengths refused unread, a cap of connections per address, and an envelope for every refusal
// under the API path.

#include "DevServer.h"

#include "TestEnvironment.h"

#include "net/Form.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#include <sys/stat.h>
#include <vector>

using namespace velmora;
using namespace velmora::test;

namespace {

const QByteArray kTestForm = "Test=Test";
// Bytes a slow client sends one by one before the rest of its request.
constexpr int kDrops = 5;

QByteArray testRequest(const QByteArray& connection)
{
    return "POST /api/Mobile/Test HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
           "Content-Length: "
        + QByteArray::number(kTestForm.size()) + "\r\nConnection: " + connection + "\r\n\r\n" + kTestForm;
}

std::unique_ptr<QTcpSocket> connectTo(int port, const QString& from = {})
{
    auto socket = std::make_unique<QTcpSocket>();
    if (!from.isEmpty() && !socket->bind(QHostAddress(from), 0))
        return nullptr;
    socket->connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    return socket->waitForConnected(5000) ? std::move(socket) : nullptr;
}

// Reads what the server answers on this socket until it closes the connection.
QByteArray answerOn(QTcpSocket& socket)
{
    QByteArray answer;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(5000))
        answer += socket.readAll();
    return answer + socket.readAll();
}

} // namespace

class DevServerLimitsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<DevServer> m_shared; // for the tests that leave nothing behind

    std::unique_ptr<DevServer> started(const QStringList& arguments = {})
    {
        static int n = 0;
        auto server = std::make_unique<DevServer>(m_dir.filePath(QStringLiteral("limits-%1.sqlite").arg(++n)));
        return server->start(arguments + QStringList { QStringLiteral("--quiet") }) ? std::move(server) : nullptr;
    }

    std::optional<ResponseAPI> test(const DevServer& server)
    {
        return httpPost(QUrl(server.apiUrl() + QStringLiteral("Test")), kTestForm, "application/x-www-form-urlencoded")
            .envelope();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_shared = started({ QStringLiteral("--login-delay-ms"), QStringLiteral("150") });
        QVERIFY(m_shared);
    }
    void cleanupTestCase() { m_shared.reset(); }

    void slowClientsDoNotStallTheOthers()
    {
        DevServer* server = m_shared.get();
        QVERIFY(server);
        std::vector<std::unique_ptr<QTcpSocket>> slow;
        for (int i = 0; i < 64; ++i) {
            slow.push_back(connectTo(server->port()));
            QVERIFY(slow.back());
            // Stops in the middle of a header name, so the server has a request it can neither
            // answer nor reject yet. The 64 sockets stay in the vector, and so open, until the
            // slot ends.
            slow.back()->write("POST /api/Mobile/Test HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Le");
            slow.back()->flush();
        }
        QElapsedTimer clock;
        clock.start();
        const auto answer = test(*server);
        QVERIFY(answer);
        QCOMPARE(answer->Message, QStringLiteral("Test ok"));
        // One second is far below the time a server would need if it waited for the unfinished
        // requests first.
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
    }

    // Four addresses open all the connections they may, and each sends its request a byte at a
    // time: a request from another address is answered at once, and the slow ones, once they
    // end, too.
    void connectionsDrippingFromAFewAddressesHoldNoWorker_data()
    {
        QTest::addColumn<QByteArray>("opening");
        QTest::addColumn<QByteArray>("drop");
        QTest::addColumn<QByteArray>("closing");
        const QByteArray start = "POST /api/Mobile/Test HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                                 "application/x-www-form-urlencoded\r\nConnection: close\r\n";
        QTest::newRow("headers") << start + "Content-Length: 9\r\nX-Goteo: " << QByteArray("a")
                                 << QByteArray("\r\n\r\nTest=Test");
        const QByteArray form = "Goteo=" + QByteArray(kDrops, 'a') + "&Test=Test";
        QTest::newRow("a body of known length")
            << start + "Content-Length: " + QByteArray::number(form.size()) + "\r\n\r\nGoteo=" << QByteArray("a")
            << QByteArray("&Test=Test");
        // The body's length is not known, so a worker reads it: a few at a time.
        QTest::newRow("a chunked body") << start + "Transfer-Encoding: chunked\r\n\r\n6\r\nGoteo=\r\n"
                                        << QByteArray("1\r\na\r\n") << QByteArray("A\r\n&Test=Test\r\n0\r\n\r\n");
    }
    void connectionsDrippingFromAFewAddressesHoldNoWorker()
    {
        QFETCH(QByteArray, opening);
        QFETCH(QByteArray, drop);
        QFETCH(QByteArray, closing);
        DevServer* server = m_shared.get();
        QVERIFY(server);
        constexpr int kPerAddress = 96;
        std::vector<std::unique_ptr<QTcpSocket>> dripping;
        for (const char* from : { "127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5" }) {
            for (int i = 0; i < kPerAddress; ++i) {
                dripping.push_back(connectTo(server->port(), QLatin1String(from)));
                QVERIFY(dripping.back());
                dripping.back()->write(opening);
                dripping.back()->flush();
            }
        }
        for (int i = 0; i < kDrops; ++i) {
            QTest::qWait(60);
            for (const auto& socket : dripping) {
                socket->write(drop);
                socket->flush();
            }
        }

        const auto normal = connectTo(server->port(), QStringLiteral("127.0.0.6"));
        QVERIFY(normal);
        QElapsedTimer clock;
        clock.start();
        normal->write(testRequest("close"));
        const QByteArray answer = answerOn(*normal);
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
        QVERIFY2(answer.contains("Test ok"), answer.constData());

        for (const auto& socket : dripping) {
            socket->write(closing);
            socket->flush();
        }
        for (const auto& socket : dripping) {
            const QByteArray slow = answerOn(*socket);
            QVERIFY2(slow.contains("Test ok"), qPrintable(QString::fromLatin1(slow) + socket->errorString()));
        }
    }

    // The library takes no longer request line: refused as soon as it is in, whatever follows
    // (a line that has not ended yet cannot be answered as a request: the connection just ends).
    void aRequestLineTooLongIsRefusedAtOnce_data()
    {
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::addColumn<bool>("answered");
        QTest::newRow("CRLF") << QByteArray("\r\n") << true;
        QTest::newRow("bare LF") << QByteArray("\n") << true;
        QTest::newRow("no end yet") << QByteArray() << false;
    }
    void aRequestLineTooLongIsRefusedAtOnce()
    {
        QFETCH(QByteArray, lineEnd);
        QFETCH(bool, answered);
        DevServer* server = m_shared.get();
        QVERIFY(server);
        QElapsedTimer clock;
        clock.start();
        const HttpAnswer a
            = rawHttp(server->port(), "POST /api/Mobile/" + QByteArray(9000, 'a') + " HTTP/1.1" + lineEnd);
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
        QCOMPARE(a.envelope().has_value(), answered);
        if (answered)
            QCOMPARE(a.envelope()->Type, QStringLiteral("Error"));
        // The worker it would have held is free for the next request.
        QCOMPARE(test(*server)->Message, QStringLiteral("Test ok"));
    }

    // Sent in one write: the second request waits its turn behind the first on the connection.
    void requestsSentTogetherOnOneConnectionAreAllAnswered()
    {
        DevServer* server = m_shared.get();
        QVERIFY(server);
        const auto socket = connectTo(server->port());
        QVERIFY(socket);
        socket->write(testRequest("keep-alive") + testRequest("keep-alive") + testRequest("close"));
        QCOMPARE(answerOn(*socket).count("\"Test ok\""), 3);
    }

    // Headers sent a line at a time, each line well within any per-read timeout: the connection
    // still ends at the deadline of the whole request, with an envelope.
    void aTricklingRequestEndsAtItsDeadline()
    {
        auto server = started({ QStringLiteral("--request-deadline-ms"), QStringLiteral("300") });
        QVERIFY(server);
        auto socket = connectTo(server->port());
        QVERIFY(socket);
        socket->write("POST /api/Mobile/Test HTTP/1.1\r\n");
        QTimer trickle;
        int line = 0;
        connect(&trickle, &QTimer::timeout, socket.get(),
            [&] { socket->write("X-Line-" + QByteArray::number(++line) + ": a\r\n"); });
        trickle.start(40);
        QElapsedTimer clock;
        clock.start();
        QByteArray answer;
        WAIT_VERIFY((answer += socket->readAll(), socket->state() != QAbstractSocket::ConnectedState));
        answer += socket->readAll();
        QVERIFY2(clock.elapsed() >= 250, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
        const auto envelope = ResponseAPI::Parse(answer.mid(answer.indexOf("\r\n\r\n") + 4));
        QVERIFY2(envelope, answer.constData());
        QCOMPARE(envelope->Type, QStringLiteral("Error"));
        QCOMPARE(test(*server)->Message, QStringLiteral("Test ok"));
    }

    void lengthsThatCannotBeTrueAreRefusedUnread_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("length");
        QTest::addColumn<int>("status");
        QTest::newRow("negative") << QByteArray("/api/Mobile/Test") << QByteArray("-1") << 200;
        QTest::newRow("2^64") << QByteArray("/api/Mobile/Test") << QByteArray("18446744073709551616") << 200;
        QTest::newRow("2^64-1") << QByteArray("/api/Mobile/Test") << QByteArray("18446744073709551615") << 200;
        QTest::newRow("over the limit") << QByteArray("/api/Mobile/Test") << QByteArray("67108865") << 200;
        QTest::newRow("not a number") << QByteArray("/api/Mobile/Test") << QByteArray("12abc") << 200;
        QTest::newRow("none") << QByteArray("/api/Mobile/Test") << QByteArray() << 200;
        QTest::newRow("outside the API") << QByteArray("/push/poll") << QByteArray("99999999999") << 413;
    }
    void lengthsThatCannotBeTrueAreRefusedUnread()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, length);
        QFETCH(int, status);
        DevServer* server = m_shared.get();
        QVERIFY(server);
        QElapsedTimer clock;
        clock.start();
        const QByteArray lengthHeader = length.isNull() ? QByteArray() : "Content-Length: " + length + "\r\n";
        const HttpAnswer a = rawHttp(server->port(),
            "POST " + path
                + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                  "application/x-www-form-urlencoded\r\n"
                + lengthHeader + "\r\nTest=Test");
        QVERIFY(!a.transportError);
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QStringLiteral("%1 ms").arg(clock.elapsed())));
        QCOMPARE(a.status, status);
        if (status == 200) {
            QVERIFY(a.envelope());
            QCOMPARE(a.envelope()->Type, QStringLiteral("Error"));
        } else {
            QVERIFY(a.json().contains(QStringLiteral("error")));
        }
    }

    void theLibrarysOwnRefusalsAreEnvelopes_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("unknown method") << QByteArray("BREW /api/Mobile/Test HTTP/1.1\r\nConnection: close\r\n\r\n");
        QTest::newRow("method without a route")
            << QByteArray("PUT /api/Mobile/Test HTTP/1.1\r\nConnection: close\r\n\r\n");
        QTest::newRow("address too long")
            << QByteArray("POST /api/Mobile/" + QByteArray(9000, 'a') + " HTTP/1.1\r\nConnection: close\r\n\r\n");
        QTest::newRow("no version") << QByteArray("POST /api/Mobile/Test\r\nConnection: close\r\n\r\n");
        QTest::newRow("broken header") << QByteArray(
            "POST /api/Mobile/Test HTTP/1.1\r\nConnection: close\r\nno colon here\r\n\r\n");
        QTest::newRow("bad version") << QByteArray("POST /api/Mobile/Test HTTP/9.9\r\nConnection: close\r\n\r\n");
    }
    void theLibrarysOwnRefusalsAreEnvelopes()
    {
        QFETCH(QByteArray, request);
        DevServer* server = m_shared.get();
        QVERIFY(server);
        const HttpAnswer a = rawHttp(server->port(), request);
        QVERIFY(!a.transportError);
        const auto envelope = a.envelope();
        QVERIFY2(envelope, a.body.constData());
        QCOMPARE(envelope->Type, QStringLiteral("Error"));
        QCOMPARE(a.status, 200);
    }

    // The throttle's arithmetic is tested on its own clock; here, that the login goes through it.
    void repeatedFailedLoginsWaitThenTheRightPasswordWorks()
    {
        DevServer* server = m_shared.get();
        QVERIFY(server);
        const auto login = [&](const QString& password) {
            const auto a = httpPost(QUrl(server->apiUrl() + QStringLiteral("LoginUser")),
                "user=inquilino%40velmora.test&password=" + QUrl::toPercentEncoding(password),
                "application/x-www-form-urlencoded")
                               .envelope();
            return a ? a->Message : QStringLiteral("<no answer>");
        };
        for (int i = 0; i < 6; ++i)
            QCOMPARE(login(QStringLiteral("adivina-%1").arg(i)), QStringLiteral("Usuario o contraseña incorrectos"));
        QVERIFY(login(demoPassword()).startsWith(QStringLiteral("Demasiados intentos fallidos")));
        QVERIFY(login(QStringLiteral("otra")).startsWith(QStringLiteral("Demasiados intentos fallidos")));
        // Other accounts are not held up by it.
        QCOMPARE(httpPost(QUrl(server->apiUrl() + QStringLiteral("LoginUser")),
                     "user=admin%40velmora.test&password=" + QUrl::toPercentEncoding(demoPassword()),
                     "application/x-www-form-urlencoded")
                     .envelope()
                     ->Type,
            QStringLiteral("Success"));
        QElapsedTimer clock;
        clock.start();
        QString answer;
        WAIT_VERIFY((answer = login(demoPassword())) == QStringLiteral("Bienvenido"));
        QVERIFY(clock.elapsed() < 2000);
    }

    // A token is a password guess too: through any endpoint, and through the push poll, it meets
    // the same throttle as the login (its arithmetic, and the right token after the wait, are
    // tested on an injected clock; here a wait long enough to be seen over the wire).
    void tokensWithAWrongPasswordMeetTheLoginThrottle()
    {
        const auto owned = started({ QStringLiteral("--login-delay-ms"), QStringLiteral("20000") });
        DevServer* server = owned.get();
        QVERIFY(server);
        const QString who = QStringLiteral("secretaria@velmora.test");
        const auto secureTest = [&](const QString& password) {
            const auto a = httpPost(QUrl(server->apiUrl() + QStringLiteral("SecureTest")), kTestForm,
                "application/x-www-form-urlencoded",
                { { "Authorization", "Basic " + tokenFor(who, password, clientKey()).toUtf8() } })
                               .envelope();
            return a ? a->Message : QStringLiteral("<no answer>");
        };
        for (int i = 0; i < 6; ++i)
            QCOMPARE(
                secureTest(QStringLiteral("adivina-%1").arg(i)), QStringLiteral("Token de autorización no válido"));
        QVERIFY(secureTest(demoPassword()).startsWith(QStringLiteral("Demasiados intentos fallidos")));
        const HttpAnswer poll = httpGet(QUrl(server->baseUrl().toString() + QStringLiteral("/push/poll?device=x")),
            { { "Authorization", "Basic " + tokenFor(who, demoPassword(), clientKey()).toUtf8() } });
        QCOMPARE(poll.status, 429);
        QVERIFY(!poll.body.contains("adivina"));
        // The login of the same account waits too; another account does not.
        const auto login = httpPost(QUrl(server->apiUrl() + QStringLiteral("LoginUser")),
            "user=secretaria%40velmora.test&password=" + QUrl::toPercentEncoding(demoPassword()),
            "application/x-www-form-urlencoded")
                               .envelope();
        QVERIFY(login && login->Message.startsWith(QStringLiteral("Demasiados intentos fallidos")));
        const auto other = httpPost(QUrl(server->apiUrl() + QStringLiteral("SecureTest")), kTestForm,
            "application/x-www-form-urlencoded",
            { { "Authorization",
                "Basic " + tokenFor(QStringLiteral("admin@velmora.test"), demoPassword(), clientKey()).toUtf8() } })
                               .envelope();
        QVERIFY(other && other->Message == QStringLiteral("SecureTest ok"));
    }

    // The throttle knows a caller by the connection's own address (here a hundred loopback
    // addresses): guessing at the guard station's account, each address is heard once and then
    // refused unchecked, while the station's token goes on from its address and its right
    // password logs in from an address that was not guessing.
    void aHundredAddressesGuessingDoNotLockTheOwnerOut()
    {
        const auto owned = started();
        DevServer* server = owned.get();
        QVERIFY(server);
        const QString station = QStringLiteral("caseta@velmora.test");
        const auto post = [&](const QByteArray& endpoint, const QByteArray& form, const QString& from,
                              const QString& tokenPassword = {}) {
            const QByteArray token = tokenPassword.isEmpty()
                ? QByteArray()
                : "Authorization: Basic " + tokenFor(station, tokenPassword, clientKey()).toUtf8() + "\r\n";
            const auto a = rawHttp(server->port(),
                "POST /api/Mobile/" + endpoint + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + token
                    + "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
                    + QByteArray::number(form.size()) + "\r\nConnection: close\r\n\r\n" + form,
                from)
                               .envelope();
            return a ? a->Message : QStringLiteral("<no answer>");
        };
        const auto login = [&](const QString& password, const QString& from) {
            return post("LoginUser", "user=caseta%40velmora.test&password=" + QUrl::toPercentEncoding(password), from);
        };
        const QString stationAddress = QStringLiteral("127.0.0.1");
        QCOMPARE(post("SecureTest", kTestForm, stationAddress, demoPassword()), QStringLiteral("SecureTest ok"));

        const QString wrong = QStringLiteral("Usuario o contraseña incorrectos");
        for (int round = 0; round < 2; ++round) {
            for (int a = 0; a < 100; ++a) {
                const QString from = QStringLiteral("127.0.1.%1").arg(a + 1);
                const QString answer = login(QStringLiteral("adivina-%1-%2").arg(round).arg(a), from);
                if (round == 0)
                    QCOMPARE(answer, wrong);
                else
                    QVERIFY2(answer.startsWith(QStringLiteral("Demasiados intentos fallidos")), qPrintable(answer));
            }
            QCOMPARE(post("SecureTest", kTestForm, stationAddress, demoPassword()), QStringLiteral("SecureTest ok"));
        }
        QCOMPARE(login(demoPassword(), QStringLiteral("127.0.2.1")), QStringLiteral("Bienvenido"));
        QVERIFY(login(demoPassword(), QStringLiteral("127.0.1.1"))
                    .startsWith(QStringLiteral("Demasiados intentos fallidos")));
    }

    // Started under a umask that would let everyone read, and over files an older run left open.
    void filesAreOwnerOnlyWhateverTheUmask()
    {
        const QString folder = m_dir.filePath(QStringLiteral("private"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/media/users")));
        const QString old = folder + QStringLiteral("/media/users/old.png");
        QFile oldPicture(old);
        QVERIFY(oldPicture.open(QIODevice::WriteOnly));
        oldPicture.write(pngPicture(1));
        oldPicture.close();
        QVERIFY(oldPicture.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
        const mode_t before = ::umask(0);
        DevServer server(folder + QStringLiteral("/server.sqlite"));
        const bool started = server.start({ QStringLiteral("--quiet") });
        ::umask(before);
        QVERIFY(started);
        freshClient(server, tokenFor(QStringLiteral("residente@velmora.test"), demoPassword(), clientKey()));
        Form upload;
        upload.AddField(QStringLiteral("UserId"), 1);
        upload.AddBinaryData(QStringLiteral("profile"), pngPicture(2), QStringLiteral("me.png"), "image/png");
        verifyEnvelope(clientPost(QStringLiteral("UploadImageUser"), upload), QStringLiteral("Success"),
            QStringLiteral("Imagen de perfil actualizada"));

        QStringList checked;
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info = it.fileInfo();
            const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
            QVERIFY2(!(info.permissions() & others), qPrintable(path));
            checked << info.fileName();
        }
        for (const char* name : { "server.sqlite", "server.sqlite-wal", "media", "users", "old.png", "demo" })
            QVERIFY2(checked.contains(QLatin1String(name)), name);
        QVERIFY(checked.filter(QRegularExpression(QStringLiteral("^1-[0-9a-f]{12}\\.png$"))).size() == 1);
    }

    void formsBeyondTheLimitsAreRefused_data()
    {
        QTest::addColumn<bool>("multipart");
        QTest::addColumn<int>("fieldChars");
        QTest::addColumn<int>("extraFields");
        QTest::addColumn<QString>("message");
        const QString tooLong = QStringLiteral("El campo Nota pasa de 16384 caracteres");
        QTest::newRow("a field at the limit") << false << 16384 << 0 << QStringLiteral("Test ok");
        QTest::newRow("a field over it") << false << 16385 << 0 << tooLong;
        QTest::newRow("multipart, over it") << true << 16385 << 0 << tooLong;
        QTest::newRow("multipart, at it") << true << 16384 << 0 << QStringLiteral("Test ok");
        QTest::newRow("too many fields") << false << 1 << 64 << QStringLiteral("El formulario tiene demasiados campos");
        QTest::newRow("multipart, too many")
            << true << 1 << 64 << QStringLiteral("El formulario tiene demasiados campos");
    }
    void formsBeyondTheLimitsAreRefused()
    {
        QFETCH(bool, multipart);
        QFETCH(int, fieldChars);
        QFETCH(int, extraFields);
        QFETCH(QString, message);
        DevServer* server = m_shared.get();
        QVERIFY(server);
        Form form;
        form.AddField(QStringLiteral("Test"), QStringLiteral("Test"));
        form.AddField(QStringLiteral("Nota"), QString(fieldChars, QChar(0x00f1))); // ñ: two bytes each
        for (int i = 0; i < extraFields; ++i)
            form.AddField(QStringLiteral("f%1").arg(i), QStringLiteral("x"));
        if (multipart)
            form.AddBinaryData(QStringLiteral("adjunto"), "x", QStringLiteral("x.txt"), "text/plain");
        const Form::Encoded encoded = form.encode();
        const auto answer
            = httpPost(QUrl(server->apiUrl() + QStringLiteral("Test")), encoded.body, encoded.contentType).envelope();
        QVERIFY(answer);
        QCOMPARE(answer->Message, message);
    }

    // Decoding so many pixels would take a worker and much memory: refused from the header alone.
    void aPictureOfTooManyPixelsIsRefused()
    {
        DevServer* server = m_shared.get();
        QVERIFY(server);
        freshClient(*server, tokenFor(QStringLiteral("residente@velmora.test"), demoPassword(), clientKey()));
        Form upload;
        upload.AddField(QStringLiteral("UserId"), 1);
        upload.AddBinaryData(
            QStringLiteral("profile"), pngPicture(5, QSize(3500, 3500)), QStringLiteral("big.png"), "image/png");
        verifyEnvelope(clientPost(QStringLiteral("UploadImageUser"), upload), QStringLiteral("Warnning"),
            QStringLiteral("La imagen no es válida"));
    }

    void connectionsPerAddressAreCapped()
    {
        auto server = started({ QStringLiteral("--connections-per-address"), QStringLiteral("4") });
        QVERIFY(server);
        std::vector<std::unique_ptr<QTcpSocket>> open;
        for (int i = 0; i < 4; ++i) {
            open.push_back(connectTo(server->port()));
            QVERIFY(open.back());
            open.back()->write(testRequest("keep-alive"));
            WAIT_VERIFY((open.back()->waitForReadyRead(10), open.back()->bytesAvailable() > 0));
        }
        const HttpAnswer refused = rawHttp(server->port(), testRequest("close"));
        QCOMPARE(refused.status, 503);
        QVERIFY(refused.envelope());
        QCOMPARE(refused.envelope()->Type, QStringLiteral("Error"));

        open.front()->disconnectFromHost();
        open.erase(open.begin());
        HttpAnswer again;
        WAIT_VERIFY((again = rawHttp(server->port(), testRequest("close")), again.status == 200));
        QCOMPARE(again.envelope()->Message, QStringLiteral("Test ok"));
    }
};

// Runs on a QCoreApplication, whose event loop the sockets and the timer need, without a display.
// The .moc include belongs here because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(DevServerLimitsTest)
#include "tst_devserver_limits.moc"
