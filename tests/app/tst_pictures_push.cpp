// Picture downloads into widgets, and the desktop push service polling the server.

#include "LoopbackServer.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "platform/LoopbackPushService.h"
#include "ui/UtilsCommon.h"
#include "ui/Widget.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

using namespace velmora;

namespace {
using test::pngOf;

// One flat colour in a small picture; PNG is lossless, so the downloaded copy can be compared
// pixel by pixel.
QImage sample()
{
    QImage picture(4, 3, QImage::Format_ARGB32);
    picture.fill(QColor(0x1f, 0x5f, 0x8b));
    return picture;
}
} // namespace

// The tests talk to a server on this machine and run the event loop while they wait, since
// downloads and polls finish after the call that starts them.
class TestPicturesPush : public QObject {
    Q_OBJECT

private slots:
    void init() { test::freshRun(); }

    void aPictureIsDownloadedWithoutApiHeaders()
    {
        test::LoopbackServer server;
        server.replyTo("house.png", 200, pngOf(sample()));
        Widget image(QStringLiteral("imgProperty"));
        // Swaps the API part of the base address for a picture folder, so the picture comes from
        // the same server but from outside the API's path.
        const QString url
            = server.baseUrl().replace(QStringLiteral("api/Mobile/"), QStringLiteral("pictures/house.png"));
        UtilsCommon::Instance()->GetTextureWWW(url, &image);
        WAIT_VERIFY(image.hasPicture());
        // QImage's comparison also takes in the pixel format, so the decoded picture is first
        // brought to the sample's format.
        QCOMPARE(image.picture().convertToFormat(QImage::Format_ARGB32), sample());
        // The widget hands out an image provider address for QML, not the address the picture came
        // from.
        QVERIFY(image.pictureUrl().startsWith(QStringLiteral("image://velmora/")));
        const auto& request = server.requests().at(0);
        QCOMPARE(request.method, QByteArray("GET"));
        // The picture's address gets no login header, unlike the push poll, which sends one.
        QVERIFY(request.header("Authorization").isNull());
    }

    // Two ways to fail: an error status, and a good status whose body is no picture. Each has its
    // own log line, told apart by its first word.
    void aFailedDownloadKeepsThePicture_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("not found") << 404 << QByteArray("missing")
                                   << QStringLiteral("^Error www: .* url: http://.*/gone.png$");
        QTest::newRow("not a picture") << 200 << QByteArray("<html>")
                                       << QStringLiteral("^Exception: .+ url: http://.*/gone.png$");
    }
    void aFailedDownloadKeepsThePicture()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, logLine);
        test::LoopbackServer server;
        server.replyTo("gone.png", status, body);
        Widget image(QStringLiteral("imgUser"));
        // The widget needs a picture beforehand, so that there is something the failure could
        // wrongly replace.
        image.setPicture(sample());
        const QString before = image.pictureUrl();
        // Set before the download starts. Qt Test also fails the test if the expected message
        // never comes, so this proves the failure was handled.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(logLine));
        UtilsCommon::Instance()->GetTextureWWW(server.baseUrl() + QStringLiteral("gone.png"), &image);
        QVERIFY(server.waitForRequests(1));
        // The request has reached the server, but the client may still have to read the answer.
        // Nothing changes that could be waited for, so the event loop runs for a fixed time.
        QTest::qWait(50);
        QCOMPARE(image.pictureUrl(), before);
    }

    void aWidgetClosedBeforeTheAnswerIsLeftAlone()
    {
        test::LoopbackServer server;
        // Without an answer the download is still open when the widget is destroyed.
        server.hang();
        auto image = std::make_unique<Widget>(QStringLiteral("imgUser"));
        UtilsCommon::Instance()->GetTextureWWW(server.baseUrl() + QStringLiteral("slow.png"), image.get());
        QVERIFY(server.waitForRequests(1));
        image.reset(); // aborts the download; nothing is written anywhere
        // Lets the event loop deliver whatever the abort leaves queued, which must not touch the
        // destroyed widget.
        QTest::qWait(20);
    }

    void pushPollEscapesTheDeviceIdentifier()
    {
        test::LoopbackServer server;
        server.replyTo("poll", 200, R"({"notifications":[]})");
        LoopbackPushService push(QUrl(server.baseUrl()), QStringLiteral("a+b/c=d&e f"), 60000);
        QString error;
        QVERIFY(push.Initialise(
            QStringLiteral("app"), QStringLiteral("sender"), [](const PushNotification&) {},
            [](const PushNotification&) {}, &error));
        push.PollNow();
        QVERIFY(server.waitForRequests(1));
        // Each reserved character arrives escaped: + as %2B, / as %2F, = as %3D, & as %26 and the
        // space as %20. A bare & would end the device parameter early.
        QCOMPARE(server.requests().at(0).path, QByteArray("/push/poll?device=a%2Bb%2Fc%3Dd%26e%20f&after=0"));
    }

    void pushPollsAndReportsOpenedNotifications()
    {
        test::LoopbackServer server;
        // This answer is given to every poll, whatever its after value, so leaving out
        // notifications already seen is up to the client.
        server.replyTo("poll", 200, R"({"notifications":[
            {"id":3,"title":"Pago","body":"Nuevo cargo","additionalData":{"TypeNotification":"payment"}},
            {"id":4,"title":"Visita","body":"Código usado","additionalData":{"LoadScene":"AccessControl"}}]})");
        LoopbackPushService push(QUrl(server.baseUrl()), QStringLiteral("device-7"), 60000);
        QString token = QStringLiteral("token-of-lucia");
        // The lambda holds a reference, so assigning to token later changes what the next poll
        // sends.
        push.SetTokenSource([&token] { return token; });
        QList<PushNotification> received;
        QList<PushNotification> opened;
        QString error;
        // The first callback gets notifications as they arrive, the second those the user opens.
        QVERIFY(push.Initialise(
            QStringLiteral("app"), QStringLiteral("sender"), [&](const PushNotification& n) { received.append(n); },
            [&](const PushNotification& n) { opened.append(n); }, &error));
        push.PollNow();
        WAIT_COMPARE(received.size(), 2);
        const auto& request = server.requests().at(0);
        QCOMPARE(request.path, QByteArray("/push/poll?device=device-7&after=0"));
        // Looks the header up without regard to case, as HTTP header names require, and gives an
        // empty array when it is missing. Request i must already have arrived.
        const auto authorization = [&](int i) {
            for (const auto& [name, value] : server.requests().at(i).headers) {
                if (name.compare("Authorization", Qt::CaseInsensitive) == 0)
                    return value;
            }
            return QByteArray();
        };
        QCOMPARE(authorization(0), QByteArray("Basic token-of-lucia"));
        QCOMPARE(received.at(1).additionalData.value(QStringLiteral("LoadScene")).toString(),
            QStringLiteral("AccessControl"));
        QVERIFY(opened.isEmpty());

        push.PollNow(); // the same answer again: already seen, not reported twice
        QVERIFY(server.waitForRequests(2));
        // The highest id of the first answer was 4, so this poll asks only for what comes after
        // it.
        QCOMPARE(server.requests().at(1).path, QByteArray("/push/poll?device=device-7&after=4"));
        token = QStringLiteral("token-of-mateo"); // each poll carries the token stored at that moment
        // Every try polls again before it counts, so the check does not hang on one particular
        // call leading to a request. Index 2 is the first request sent after the token changed.
        WAIT_VERIFY((push.PollNow(), server.requests().size() >= 3));
        QCOMPARE(authorization(2), QByteArray("Basic token-of-mateo"));
        // Gives the repeated answers time to be handled before the count is checked; it must still
        // be 2.
        QTest::qWait(20);
        QCOMPARE(received.size(), 2);

        // Opening goes straight to the second callback, without another poll.
        push.Open(received.at(0));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).title, QStringLiteral("Pago"));
    }

    void pushKeepsItsStateInTheFolder_data()
    {
        QTest::addColumn<QByteArray>("deviceFile"); // null: no file yet
        QTest::addColumn<QByteArray>("lastSeenFile");
        QTest::addColumn<QByteArray>("after"); // what the first poll asks for
        QTest::newRow("first run") << QByteArray() << QByteArray() << QByteArray("0");
        QTest::newRow("files of an earlier run") << QByteArray("equipo-7\n") << QByteArray("41") << QByteArray("41");
        // Text that is no number counts as nothing seen, so polling starts again from 0.
        QTest::newRow("damaged last seen") << QByteArray("equipo-7") << QByteArray("cuarenta") << QByteArray("0");
    }
    void pushKeepsItsStateInTheFolder()
    {
        QFETCH(QByteArray, deviceFile);
        QFETCH(QByteArray, lastSeenFile);
        QFETCH(QByteArray, after);
        QTemporaryDir folder;
        const QString devicePath = folder.filePath(QStringLiteral("push-device-id"));
        const QString lastSeenPath = folder.filePath(QStringLiteral("push-last-seen"));
        // An older build left its files readable by everyone.
        for (const auto& [path, content] :
            { std::pair { devicePath, deviceFile }, std::pair { lastSeenPath, lastSeenFile } }) {
            // Null stands for a missing file, so the first run starts in an empty folder.
            if (content.isNull())
                continue;
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
            file.close();
            // Wide on purpose: the owner-only checks below then show that the service narrows the
            // rights of files it finds, not just of those it creates.
            QVERIFY(file.setPermissions(
                QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        }
        test::LoopbackServer server;
        // 57 is above every starting value in the table, 0 and 41, so it is new in each row.
        server.replyTo(
            "poll", 200, R"({"notifications":[{"id":57,"title":"Pago","body":"Nuevo cargo","additionalData":{}}]})");

        const auto push = LoopbackPushService::KeptIn(folder.path(), QUrl(server.baseUrl()), 60000);
        if (deviceFile.isNull())
            QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(push->DeviceId()).hasMatch());
        else
            QCOMPARE(push->DeviceId(), QStringLiteral("equipo-7"));
        // Checked before any poll, so the rights of the identifier's file must be right as soon as
        // KeptIn() returns.
        QVERIFY(test::isOwnerOnly(devicePath));
        QString error;
        // No callbacks are given; the arrival is followed through the signal instead.
        QVERIFY(push->Initialise(QStringLiteral("app"), QStringLiteral("sender"), {}, {}, &error));
        QSignalSpy arrived(push.get(), &LoopbackPushService::notificationArrived);
        push->PollNow();
        WAIT_COMPARE(arrived.size(), 1);
        // Built from the service's own identifier, because on a first run it is random.
        QCOMPARE(server.requests().at(0).path, "/push/poll?device=" + push->DeviceId().toUtf8() + "&after=" + after);
        QFile kept(lastSeenPath);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // Read as soon as the arrival is counted, so the new value must be on disk by then.
        QCOMPARE(kept.readAll(), QByteArray("57"));
        QVERIFY(test::isOwnerOnly(lastSeenPath));
        // A second service on the same folder must read back the same identifier, which on a first
        // run proves that the random one was saved.
        QCOMPARE(
            LoopbackPushService::KeptIn(folder.path(), QUrl(server.baseUrl()), 60000)->DeviceId(), push->DeviceId());
    }

    void pushStopsUntilTheNextRegistration()
    {
        test::LoopbackServer server;
        server.hang();
        LoopbackPushService push(QUrl(server.baseUrl()), QStringLiteral("device-7"), 60000);
        QSignalSpy arrived(&push, &LoopbackPushService::notificationArrived);
        // This poll and the one made after Stop() are judged only at the end, by the total number
        // of requests.
        push.PollNow(); // not registered yet: nothing goes out
        QString error;
        QVERIFY(push.Initialise(QStringLiteral("app"), QStringLiteral("sender"), {}, {}, &error));
        QVERIFY(push.Polling());
        push.PollNow();
        QVERIFY(server.waitForRequests(1));

        push.Stop(); // the answer on its way is dropped with its connection
        QVERIFY(!push.Polling());
        WAIT_COMPARE(server.closedByClient(), 1);
        // Replaces the hanging behaviour, so that the next request to arrive is answered.
        server.replyTo("poll", 200, R"({"notifications":[{"id":3,"title":"Pago","body":"","additionalData":{}}]})");
        push.PollNow();
        QVERIFY(push.Initialise(QStringLiteral("app"), QStringLiteral("sender"), {}, {}, &error));
        push.PollNow();
        WAIT_COMPARE(arrived.size(), 1);
        // One request was left hanging and one was answered after the second Initialise(); the two
        // polls made while not registered added none.
        QCOMPARE(server.requests().size(), 2);
    }

    void newDeviceIdentifiersAreRandomSecrets()
    {
        QSet<QString> seen;
        for (int i = 0; i < 50; ++i)
            seen.insert(LoopbackPushService::NewDeviceId());
        // The set drops duplicates, so 50 entries mean that all 50 identifiers differ.
        QCOMPARE(seen.size(), 50);
        // 64 hexadecimal digits hold 32 bytes, that is 256 bits.
        for (const QString& id : seen)
            QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(id).hasMatch());
    }

    void pushTellsTheDeviceIdentifier()
    {
        // No test server is started, since the identifiers must come without any answer from one.
        LoopbackPushService push(QUrl(QStringLiteral("http://127.0.0.1:9/")), QStringLiteral("device-7"), 60000);
        QString userId, token;
        push.IdsAvailable([&](const QString& u, const QString& t) {
            userId = u;
            token = t;
        });
        // The callback may come after the call returns, hence the wait. User id and token are both
        // the device identifier here.
        WAIT_COMPARE(userId, QStringLiteral("device-7"));
        QCOMPARE(token, QStringLiteral("device-7"));
    }
};

// A core application without a GUI is enough, as QImage works without one.
QTEST_GUILESS_MAIN(TestPicturesPush)
#include "tst_pictures_push.moc"
