// Desktop push delivery of the stand-in server: devices registered through the API, notifications
// queued by /push/send or the push command, fetched by /push/poll; and the state across restarts.

#include "DevServer.h"

#include "net/Form.h"
#include "records/Neighbor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace velmora;
using namespace velmora::test;

namespace {

const QString kResident = QStringLiteral("residente@velmora.test");
const QString kAdmin = QStringLiteral("admin@velmora.test");
const QString kSecretary = QStringLiteral("secretaria@velmora.test");
const QString kTreasurer = QStringLiteral("tesorero@velmora.test");
const QString kGuard = QStringLiteral("caseta@velmora.test");
const QString kTenant = QStringLiteral("inquilino@velmora.test");
const QByteArray kForm = "application/x-www-form-urlencoded";

QByteArray formBody(std::initializer_list<std::pair<QString, QString>> fields)
{
    QUrlQuery q;
    for (const auto& [name, value] : fields)
        q.addQueryItem(name, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    return q.query(QUrl::FullyEncoded).toLatin1();
}

} // namespace

class DevServerPushTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<DevServer> m_server;
    QHash<QString, int> m_ids;

    int idOf(const QString& email)
    {
        if (!m_ids.contains(email)) {
            freshClient(*m_server);
            Form f;
            f.AddField(QStringLiteral("user"), email);
            f.AddField(QStringLiteral("password"), demoPassword());
            const auto answer = clientPost(QStringLiteral("LoginUser"), f);
            const auto profile = answer ? answer->Decode<ProfileUserNeighbor>(QStringLiteral("Profile")) : std::nullopt;
            m_ids.insert(email, profile ? profile->Id : -1);
        }
        return m_ids.value(email);
    }

    // Calls a device endpoint through the client, with the token of `tokenUser`, for `forUser`.
    QString deviceCall(const QString& endpoint, const QString& tokenUser, const QString& forUser, const QString& device)
    {
        const int id = idOf(forUser);
        freshClient(*m_server, tokenFor(tokenUser, demoPassword(), clientKey()));
        Form f;
        f.AddField(QStringLiteral("idUser"), id);
        f.AddField(endpoint == QLatin1String("UnlinkUser") ? QStringLiteral("IdPushNotification")
                                                          : QStringLiteral("PushNotificationId"),
                   device);
        const auto answer = clientPost(endpoint, f);
        return answer ? answer->Type : QStringLiteral("<no answer>");
    }
    QString registerDevice(const QString& user, const QString& device)
    {
        return deviceCall(QStringLiteral("UpdatePushNotification"), user, user, device);
    }

    // POST /push/send with a form; the number queued, or -1.
    int send(const QString& user, const QString& title, const QString& data = QString())
    {
        const HttpAnswer a = httpPost(m_server->baseUrl().resolved(QUrl(QStringLiteral("/push/send"))),
                                      formBody({{QStringLiteral("user"), user},
                                                {QStringLiteral("title"), title},
                                                {QStringLiteral("body"), QStringLiteral("Texto")},
                                                {QStringLiteral("data"), data}}),
                                      kForm);
        return a.status == 200 ? a.json().value(QStringLiteral("queued")).toInt(-1) : -1;
    }

    HttpAnswer poll(const QString& query)
    {
        QUrl url = m_server->baseUrl().resolved(QUrl(QStringLiteral("/push/poll")));
        url.setQuery(query);
        return httpGet(url);
    }
    QJsonArray notifications(const QString& device, qint64 after = 0)
    {
        QUrlQuery q;
        q.addQueryItem(QStringLiteral("device"), device);
        q.addQueryItem(QStringLiteral("after"), QString::number(after));
        return poll(q.query()).json().value(QStringLiteral("notifications")).toArray();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!DevServer::program().isEmpty(), "VELMORA_DEVSERVER names the server binary");
        QVERIFY(m_dir.isValid());
        m_server = std::make_unique<DevServer>(m_dir.filePath(QStringLiteral("push.sqlite")));
        QVERIFY(m_server->start());
    }

    void cleanupTestCase() { m_server.reset(); }

    void sendThenPoll_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body"); // %1: the user's id
        QTest::addColumn<QString>("device");

        QTest::newRow("form, user by e-mail")
            << kForm
            << QByteArray("user=residente%40velmora.test&title=Pago+recibido&body=Tu+pago+de+enero&"
                          "data=%7B%22TypeNotification%22%3A%22payment%22%7D")
            << "desktop-form";
        QTest::newRow("JSON, user by id, data as object")
            << QByteArray("application/json")
            << QByteArray(R"({"userId":%1,"title":"Pago recibido","body":"Tu pago de enero",)"
                          R"("data":{"TypeNotification":"payment"}})")
            << "desktop-json";
        QTest::newRow("JSON, data as text")
            << QByteArray("application/json; charset=utf-8")
            << QByteArray("{\"user\":\"residente@velmora.test\",\"title\":\"Pago recibido\","
                          "\"body\":\"Tu pago de enero\",\"data\":\"{\\\"TypeNotification\\\":\\\"payment\\\"}\"}")
            << "desktop-json-text";
    }

    void sendThenPoll()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, device);
        QCOMPARE(registerDevice(kResident, device), QStringLiteral("Success"));
        QVERIFY(notifications(device).isEmpty());

        body.replace("%1", QByteArray::number(idOf(kResident)));
        const HttpAnswer sent = httpPost(m_server->baseUrl().resolved(QUrl(QStringLiteral("/push/send"))), body, contentType);
        QCOMPARE(sent.status, 200);
        QVERIFY(sent.json().value(QStringLiteral("queued")).toInt() >= 1);

        const QJsonArray list = notifications(device);
        QCOMPARE(list.size(), 1);
        const QJsonObject n = list.at(0).toObject();
        QVERIFY(n.value(QStringLiteral("id")).toInteger() > 0);
        QCOMPARE(n.value(QStringLiteral("title")).toString(), QStringLiteral("Pago recibido"));
        QCOMPARE(n.value(QStringLiteral("body")).toString(), QStringLiteral("Tu pago de enero"));
        QCOMPARE(n.value(QStringLiteral("additionalData")).toObject(),
                 QJsonObject({{QStringLiteral("TypeNotification"), QStringLiteral("payment")}}));

        // The device asks for what came after the last one it saw.
        QVERIFY(notifications(device, n.value(QStringLiteral("id")).toInteger()).isEmpty());
    }

    void pollHandsOutInOrderAfterTheLastSeen()
    {
        const QString device = QStringLiteral("desktop-order");
        QCOMPARE(registerDevice(kTenant, device), QStringLiteral("Success"));
        for (const char* title : {"uno", "dos", "tres"})
            QCOMPARE(send(kTenant, QString::fromLatin1(title)), 1);
        const QJsonArray all = notifications(device);
        QCOMPARE(all.size(), 3);
        QStringList titles;
        for (const QJsonValue& v : all)
            titles << v[QStringLiteral("title")].toString();
        QCOMPARE(titles, (QStringList{"uno", "dos", "tres"}));
        const qint64 first = all.at(0)[QStringLiteral("id")].toInteger();
        const QJsonArray rest = notifications(device, first);
        QCOMPARE(rest.size(), 2);
        QCOMPARE(rest.at(0)[QStringLiteral("title")].toString(), QStringLiteral("dos"));
    }

    void pollQueries_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("status");
        QTest::newRow("unknown device") << "device=never-registered&after=0" << 200;
        QTest::newRow("no after") << "device=never-registered" << 200;
        QTest::newRow("no device") << "after=0" << 400;
        QTest::newRow("after not a number") << "device=x&after=last" << 400;
        QTest::newRow("negative after") << "device=x&after=-1" << 400;
    }

    void pollQueries()
    {
        QFETCH(QString, query);
        QFETCH(int, status);
        const HttpAnswer a = poll(query);
        QCOMPARE(a.status, status);
        if (status == 200)
            QCOMPARE(a.json(), QJsonObject({{QStringLiteral("notifications"), QJsonArray()}}));
        else
            QVERIFY(a.json().contains(QStringLiteral("error")));
    }

    void sendRefusals_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("unknown user") << kForm << QByteArray("user=nadie%40velmora.test&title=Hola") << 404;
        QTest::newRow("unknown user id") << kForm << QByteArray("userId=999999&title=Hola") << 404;
        QTest::newRow("no user") << kForm << QByteArray("title=Hola") << 400;
        QTest::newRow("user id not a number") << kForm << QByteArray("userId=uno&title=Hola") << 400;
        QTest::newRow("data is a list") << kForm << QByteArray("user=residente%40velmora.test&title=Hola&data=%5B1%5D")
                                        << 400;
        QTest::newRow("data is not JSON") << kForm << QByteArray("user=residente%40velmora.test&title=Hola&data=payment")
                                          << 400;
        QTest::newRow("nothing to say") << kForm << QByteArray("user=residente%40velmora.test") << 400;
        QTest::newRow("JSON that is not an object") << QByteArray("application/json") << QByteArray("[1,2]") << 400;
    }

    void sendRefusals()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        const HttpAnswer a = httpPost(m_server->baseUrl().resolved(QUrl(QStringLiteral("/push/send"))), body, contentType);
        QCOMPARE(a.status, status);
        QVERIFY(!a.json().value(QStringLiteral("error")).toString().isEmpty());
    }

    void deviceBelongsToOneUserAtATime()
    {
        const QString device = QStringLiteral("desktop-shared");
        QCOMPARE(registerDevice(kSecretary, device), QStringLiteral("Success"));
        QCOMPARE(send(kSecretary, QStringLiteral("para la secretaria")), 1);
        QCOMPARE(registerDevice(kTreasurer, device), QStringLiteral("Success"));
        QCOMPARE(send(kSecretary, QStringLiteral("ya no llega")), 0);
        QCOMPARE(send(kTreasurer, QStringLiteral("para el tesorero")), 1);

        QStringList titles;
        for (const QJsonValue& v : notifications(device))
            titles << v[QStringLiteral("title")].toString();
        QCOMPARE(titles, (QStringList{"para la secretaria", "para el tesorero"}));
    }

    void unlinkStopsDelivery()
    {
        const QString device = QStringLiteral("desktop-unlink");
        QCOMPARE(registerDevice(kAdmin, device), QStringLiteral("Success"));
        QCOMPARE(send(kAdmin, QStringLiteral("antes")), 1);
        QCOMPARE(deviceCall(QStringLiteral("UnlinkUser"), kAdmin, kAdmin, device), QStringLiteral("Success"));
        QCOMPARE(send(kAdmin, QStringLiteral("después")), 0);
        // What arrived before stays for the device to fetch.
        QCOMPARE(notifications(device).size(), 1);
        // Unlinking again, or a device never registered, is not a failure.
        QCOMPARE(deviceCall(QStringLiteral("UnlinkUser"), kAdmin, kAdmin, device), QStringLiteral("Success"));
    }

    void refusedCallsChangeNothing()
    {
        const QString device = QStringLiteral("desktop-guard");
        QCOMPARE(registerDevice(kGuard, device), QStringLiteral("Success"));
        // Another user's token can neither unlink the guard's device nor register one for the guard.
        QCOMPARE(deviceCall(QStringLiteral("UnlinkUser"), kResident, kGuard, device), QStringLiteral("Error"));
        QCOMPARE(deviceCall(QStringLiteral("UpdatePushNotification"), kResident, kGuard, QStringLiteral("desktop-intruder")),
                 QStringLiteral("Error"));
        QCOMPARE(send(kGuard, QStringLiteral("sigue registrado")), 1);
        QVERIFY(notifications(QStringLiteral("desktop-intruder")).isEmpty());
    }

    void pushCommand_data()
    {
        QTest::addColumn<QStringList>("arguments"); // after push --db PATH
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        QTest::newRow("by e-mail") << QStringList{"--user", kGuard, "--title", "Visita", "--body", "Llegó tu visita",
                                                  "--data", R"({"LoadScene":"AccessControl"})"}
                                   << 0 << "notification(s) for caseta@velmora.test";
        QTest::newRow("unknown user") << QStringList{"--user", "nadie@velmora.test", "--title", "Visita"} << 1
                                      << "no such user";
        QTest::newRow("data not an object") << QStringList{"--user", kGuard, "--title", "Visita", "--data", "AccessControl"}
                                            << 1 << "JSON object";
    }

    void pushCommand()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        const QString device = QStringLiteral("desktop-command");
        QCOMPARE(registerDevice(kGuard, device), QStringLiteral("Success"));
        const qint64 before = notifications(device).size();

        // The server keeps running on the same database meanwhile.
        const DevServer::Run r = DevServer::run(QStringList{QStringLiteral("push"), QStringLiteral("--db"), m_server->dbPath()}
                                                + arguments);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2((exitCode == 0 ? r.out : r.err).contains(says), qPrintable(r.out + r.err));

        const QJsonArray list = notifications(device);
        QCOMPARE(list.size(), before + (exitCode == 0 ? 1 : 0));
        if (exitCode == 0) {
            const QJsonObject n = list.last().toObject();
            QCOMPARE(n[QStringLiteral("title")].toString(), QStringLiteral("Visita"));
            QCOMPARE(n[QStringLiteral("body")].toString(), QStringLiteral("Llegó tu visita"));
            QCOMPARE(n[QStringLiteral("additionalData")].toObject(),
                     QJsonObject({{QStringLiteral("LoadScene"), QStringLiteral("AccessControl")}}));
        }
    }

    void pushCommandNeedsAnExistingDatabase()
    {
        const DevServer::Run r = DevServer::run({QStringLiteral("push"), QStringLiteral("--db"),
                                                 m_dir.filePath(QStringLiteral("missing.sqlite")), QStringLiteral("--user"),
                                                 kGuard, QStringLiteral("--title"), QStringLiteral("x")});
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains(QLatin1String("no database")));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("missing.sqlite"))));
    }

    // Last: it restarts the server.
    void stateSurvivesRestartAndResetReseeds()
    {
        const QString device = QStringLiteral("desktop-restart");
        QCOMPARE(registerDevice(kResident, device), QStringLiteral("Success"));
        const int queuedBefore = send(kResident, QStringLiteral("antes del reinicio"));
        QVERIFY(queuedBefore >= 1);

        QVERIFY(m_server->start()); // same database
        m_ids.clear();
        QCOMPARE(send(kResident, QStringLiteral("después del reinicio")), queuedBefore);
        const QJsonArray kept = notifications(device);
        QCOMPARE(kept.size(), 2);
        const qint64 lastSeen = kept.last()[QStringLiteral("id")].toInteger();

        QVERIFY(m_server->start({QStringLiteral("--reset")}));
        m_ids.clear();
        QCOMPARE(send(kResident, QStringLiteral("tras --reset")), 0);
        QVERIFY(notifications(device).isEmpty());
        QVERIFY(idOf(kResident) > 0); // the demo users are back
        QCOMPARE(registerDevice(kResident, device), QStringLiteral("Success"));
        QCOMPARE(send(kResident, QStringLiteral("de nuevo")), 1);
        // A device that kept the last id it saw before the reset still gets the new one.
        const QJsonArray fresh = notifications(device, lastSeen);
        QCOMPARE(fresh.size(), 1);
        QCOMPARE(fresh.at(0)[QStringLiteral("title")].toString(), QStringLiteral("de nuevo"));
    }
};

QTEST_GUILESS_MAIN(DevServerPushTest)
#include "tst_devserver_push.moc"
