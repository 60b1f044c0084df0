// The API client on the wire against a loopback server: form encodings, headers, the token,
// HTTP failures, timeouts, owners that go away, and the shared completion step.

#include "LoopbackServer.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "crypto/PreferenceCipher.h"
#include "net/Completion.h"
#include "net/Diagnostics.h"
#include "net/Form.h"
#include "net/ServerConnect.h"
#include "state/AppDataConfig.h"
#include "state/EncryptedPreferences.h"
#include "state/SecureToken.h"
#include "state/Settings.h"
#include "time/Clock.h"

#include <QCoreApplication>
#include <QImage>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace velmora;
using test::FeedbackSpy;
using test::LogCapture;
using test::LoopbackServer;

namespace {

// Sends forms through the shared API client to a loopback server and checks both ends: the bytes
// the server captured and the result, log lines and screen feedback that follow. Each row starts a
// new server and points the client at it; cleanup ends the client's network before the server and
// restores the settings. The helper post() keeps one request's result in an Outcome, which a test
// reads after waiting for done. Tests that provoke a failure must announce its warning beforehand,
// since init turns unexpected warnings into failures.
struct Outcome {
    bool done = false;
    RequestResult result;
    QString statusSeen; // statusRequest as the completion saw it
};

// Posts a form and returns at once; the outcome is filled in later from the event loop. The
// optional function runs after the outcome is stored and gets the same result.
std::shared_ptr<Outcome> post(
    const QString& endpoint, const Form& form, QObject* owner, std::function<void(const RequestResult&)> then = {})
{
    // The completion holds its own share of the outcome, so a test may ignore the returned pointer
    // or return early without leaving the lambda a dangling one.
    auto outcome = std::make_shared<Outcome>();
    ServerConnect::Instance()->Post(endpoint, form, owner, [outcome, then](const RequestResult& r) {
        outcome->done = true;
        outcome->result = r;
        // Copied inside the completion because statusRequest is one field shared by all requests,
        // and the next one to finish overwrites it.
        outcome->statusSeen = ServerConnect::Instance()->statusRequest;
        if (then)
            then(r);
    });
    return outcome;
}

// No two of the twelve pixels are alike, so a flipped or shifted picture would not compare equal.
// Alpha runs from 255 in the top row to 215 in the bottom one, which would show lost transparency.
QImage samplePicture()
{
    QImage picture(4, 3, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgba(40 * x, 80 * y, 200 - 30 * x, 255 - 20 * y));
    return picture;
}

// A logged body may contain line breaks, so the dot has to match them too. With an empty body the
// line has two spaces in a row, "Response:  error: ...", and still matches.
const QRegularExpression kAnyTransportFailure(
    QStringLiteral("^Response: .* error: .+$"), QRegularExpression::DotMatchesEverythingOption);

} // namespace

// The tests share the client's singletons, the settings and the clock, all of which a test may
// change; init and cleanup keep those changes from reaching the next row.
class TestServerConnect : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void urlEncodedFields_data();
    void urlEncodedFields();
    void integerFields_data();
    void integerFields();
    void multipartWithPicture();
    void headerOrder_data();
    void headerOrder();
    void authorizationFollowsTheToken();

    void httpStatus_data();
    void httpStatus();
    void ownerDestroyedBeforeTheAnswer();
    void hangingServerHitsTheTimeout();
    void aTrickleOfBytesDoesNotOutlastTheTimeout();
    void concurrentRequestsKeepTheirOwnOutcome();
    void answerSizeLimit_data();
    void answerSizeLimit();
    void failureLogCutsTheBody();
    void whetherARequestCanHaveReachedTheServer_data();
    void whetherARequestCanHaveReachedTheServer();

    void answerCheck_data();
    void answerCheck();
    void serviceWithoutScreen();
    void diagnosticProbes();
    void secureProbeLeavesTheUsersToken_data();
    void secureProbeLeavesTheUsersToken();
    void secureProbeWithoutAccountSendsNothing();

private:
    std::unique_ptr<LoopbackServer> m_server;
    // A copy of the settings as they were before the first test, written back after each row.
    Settings m_settings;
};

void TestServerConnect::initTestCase()
{
    // Loopback traffic must not be sent to a proxy of the environment.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    m_settings = Settings::current();
}

void TestServerConnect::init()
{
    // QTest forgets this request when a test function ends, so it is made again for each row. A
    // warning that a test expects must be passed to ignoreMessage before it is logged.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    test::freshRun();
    m_server = std::make_unique<LoopbackServer>();
    // The previous cleanup reset the singletons and this row has a server of its own, so the
    // address has to be set each time.
    AppDataConfig::Instance()->UrlServer = m_server->baseUrl();
}

void TestServerConnect::cleanup()
{
    SingletonRegistry::resetAll(); // ends the network before the server goes
    m_server.reset();
    // Undoes what a test changed, such as a 300 ms timeout or a diagnostic account.
    Settings::current() = m_settings;
    Clock::useSystemTime();
}

// ---- form encodings -------------------------------------------------------------------------

void TestServerConnect::urlEncodedFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("wire");

    // Letters outside ASCII go out as the percent-encoded bytes of their UTF-8 form, so ñ becomes
    // %C3%B1, and a space becomes a plus.
    QTest::newRow("UTF-8") << QStringLiteral("Nombre") << QStringLiteral("Peña ñandú")
                           << QByteArray("Nombre=Pe%C3%B1a+%C3%B1and%C3%BA");
    QTest::newRow("spaces") << QStringLiteral("Description") << QStringLiteral("Casa de campo")
                            << QByteArray("Description=Casa+de+campo");
    QTest::newRow("ampersand and equals")
        << QStringLiteral("Message") << QStringLiteral("a&b=c") << QByteArray("Message=a%26b%3Dc");
    // Since a plus stands for a space on the wire, a real plus has to be sent as %2B or the server
    // would read it as a space.
    QTest::newRow("plus and percent") << QStringLiteral("Amount") << QStringLiteral("+50% 0")
                                      << QByteArray("Amount=%2B50%25+0");
    QTest::newRow("line break") << QStringLiteral("Text") << QStringLiteral("línea 1\nlínea 2")
                                << QByteArray("Text=l%C3%ADnea+1%0Al%C3%ADnea+2");
    // A null string must still send its name with an empty value; the field is not left out.
    QTest::newRow("empty value") << QStringLiteral("Filter") << QString() << QByteArray("Filter=");
    QTest::newRow("date text") << QStringLiteral("Validity") << QStringLiteral("2024-03-05 23:59:00")
                               << QByteArray("Validity=2024-03-05+23%3A59%3A00");
}

void TestServerConnect::urlEncodedFields()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QByteArray, wire);

    m_server->reply(200, test::envelope(QStringLiteral("Success")));
    Form form;
    form.AddField(name, value);
    // A second field checks the joining ampersand and the integer overload in the same body.
    form.AddField(QStringLiteral("idUser"), 42);
    const auto outcome = post(QStringLiteral("SaveAdvice"), form, nullptr);
    // The request must have arrived before requests() is read by index; the completion comes later
    // and is waited for separately.
    QVERIFY(m_server->waitForRequests(1));
    WAIT_VERIFY(outcome->done);

    const test::CapturedRequest& request = m_server->requests().at(0);
    QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    QCOMPARE(request.body, wire + "&idUser=42");
    QCOMPARE(request.parts.size(), 2);
    QCOMPARE(request.field(name), value.isNull() ? QStringLiteral("") : value);
    QCOMPARE(request.field(QStringLiteral("idUser")), QStringLiteral("42"));
    QVERIFY(outcome->result.ok());
}

void TestServerConnect::integerFields_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("id") << 42 << QStringLiteral("42");
    QTest::newRow("zero") << 0 << QStringLiteral("0");
    QTest::newRow("negative") << -7 << QStringLiteral("-7");
    // The largest 32-bit int must reach the wire with its digits and sign intact.
    QTest::newRow("largest") << 2147483647 << QStringLiteral("2147483647");
}

void TestServerConnect::integerFields()
{
    QFETCH(int, number);
    QFETCH(QString, text);
    m_server->reply(200, test::envelope(QStringLiteral("Success")));
    Form form;
    form.AddField(QStringLiteral("PropertyId"), number);
    // The outcome is ignored because this test looks only at what was sent.
    post(QStringLiteral("GetNews"), form, nullptr);
    QVERIFY(m_server->waitForRequests(1));
    QCOMPARE(m_server->requests().at(0).field(QStringLiteral("PropertyId")), text);
    // Compares the whole body, so an extra field or a stray separator would show.
    QCOMPARE(m_server->requests().at(0).body, "PropertyId=" + text.toLatin1());
}

void TestServerConnect::multipartWithPicture()
{
    m_server->reply(200, test::envelope(QStringLiteral("Success")));
    const QImage picture = samplePicture();
    Form form;
    form.AddField(QStringLiteral("idUser"), 42);
    // Ampersand and quotes have a meaning in other encodings; as the value of a multipart text
    // part they must arrive unchanged.
    form.AddField(QStringLiteral("Name"), QStringLiteral("Peña & \"hijos\""));
    // Adding a picture is what turns the form into multipart; the text fields then become parts of
    // their own.
    form.AddPicture(QStringLiteral("profile"), picture, QStringLiteral("profile.png"));
    const auto outcome = post(QStringLiteral("UploadImageUser"), form, nullptr);
    QVERIFY(m_server->waitForRequests(1));
    WAIT_VERIFY(outcome->done);

    const test::CapturedRequest& request = m_server->requests().at(0);
    const QByteArray contentType = request.header("Content-Type");
    QVERIFY2(contentType.startsWith("multipart/form-data; boundary="), contentType.constData());
    // Qt by default writes the boundary in quotes, and the client has to send it without them.
    QVERIFY2(!contentType.contains('"'), contentType.constData());
    QCOMPARE(request.parts.size(), 3);

    QCOMPARE(request.field(QStringLiteral("idUser")), QStringLiteral("42"));
    QCOMPARE(request.field(QStringLiteral("Name")), QStringLiteral("Peña & \"hijos\""));
    // A text part must not look like an upload, so it carries no file name.
    QVERIFY(!request.part(QStringLiteral("Name"))->isFile());

    const auto file = request.part(QStringLiteral("profile"));
    QVERIFY(file);
    QVERIFY(file->isFile());
    QCOMPARE(file->fileName, QStringLiteral("profile.png"));
    QCOMPARE(file->contentType, QByteArray("image/png"));
    // The fixed eight-byte PNG signature shows that the picture was really encoded as its part's
    // content type says.
    QVERIFY(file->value.startsWith("\x89PNG\r\n\x1a\n"));
    const QImage received = QImage::fromData(file->value, "PNG");
    QCOMPARE(received.size(), picture.size());
    // The decoder may choose another pixel format, so the picture is converted before pixels are
    // compared. PNG loses nothing, so they must be equal.
    QCOMPARE(received.convertToFormat(QImage::Format_ARGB32), picture);
}

void TestServerConnect::headerOrder_data()
{
    QTest::addColumn<bool>("withPicture");
    QTest::newRow("URL-encoded") << false;
    QTest::newRow("multipart") << true;
}

void TestServerConnect::headerOrder()
{
    QFETCH(bool, withPicture);
    m_server->reply(200, test::envelope(QStringLiteral("Success")));
    Form form;
    form.AddField(QStringLiteral("idUser"), 42);
    if (withPicture)
        form.AddPicture(QStringLiteral("payment"), samplePicture(), QStringLiteral("payment.png"));
    // Both kinds of form go through the same checks, since the header order must not depend on how
    // the body is encoded.
    post(QStringLiteral("UploadImagePayment"), form, nullptr);
    QVERIFY(m_server->waitForRequests(1));

    const test::CapturedRequest& request = m_server->requests().at(0);
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, QByteArray("/api/Mobile/UploadImagePayment"));
    const qsizetype authorization = request.headerIndex("Authorization");
    const qsizetype accept = request.headerIndex("Accept");
    const qsizetype contentType = request.headerIndex("Content-Type");
    QVERIFY(authorization >= 0);
    // With Authorization at 0 or above, the chain also rules out a missing Accept or Content-Type,
    // which could not have a higher index than the one before it.
    QVERIFY2(authorization < accept && accept < contentType,
        qPrintable(QStringLiteral("Authorization %1, Accept %2, Content-Type %3")
                       .arg(authorization)
                       .arg(accept)
                       .arg(contentType)));
    QCOMPARE(request.header("Accept"), QByteArray("application/json"));
    QVERIFY(!request.header("Content-Type").contains('"'));
}

void TestServerConnect::authorizationFollowsTheToken()
{
    // Starts before the first request, so the search for secrets at the end covers the lines of
    // both.
    LogCapture log;
    // Two answers are queued because two requests follow.
    m_server->reply(200, test::envelope(QStringLiteral("Success")));
    m_server->reply(200, test::envelope(QStringLiteral("Success")));
    Form form;
    form.AddField(QStringLiteral("Test"), QStringLiteral("Test"));

    post(QStringLiteral("LoginUser"), form, nullptr);
    QVERIFY(m_server->waitForRequests(1));
    // Before a login the header is still sent, with a fixed word in the token's place.
    QCOMPARE(m_server->requests().at(0).header("Authorization"), QByteArray("Basic noToken"));

    const QString password = QStringLiteral("Contraseña-ñandú-9");
    // The password has letters outside ASCII, so a token built from anything but UTF-8 would fail
    // the comparison below.
    SecureToken::setToken(QStringLiteral("residente@velmora.test"), password);
    const QString token = SecureToken::getToken();
    const auto outcome = post(QStringLiteral("GetNews"), form, nullptr);
    QVERIFY(m_server->waitForRequests(2));
    WAIT_VERIFY(outcome->done);
    const QByteArray sent = m_server->requests().at(1).header("Authorization");
    QCOMPARE(sent, "Basic " + token.toLatin1());
    // What the server decrypts with the shared preferences key.
    const QString inner = PreferenceCipher::Decrypt(QString::fromLatin1(sent.mid(6)), Settings::current().prefsKey);
    // The token is undone in two steps: the text after the six characters of "Basic " decrypts to
    // Base64, and that decodes to user, colon and password in UTF-8.
    QCOMPARE(QByteArray::fromBase64(inner.toLatin1()), ("residente@velmora.test:" + password).toUtf8());

    // The Base64 text inside the token is searched for as well, because anyone could decode the
    // password from it without a key.
    for (const QString& line : log.texts()) {
        QVERIFY2(!line.contains(password), qPrintable(line));
        QVERIFY2(!line.contains(token), qPrintable(line));
        QVERIFY2(!line.contains(inner), qPrintable(line));
        QVERIFY2(!line.contains(Settings::current().prefsKey), qPrintable(line));
    }
}

// ---- outcomes -------------------------------------------------------------------------------

void TestServerConnect::httpStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("ok");
    QTest::newRow("200") << 200 << true;
    QTest::newRow("201") << 201 << true;
    QTest::newRow("400") << 400 << false;
    QTest::newRow("404") << 404 << false;
    QTest::newRow("500") << 500 << false;
    QTest::newRow("503") << 503 << false;
}

void TestServerConnect::httpStatus()
{
    QFETCH(int, status);
    QFETCH(bool, ok);

    // An error status with a perfectly good envelope is still a transport failure.
    const QByteArray body = test::envelope(
        QStringLiteral("Success"), QStringLiteral("Listo"), { { QStringLiteral("Profile"), QStringLiteral("{}") } });
    m_server->reply(status, body);
    FeedbackSpy screen;
    std::optional<ResponseAPI> envelope;
    LogCapture log;
    // Announced only for the error rows; on success a warning has to fail the test, and an
    // announced message that does not come fails it too.
    if (!ok)
        QTest::ignoreMessage(QtWarningMsg, kAnyTransportFailure);
    const auto outcome = post(QStringLiteral("GetNews"), Form(), &screen,
        [&](const RequestResult& r) { envelope = AnswerCheck::Refusal(&screen, QStringLiteral("Noticias"))(r); });
    WAIT_VERIFY(outcome->done);

    QCOMPARE(outcome->result.httpStatus, status);
    QCOMPARE(outcome->result.ok(), ok);
    // The completion must already find the shared status set to its own result, as code that reads
    // statusRequest in a callback expects.
    QCOMPARE(outcome->statusSeen, outcome->result.status);
    QCOMPARE(ServerConnect::Instance()->statusRequest, outcome->result.status);
    // The check hands on an envelope only for a good HTTP status, although every row sends the
    // same readable one.
    QCOMPARE(envelope.has_value(), ok);
    // The loader goes away exactly once, for an error as well as for success; otherwise the screen
    // would stay blocked or another request's loader could vanish.
    QCOMPARE(screen.loaderHides, 1);
    // A transport failure is only logged, so no alert is raised on the screen.
    QVERIFY(screen.alerts.isEmpty());
    QVERIFY(log.texts().contains(outcome->result.status)); // the outcome is logged first
    if (!ok) {
        // The body of an error answer stays in the result for the caller, although no envelope is
        // made of it.
        QCOMPARE(outcome->result.body, body);
        QVERIFY(log.texts().contains(QStringLiteral("Response: ") + QString::fromUtf8(body) + QStringLiteral(" error: ")
            + outcome->result.status));
    }
}

void TestServerConnect::ownerDestroyedBeforeTheAnswer()
{
    m_server->hang();
    // On the heap because the test destroys it while its request is still waiting.
    auto* screen = new FeedbackSpy;
    ServerConnect::Instance()->statusRequest = QStringLiteral("before");
    bool ran = false;
    post(QStringLiteral("GetNews"), Form(), screen, [&](const RequestResult& r) {
        ran = true;
        AnswerCheck::Refusal(screen, QStringLiteral("Noticias"))(r);
    });
    // The request has to be on the server before the owner goes; otherwise this would test one
    // that had not started.
    QVERIFY(m_server->waitForRequests(1));

    delete screen; // the screen closes while its request is pending
    WAIT_COMPARE(m_server->closedByClient(), 1); // the request was given up
    // Gives a completion that was already queued the chance to run, so that the next check would
    // catch it.
    QCoreApplication::processEvents();
    QVERIFY(!ran);
    // A request given up with its owner leaves no trace in the shared status either.
    QCOMPARE(ServerConnect::Instance()->statusRequest, QStringLiteral("before"));

    // The client still works for the next screen.
    m_server->reply(200, test::envelope(QStringLiteral("Success")));
    FeedbackSpy next;
    const auto outcome = post(QStringLiteral("GetDashboardPropertyNeighbor"), Form(), &next);
    WAIT_VERIFY(outcome->done);
    QVERIFY(outcome->result.ok());
    QVERIFY(next.alerts.isEmpty());
}

void TestServerConnect::hangingServerHitsTheTimeout()
{
    // This test runs on the real clock, so the timeout is short; the five seconds allowed below
    // leave room for a slow machine.
    Settings::current().requestTimeoutMs = 300;
    m_server->hang();
    FeedbackSpy screen;
    // Starts out filled, so finding it empty at the end proves that the check ran and returned
    // nothing.
    std::optional<ResponseAPI> envelope = ResponseAPI {};
    QTest::ignoreMessage(QtWarningMsg, kAnyTransportFailure);
    LogCapture log;
    const auto outcome = post(QStringLiteral("GetNews"), Form(), &screen,
        [&](const RequestResult& r) { envelope = AnswerCheck::Refusal(&screen, QStringLiteral("Noticias"))(r); });
    QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 5000);

    QVERIFY(!outcome->result.ok());
    // Zero stands for no HTTP status, since no answer arrived.
    QCOMPARE(outcome->result.httpStatus, 0);
    QVERIFY(!outcome->result.status.isEmpty());
    QCOMPARE(ServerConnect::Instance()->statusRequest, outcome->result.status);
    QVERIFY(!envelope);
    QCOMPARE(screen.loaderHides, 1);
    QVERIFY(screen.alerts.isEmpty());
    // The two spaces surround the empty body.
    QVERIFY(log.texts().contains(QStringLiteral("Response:  error: ") + outcome->result.status));
}

// A write may go again only when the server cannot have seen it: nothing of it ever left.
void TestServerConnect::whetherARequestCanHaveReachedTheServer_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("sent");
    QTest::newRow("down: connection refused") << "down" << false;
    // A timeout after sending counts as sent: the server may have stored the visit, and sending it
    // again could store it twice.
    QTest::newRow("no answer after the request went out") << "hangs" << true;
    QTest::newRow("an answer cut in the middle") << "cuts" << true;
    QTest::newRow("a failing server") << "fails" << true;
    QTest::newRow("an answer") << "answers" << true;
}

void TestServerConnect::whetherARequestCanHaveReachedTheServer()
{
    QFETCH(QString, server);
    QFETCH(bool, sent);
    // The clock is set by hand, so the timeout in the "hangs" row passes by advancing it and not
    // by waiting.
    Clock::useManualTime(QDateTime(QDate(2027, 2, 28), QTime(23, 59)));
    if (server == QLatin1String("down"))
        AppDataConfig::Instance()->UrlServer = test::refusingBaseUrl();
    else if (server == QLatin1String("hangs"))
        m_server->hang();
    else if (server == QLatin1String("cuts"))
        m_server->cutMidBody(
            "SaveNewVisit", 200, test::envelope(QStringLiteral("Success"), QString(400, QLatin1Char('x'))));
    else
        m_server->reply(server == QLatin1String("fails") ? 500 : 200, test::envelope(QStringLiteral("Success")));
    Form form;
    form.AddField(QStringLiteral("PlatesCar"), QStringLiteral("XYZ-123"));
    const auto outcome = post(QStringLiteral("SaveNewVisit"), form, nullptr);
    if (server == QLatin1String("hangs")) {
        // Time is moved on only once the server holds the request. If the timeout came earlier,
        // the request might not have left and the row would test something else.
        QVERIFY(m_server->waitForRequests(1));
        // One millisecond past the limit, so the timeout is certainly due.
        Clock::advance(Settings::current().requestTimeoutMs + 1);
    }
    WAIT_VERIFY(outcome->done);
    QCOMPARE(outcome->result.sent, sent);
    // neverReachedServer must be the exact opposite of sent in each of these rows, whether the
    // answer was good, bad, cut or absent.
    QCOMPARE(outcome->result.neverReachedServer(), !sent);
}

// A server that lets out one byte a second of an answer it announced at 5,000 bytes: the request
// is given up once the whole of it has taken the timeout, not kept alive by every byte.
void TestServerConnect::aTrickleOfBytesDoesNotOutlastTheTimeout()
{
    Clock::useManualTime(QDateTime(QDate(2027, 3, 28), QTime(1, 59, 30)));
    // The timeout is given in milliseconds; 30000 is also what makes the status below read "30 s".
    Settings::current().requestTimeoutMs = 30000;
    m_server->trickleOn("LoginUser", 200, test::envelope(QStringLiteral("Success"), QString(4900, QLatin1Char('x'))));
    FeedbackSpy screen;
    QTest::ignoreMessage(QtWarningMsg, kAnyTransportFailure);
    const auto outcome = post(QStringLiteral("LoginUser"), Form(), &screen,
        [&](const RequestResult& r) { AnswerCheck::Refusal(&screen, QStringLiteral("Login"))(r); });
    QVERIFY(m_server->waitForRequests(1));

    // Sends one byte, lets real events run for a few milliseconds, then moves the manual clock on
    // by a second. The condition of waitUntil stays false on purpose, which makes it a fixed pause
    // in which the byte can arrive.
    const auto aByteThenASecond = [&] {
        m_server->trickle(1);
        test::waitUntil([] { return false; }, 5); // the byte reaches the client
        Clock::advance(1000);
    };
    // 29 steps of 1,000 ms make 29,000 ms, still below the limit of 30,000.
    for (int second = 0; second < 29; ++second)
        aByteThenASecond();
    QVERIFY(!outcome->done); // 29 s in: still waiting, the loader still up
    QCOMPARE(screen.loaderHides, 0);
    // The thirtieth second reaches the limit. A timer restarted by each byte would have seen a gap
    // of only one second and would go on waiting.
    aByteThenASecond();
    WAIT_VERIFY(outcome->done);
    QVERIFY(!outcome->result.ok());
    QCOMPARE(outcome->result.status, QStringLiteral("Request timed out after 30 s"));
    QCOMPARE(screen.loaderHides, 1);
}

void TestServerConnect::answerSizeLimit_data()
{
    QTest::addColumn<qint64>("extraBytes"); // over the limit of 1 MB
    QTest::addColumn<bool>("ok");
    // Half a megabyte below the limit, which makes a body of 524,288 bytes.
    QTest::newRow("well under") << qint64(-(1 << 19)) << true;
    QTest::newRow("exactly the limit") << qint64(0) << true;
    QTest::newRow("one byte over") << qint64(1) << false;
    // 2 << 20 is 2,097,152 bytes on top of the limit of 1,048,576, three megabytes in all.
    QTest::newRow("three times over") << qint64(2 << 20) << false;
}

void TestServerConnect::answerSizeLimit()
{
    QFETCH(qint64, extraBytes);
    QFETCH(bool, ok);
    const qint64 limit = 1 << 20;
    // Set for this row and put back by cleanup; the data table counts its sizes from this value.
    Settings::current().maxAnswerBytes = limit;
    const QByteArray head = test::envelope(QStringLiteral("Success"), QStringLiteral("x"));
    QByteArray body = head;
    // The padding goes in just after the opening quote of the message, so the body stays valid
    // JSON. Its length is the wanted size less the envelope that is already there.
    body.insert(body.indexOf("\"x\"") + 1, QByteArray(limit + extraBytes - head.size(), 'x'));
    // Checks the test's own arithmetic first, because the rows at the limit and one byte over
    // depend on it being exact.
    QCOMPARE(body.size(), limit + extraBytes);
    m_server->reply(200, body);
    FeedbackSpy screen;
    std::optional<ResponseAPI> envelope;
    LogCapture log;
    if (!ok)
        QTest::ignoreMessage(QtWarningMsg, kAnyTransportFailure);
    const auto outcome = post(QStringLiteral("GetNews"), Form(), &screen,
        [&](const RequestResult& r) { envelope = AnswerCheck::Refusal(&screen, QStringLiteral("Noticias"))(r); });
    WAIT_VERIFY(outcome->done);

    QCOMPARE(outcome->result.ok(), ok);
    QCOMPARE(envelope.has_value(), ok);
    QCOMPARE(screen.loaderHides, 1);
    QVERIFY(screen.alerts.isEmpty());
    if (ok) {
        // The message is the inserted padding plus the one "x" it had at first.
        QCOMPARE(envelope->Message.size(), body.size() - head.size() + 1);
    } else {
        QVERIFY(outcome->result.body.isEmpty()); // nothing of it is kept
        QCOMPARE(outcome->result.status, QStringLiteral("The answer is larger than 1 MB"));
        QVERIFY(log.texts().contains(QStringLiteral("Response:  error: The answer is larger than 1 MB")));
    }
    // The next answer of normal size goes through as before.
    m_server->reply(200, test::envelope(QStringLiteral("Success")));
    const auto next = post(QStringLiteral("GetNews"), Form(), &screen);
    WAIT_VERIFY(next->done);
    QVERIFY(next->result.ok());
}

void TestServerConnect::failureLogCutsTheBody()
{
    // The body is 6 + 5000 + 7 = 5013 characters long, so the log keeps 300 of them and reports
    // 4713 more.
    const QByteArray body = "<html>" + QByteArray(5000, 'e') + "</html>";
    m_server->reply(500, body);
    FeedbackSpy screen;
    LogCapture log;
    QTest::ignoreMessage(QtWarningMsg, kAnyTransportFailure);
    const auto outcome = post(QStringLiteral("GetNews"), Form(), &screen,
        [&](const RequestResult& r) { AnswerCheck::Refusal(&screen, QStringLiteral("Noticias"))(r); });
    WAIT_VERIFY(outcome->done);
    QCOMPARE(outcome->result.body, body); // the caller still has it whole
    const QStringList lines = log.matching(QStringLiteral("Response: "));
    // One line for one failure: the cut body and the error share it.
    QCOMPARE(lines.size(), 1);
    // The body is plain ASCII, so counting bytes here gives the same numbers as counting
    // characters in the log.
    const QString expected = QStringLiteral("Response: ") + QString::fromUtf8(body.left(300))
        + QStringLiteral("... (%1 more characters) error: ").arg(body.size() - 300) + outcome->result.status;
    QCOMPARE(lines.first(), expected);
}

void TestServerConnect::concurrentRequestsKeepTheirOwnOutcome()
{
    // Answers are tied to the endpoint and not queued, because two requests in flight may arrive
    // in either order.
    m_server->replyTo("GetNews", 500, test::envelope(QStringLiteral("Error")));
    m_server->replyTo("GetDashboardPropertyNeighbor", 200, test::envelope(QStringLiteral("Success")));
    QTest::ignoreMessage(QtWarningMsg, kAnyTransportFailure);
    // A default-built check has no screen; it is called here for the failure line it logs.
    const auto news
        = post(QStringLiteral("GetNews"), Form(), nullptr, [](const RequestResult& r) { AnswerCheck {}(r); });
    const auto counters = post(QStringLiteral("GetDashboardPropertyNeighbor"), Form(), nullptr);
    WAIT_VERIFY(news->done && counters->done);

    QCOMPARE(news->result.endpoint, QStringLiteral("GetNews"));
    QVERIFY(!news->result.ok());
    // Whichever request finishes last owns the shared status afterwards, so each is compared with
    // the value its own completion saw.
    QCOMPARE(news->statusSeen, news->result.status);
    QCOMPARE(counters->result.endpoint, QStringLiteral("GetDashboardPropertyNeighbor"));
    QCOMPARE(counters->statusSeen, QStringLiteral("ok"));
}

// ---- the completion step --------------------------------------------------------------------

void TestServerConnect::answerCheck_data()
{
    QTest::addColumn<bool>("upload");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("returned");
    // Null and not merely empty is what the test function looks for, so rows without an alert pass
    // QString(). The alert type is then unused.
    QTest::addColumn<QString>("alertTitle"); // null: no alert
    QTest::addColumn<int>("alertType");
    QTest::addColumn<QString>("warning"); // a log line that must appear, as a pattern

    const QString ok = QStringLiteral("ok");
    const QString message = QStringLiteral("La propiedad no existe");
    const QString title = QStringLiteral("Registro de propiedad");
    const QByteArray html("<html><body>Bad Gateway</body></html>");
    const QString unfit = QStringLiteral("^Payload envelope does not fit its record: ");

    QTest::newRow("success") << false << ok << test::envelope(QStringLiteral("Success")) << true << QString() << 0
                             << QString();
    // An ordinary check raises one kind of alert for a refusal: the caller's title, the server's
    // message and type 1, whatever word the refusal used.
    QTest::newRow("refusal") << false << ok << test::envelope(QStringLiteral("Error"), message) << false << title << 1
                             << QString();
    QTest::newRow("warning refusal") << false << ok << test::envelope(QStringLiteral("Warnning"), message) << false
                                     << title << 1 << QString();
    // The comparison is case-sensitive, so "success" is handled as a refusal with an alert.
    QTest::newRow("type compared exactly")
        << false << ok << test::envelope(QStringLiteral("success"), message) << false << title << 1 << QString();
    // Text that is no JSON is warned about in the log but raises no alert, since there is no
    // server message to show.
    QTest::newRow("not JSON") << false << ok << html << false << QString() << 0 << unfit;
    QTest::newRow("transport failure") << false << QStringLiteral("Connection refused") << QByteArray() << false
                                       << QString() << 0 << QStringLiteral("^Response:  error: Connection refused$");
    QTest::newRow("upload success") << true << ok << test::envelope(QStringLiteral("Success")) << true << QString() << 0
                                    << QString();
    // An upload check tells refusals apart by their type: "Warnning", spelled so on the wire,
    // takes the first title with alert type 1, while "Error" takes the second title with type 2.
    QTest::newRow("upload Warnning") << true << ok << test::envelope(QStringLiteral("Warnning"), message) << false
                                     << QStringLiteral("Aviso") << 1 << QString();
    QTest::newRow("upload Error") << true << ok << test::envelope(QStringLiteral("Error"), message) << false
                                  << QStringLiteral("Error al guardar") << 2 << QString();
    // An upload refusal of another type yields no envelope and no alert either; only the loader is
    // hidden.
    QTest::newRow("upload other refusal")
        << true << ok << test::envelope(QStringLiteral("Fail"), message) << false << QString() << 0 << QString();
    QTest::newRow("upload not JSON") << true << ok << html << false << QString() << 0 << unfit;
}

void TestServerConnect::answerCheck()
{
    QFETCH(bool, upload);
    QFETCH(QString, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, returned);
    QFETCH(QString, alertTitle);
    QFETCH(int, alertType);
    QFETCH(QString, warning);

    FeedbackSpy screen;
    const AnswerCheck check = upload
        ? AnswerCheck::Upload(&screen, QStringLiteral("Aviso"), QStringLiteral("Error al guardar"))
        : AnswerCheck::Refusal(&screen, QStringLiteral("Registro de propiedad"));
    // The result is made by hand, so this test needs no request and can set combinations of status
    // and body directly.
    RequestResult result;
    result.status = status;
    result.body = body;
    result.endpoint = QStringLiteral("RegisterProperty");

    // A null pattern means no warning is expected, and one that came would then fail the row.
    if (!warning.isNull())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    LogCapture log;
    const auto envelope = check(result);

    QCOMPARE(envelope.has_value(), returned);
    if (returned)
        QCOMPARE(envelope->Type, QStringLiteral("Success"));
    // The loader is hidden once in each row, before it matters whether the answer was accepted.
    QCOMPARE(screen.loaderHides, 1);
    // The status must be the first line logged, ahead of any warning about the answer.
    QCOMPARE(log.lines().value(0).text, status);
    if (alertTitle.isNull()) {
        QVERIFY(screen.alerts.isEmpty());
    } else {
        QCOMPARE(screen.alerts.size(), 1);
        QCOMPARE(screen.alerts.at(0),
            (FeedbackSpy::Alert { alertTitle, QStringLiteral("La propiedad no existe"), alertType }));
    }
}

void TestServerConnect::serviceWithoutScreen()
{
    // Persistent services have no screen: a refusal reaches them only through onRefusal.
    AnswerCheck check;
    QString refused;
    check.onRefusal = [&](const ResponseAPI& r) { refused = r.Message; };
    RequestResult result;
    result.status = QStringLiteral("ok");
    result.body = test::envelope(QStringLiteral("Error"), QStringLiteral("Sin permiso"));
    // A refusal gives no envelope here too; the callback is an addition to that and not a
    // replacement.
    QVERIFY(!check(result));
    QCOMPARE(refused, QStringLiteral("Sin permiso"));
}

void TestServerConnect::diagnosticProbes()
{
    Settings::current().testUser = QStringLiteral("diagnostico@velmora.test");
    Settings::current().testPassword = QStringLiteral("Prueba-secreta-ñ");
    const QByteArray plain = test::envelope(QStringLiteral("Success"), QStringLiteral("Servidor en línea"));
    // The two answers differ in type and message, so each log line waited for can come from only
    // one probe.
    const QByteArray secure = test::envelope(QStringLiteral("Warnning"), QStringLiteral("Token válido"));
    m_server->replyTo("Test", 200, plain);
    m_server->replyTo("SecureTest", 200, secure);
    // The probes need just an owner for the request, so a bare QObject will do.
    QObject screen;
    LogCapture log;

    Diagnostics::Test(&screen);
    QVERIFY(m_server->waitForRequests(1));
    // The probe logs the answer's type and message with a space between them; waiting for that
    // line shows that the answer was handled.
    WAIT_VERIFY(log.contains(QStringLiteral("Success Servidor en línea")));
    QCOMPARE(m_server->requests().at(0).endpoint(), QByteArray("Test"));
    QCOMPARE(m_server->requests().at(0).body, QByteArray("Test=Test"));
    // The plain probe runs with no user logged in, so it carries the placeholder and not a token.
    QCOMPARE(m_server->requests().at(0).header("Authorization"), QByteArray("Basic noToken"));
    QVERIFY(log.texts().contains(QStringLiteral("Response: ") + QString::fromUtf8(plain)));

    Diagnostics::SecureTest(&screen);
    QVERIFY(m_server->waitForRequests(2));
    WAIT_VERIFY(log.contains(QStringLiteral("Warnning Token válido")));
    const test::CapturedRequest& request = m_server->requests().at(1);
    QCOMPARE(request.endpoint(), QByteArray("SecureTest"));
    QCOMPARE(request.field(QStringLiteral("Test")), QStringLiteral("Test"));
    QVERIFY(request.header("Authorization").startsWith("Basic "));
    const QString token = QString::fromLatin1(request.header("Authorization").mid(6));
    // Undone as for a user's token: decrypt, then decode the Base64. The ñ of the password is the
    // two UTF-8 bytes C3 B1.
    QCOMPARE(QByteArray::fromBase64(PreferenceCipher::Decrypt(token, Settings::current().prefsKey).toLatin1()),
        QByteArray("diagnostico@velmora.test:Prueba-secreta-\xc3\xb1"));
    QVERIFY(log.texts().contains(QStringLiteral("Response: ") + QString::fromUtf8(secure)));
    // The next user starts as before the probe: no token, no flag.
    QCOMPARE(SecureToken::getToken(), QStringLiteral("noToken"));
    QCOMPARE(EncryptedPreferences::Read(QStringLiteral("SecureToken")), QString());

    // Also covers the lines of the plain probe, as the capture began before both.
    for (const QString& line : log.texts()) {
        QVERIFY2(!line.contains(QStringLiteral("Prueba-secreta")), qPrintable(line));
        QVERIFY2(!line.contains(token), qPrintable(line));
    }
}

void TestServerConnect::secureProbeLeavesTheUsersToken_data()
{
    QTest::addColumn<QString>("flag");
    // The probe's credentials depend on the flag: with "True" it uses the token already stored,
    // otherwise it makes one from the diagnostic account.
    QTest::addColumn<QByteArray>("probeCredentials"); // what the probe's token holds

    QTest::newRow("after a logout") << QStringLiteral("False") << QByteArray("diagnostico@velmora.test:clave-diag");
    QTest::newRow("password reset pending") << QString() << QByteArray("diagnostico@velmora.test:clave-diag");
    // The flag says a token is in place: the probe goes with it, as any request would.
    QTest::newRow("a user logged in") << QStringLiteral("True") << QByteArray("residente@velmora.test:velmora1");
}

void TestServerConnect::secureProbeLeavesTheUsersToken()
{
    QFETCH(QString, flag);
    QFETCH(QByteArray, probeCredentials);
    Settings::current().testUser = QStringLiteral("diagnostico@velmora.test");
    Settings::current().testPassword = QStringLiteral("clave-diag");
    SecureToken::setToken(QStringLiteral("residente@velmora.test"), QStringLiteral("velmora1"));
    // Written after setToken, so the row's flag is the one in place when the probe starts.
    EncryptedPreferences::Write(QStringLiteral("SecureToken"), flag);
    // Remembered before the probe, as the value that must still be there afterwards.
    const QString usersToken = SecureToken::getToken();
    m_server->replyTo("SecureTest", 200, test::envelope(QStringLiteral("Success"), QStringLiteral("Token válido")));
    m_server->replyTo("GetNews", 200, test::envelope(QStringLiteral("Success")));
    QObject screen;

    Diagnostics::SecureTest(&screen);
    QVERIFY(m_server->waitForRequests(1));
    const QByteArray probeToken = m_server->requests().at(0).header("Authorization").mid(6);
    const QString inner = PreferenceCipher::Decrypt(QString::fromLatin1(probeToken), Settings::current().prefsKey);
    QCOMPARE(QByteArray::fromBase64(inner.toLatin1()), probeCredentials);

    // Both the token and the flag have to be as before. If the diagnostic token stayed behind, the
    // user's next requests would go out under the wrong account.
    QCOMPARE(SecureToken::getToken(), usersToken);
    QCOMPARE(EncryptedPreferences::Read(QStringLiteral("SecureToken")), flag);
    const auto next = post(QStringLiteral("GetNews"), Form(), &screen);
    QVERIFY(m_server->waitForRequests(2));
    // The stored value alone would not prove it, so a real request is sent and must carry the
    // user's token.
    QCOMPARE(m_server->requests().at(1).header("Authorization"), "Basic " + usersToken.toLatin1());
}

void TestServerConnect::secureProbeWithoutAccountSendsNothing()
{
    // With no account the probe can only warn; the warning must be announced first because init
    // makes others fail the test.
    Settings::current().testUser.clear();
    Settings::current().testPassword.clear();
    m_server->replyTo("Test", 200, test::envelope(QStringLiteral("Success")));
    QObject screen;
    QTest::ignoreMessage(
        QtWarningMsg, QRegularExpression(QStringLiteral("^SecureTest not sent: no diagnostic account is set")));
    Diagnostics::SecureTest(&screen);
    // The plain probe follows as a marker. If the secure one had sent something, it could have
    // arrived first; finding "Test" as request 0 shows that it did not.
    Diagnostics::Test(&screen);
    QVERIFY(m_server->waitForRequests(1));
    QCOMPARE(m_server->requests().at(0).endpoint(), QByteArray("Test"));
    // The refused probe must not have stored a token or set the flag on its way out.
    QCOMPARE(SecureToken::getToken(), QStringLiteral("noToken"));
    QCOMPARE(EncryptedPreferences::Read(QStringLiteral("SecureToken")), QString());
}

QTEST_GUILESS_MAIN(TestServerConnect)
#include "tst_core_serverconnect.moc"
