// Whether the client says it cannot reach the server: set by a request that got no usable
// answer (refused, timed out, an HTTP error status), not by a refusal in the envelope, and gone
// at the next answer; the loads that failed are sent again once, as they were, on request.

#include "LoopbackServer.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "net/Completion.h"
#include "net/ConnectionState.h"
#include "net/ServerConnect.h"
#include "state/AppDataConfig.h"
#include "state/Settings.h"
#include "time/Clock.h"

#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <memory>

using namespace velmora;
using test::FeedbackSpy;
using test::LoopbackServer;

namespace {

// An address on which nothing listens: the port of a server that was just closed.
QString closedPortUrl()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1/api/Mobile/").arg(port);
}

Form newsForm()
{
    Form form;
    form.AddField(QStringLiteral("idUser"), 1);
    form.AddField(QStringLiteral("AssociationId"), QStringLiteral("3"));
    return form;
}

ConnectionState& connection()
{
    return *ConnectionState::Instance();
}

} // namespace

class TestConnectionState : public QObject {
    Q_OBJECT

    std::unique_ptr<LoopbackServer> server;
    Settings settings;
    int finished = 0;
    QList<RequestResult> results;

    // Sends the request as a screen does, its answer through the shared completion step.
    void send(const QString& endpoint, FeedbackSpy* screen)
    {
        ServerConnect::Instance()->Post(endpoint, newsForm(), screen, [this, screen](const RequestResult& result) {
            AnswerCheck::Quiet(screen)(result);
            ++finished;
            results.append(result);
        });
    }
    bool waitForFinished(int count)
    {
        return test::waitUntil([&] { return finished >= count; });
    }
    // Lets every answer that could still come arrive.
    static void settle()
    {
        test::waitUntil([] { return false; }, 100);
    }

    // The server fails the next request as the row says, at the transport level or not.
    void failNext(const QString& how)
    {
        if (how == QLatin1String("connection refused"))
            AppDataConfig::Instance()->UrlServer = closedPortUrl();
        else if (how == QLatin1String("timeout"))
            server->hang();
        else if (how == QLatin1String("HTTP 500"))
            server->reply(500, test::envelope(QStringLiteral("Success")));
        else if (how == QLatin1String("HTTP 404"))
            server->reply(404, QByteArray());
        else if (how == QLatin1String("answer over the size limit")) {
            Settings::current().maxAnswerBytes = 1024;
            server->reply(200, test::envelope(QStringLiteral("Success"), QString(4096, QLatin1Char('x'))));
        } else if (how == QLatin1String("refusal Error"))
            server->reply(
                200, test::envelope(QStringLiteral("Error"), QStringLiteral("No perteneces a esta asociación")));
        else if (how == QLatin1String("refusal Warnning"))
            server->reply(200, test::envelope(QStringLiteral("Warnning"), QStringLiteral("Revisa los datos")));
        else
            QFAIL(qPrintable(how));
    }
    // Sends one load that fails as the row says; a hanging server is given up on the clock.
    void sendFailing(const QString& how, FeedbackSpy* owner)
    {
        failNext(how);
        const int before = finished;
        send(QStringLiteral("GetNews"), owner);
        if (how == QLatin1String("timeout")) {
            QVERIFY(server->waitForRequests(1));
            Clock::advance(Settings::current().requestTimeoutMs);
        }
        QVERIFY(waitForFinished(before + 1));
    }

private slots:
    void initTestCase()
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        settings = Settings::current();
    }
    void init()
    {
        test::freshRun();
        Clock::useManualTime(QDateTime(QDate(2027, 2, 28), QTime(23, 59, 50)));
        Settings::current().requestTimeoutMs = 20000;
        server = std::make_unique<LoopbackServer>();
        AppDataConfig::Instance()->UrlServer = server->baseUrl();
        finished = 0;
        results.clear();
    }
    void cleanup()
    {
        SingletonRegistry::resetAll();
        server.reset();
        Settings::current() = settings;
        Clock::useSystemTime();
    }

    void whatSaysTheServerCannotBeReached_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("offline");
        QTest::newRow("connection refused") << "connection refused" << true;
        QTest::newRow("timeout") << "timeout" << true;
        QTest::newRow("HTTP 500 with an envelope") << "HTTP 500" << true;
        QTest::newRow("HTTP 404") << "HTTP 404" << true;
        // The server answered, however much: it can be reached.
        QTest::newRow("an answer over the size limit") << "answer over the size limit" << false;
        QTest::newRow("refusal Error with HTTP 200") << "refusal Error" << false;
        QTest::newRow("refusal Warnning with HTTP 200") << "refusal Warnning" << false;
    }
    void whatSaysTheServerCannotBeReached()
    {
        QFETCH(QString, how);
        QFETCH(bool, offline);
        FeedbackSpy screen;
        QSignalSpy changed(&connection(), &ConnectionState::changed);
        sendFailing(how, &screen);
        QCOMPARE(connection().offline(), offline);
        QCOMPARE(connection().canRetry(), offline);
        QCOMPARE(changed.isEmpty(), !offline);
    }

    // Whatever its envelope says, an answer shows the server is there again.
    void theStateGoesAtTheNextAnswer_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QByteArray>("answer");
        const QByteArray success = test::envelope(
            QStringLiteral("Success"), QString(), { { QStringLiteral("listNews"), QStringLiteral("[]") } });
        const QByteArray refusal = test::envelope(QStringLiteral("Error"), QStringLiteral("Sin permiso"));
        for (const char* how : { "connection refused", "timeout", "HTTP 500" }) {
            QTest::addRow("%s, then a success", how) << how << success;
            QTest::addRow("%s, then a refusal", how) << how << refusal;
        }
    }
    void theStateGoesAtTheNextAnswer()
    {
        QFETCH(QString, how);
        QFETCH(QByteArray, answer);
        FeedbackSpy screen;
        sendFailing(how, &screen);
        QVERIFY(connection().offline());

        AppDataConfig::Instance()->UrlServer = server->baseUrl();
        server->reply(200, answer);
        send(QStringLiteral("GetDashboardPropertyNeighbor"), nullptr);
        QVERIFY(waitForFinished(2));
        QVERIFY(!connection().offline());
        QVERIFY(!connection().canRetry()); // nothing left to send again with the bar gone
    }

    // Only a request that fetches what a screen shows is sent again; one that may have created
    // or recorded something never is.
    void aFailedLoadIsSentAgainOnceAsItWas_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<bool>("sentAgain");
        QTest::newRow("the news") << "GetNews" << true;
        QTest::newRow("the guard's history") << "GetHistoryVigilantCodes" << true;
        QTest::newRow("the codes of a resident") << "GetCodesUser" << true;
        QTest::newRow("a new access code") << "GetAccessCode" << false;
        QTest::newRow("a recorded exit") << "GetOutCodeUser" << false;
        QTest::newRow("a coupon's code") << "GetCodeCoupon" << false;
        QTest::newRow("a booking") << "SaveReservation" << false;
    }
    void aFailedLoadIsSentAgainOnceAsItWas()
    {
        QFETCH(QString, endpoint);
        QFETCH(bool, sentAgain);
        FeedbackSpy screen;
        server->reply(503, QByteArray());
        send(endpoint, &screen);
        QVERIFY(waitForFinished(1));
        QVERIFY(connection().offline());
        QCOMPARE(connection().canRetry(), sentAgain);

        server->reply(200,
            test::envelope(QStringLiteral("Success"), QString(), { { QStringLiteral("list"), QStringLiteral("[]") } }));
        connection().retry();
        connection().retry(); // a second press has nothing left to send
        if (sentAgain)
            QVERIFY(waitForFinished(2));
        settle();

        const QList<test::CapturedRequest> sent = server->requestsTo(endpoint.toUtf8());
        QCOMPARE(sent.size(), sentAgain ? 2 : 1);
        QCOMPARE(finished, sentAgain ? 2 : 1);
        if (!sentAgain)
            return;
        QCOMPARE(sent.at(1).body, sent.at(0).body);
        QCOMPARE(sent.at(1).header("Authorization"), sent.at(0).header("Authorization"));
        QVERIFY(results.at(1).ok());
        QVERIFY(!connection().offline());
        QCOMPARE(screen.loaderHides, 2); // the answer took the screen's own way
    }

    // Two lists of one screen that failed are both sent again; a list that failed on each
    // poll is sent once.
    void eachFailedLoadIsSentOnce()
    {
        FeedbackSpy screen;
        server->replyTo("GetActiveAlert", 500, QByteArray());
        server->replyTo("GetPlaceVigilant", 500, QByteArray());
        for (int poll = 0; poll < 3; ++poll)
            send(QStringLiteral("GetActiveAlert"), &screen);
        send(QStringLiteral("GetPlaceVigilant"), &screen);
        QVERIFY(waitForFinished(4));

        server->forget("GetActiveAlert");
        server->forget("GetPlaceVigilant");
        server->replyTo("GetActiveAlert", 200,
            test::envelope(
                QStringLiteral("Success"), QString(), { { QStringLiteral("listAlerts"), QStringLiteral("[]") } }));
        server->replyTo("GetPlaceVigilant", 200,
            test::envelope(
                QStringLiteral("Success"), QString(), { { QStringLiteral("listPlaces"), QStringLiteral("[]") } }));
        connection().retry();
        QVERIFY(waitForFinished(6));
        settle();
        QCOMPARE(server->requestsTo("GetActiveAlert").size(), 4);
        QCOMPARE(server->requestsTo("GetPlaceVigilant").size(), 2);
    }

    // The loads of a screen that was closed are not sent again for the next screen.
    void aClosedScreenLeavesNothingToSendAgain()
    {
        auto* screen = new FeedbackSpy;
        server->reply(500, QByteArray());
        send(QStringLiteral("GetNews"), screen);
        QVERIFY(waitForFinished(1));
        QVERIFY(connection().canRetry());
        QSignalSpy changed(&connection(), &ConnectionState::changed);
        delete screen;
        QVERIFY(!connection().canRetry());
        QVERIFY(!changed.isEmpty());
        QVERIFY(connection().offline()); // the server is still unreachable as far as anyone knows
        connection().retry();
        settle();
        QCOMPARE(server->requests().size(), 1);
    }

    void theDialogTextStartsWithAPlainSentence()
    {
        RequestResult result;
        result.status = QStringLiteral("Connection refused");
        result.body = "caído";
        QCOMPARE(transportFailureText(result),
            QStringLiteral("No se pudo conectar con el servidor. Revisa tu conexión.\n\nResponse: caído error: "
                           "Connection refused"));
    }
};

QTEST_MAIN(TestConnectionState)
#include "tst_core_connection_state.moc"
