// Desktop push delivery of the stand-in server: devices registered through the API, notifications
// queued by /push/send or the push command, fetched by /push/poll; and the state across restarts.

#include "DevServer.h"

#include "net/Form.h"
#include "records/Neighbor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace velmora;
using namespace velmora::test;

namespace {

// Devices stay registered from one slot to the next, and a message goes to the devices its user
// has. Which account a slot uses therefore matters wherever an exact number of queued
// notifications is expected.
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

// Three parties share one database file: the running server, the client calls that register
// devices, and the push command, which runs as a process of its own. Most slots register a device,
// queue something with the command and poll over HTTP. The server is restarted only by the last
// slot, so devices and queued messages add up until then.
class DevServerPushTest : public QObject {
    Q_OBJECT

private:
    // Declared before the server, so it is destroyed after it and the database's directory
    // outlives the process that uses it.
    QTemporaryDir m_dir;
    std::unique_ptr<DevServer> m_server;
    // Ids by e-mail, filled by idOf(). They belong to the current database and are cleared when
    // the server is started again.
    QHash<QString, int> m_ids;

    int idOf(const QString& email)
    {
        // Logs in once per user with a client that has no token and keeps the id. A failed login
        // is stored as -1 and not tried again until the cache is cleared. The call replaces the
        // current client, which callers must allow for.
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
        // Has to come first: idOf() may log in with a fresh client of its own, which would throw
        // away the one set up with the token on the next line.
        const int id = idOf(forUser);
        // The token and the user id are chosen separately, so a test can send one user's token
        // with another user's id and expect a refusal.
        freshClient(*m_server, tokenFor(tokenUser, demoPassword(), clientKey()));
        Form f;
        f.AddField(QStringLiteral("idUser"), id);
        // The two endpoints name the device field differently; all other parts of the request are
        // the same.
        f.AddField(endpoint == QLatin1String("UnlinkUser") ? QStringLiteral("IdPushNotification")
                                                           : QStringLiteral("PushNotificationId"),
            device);
        const auto answer = clientPost(endpoint, f);
        // Gives "Success", "Error" and the like as text. No answer at all gets a text of its own,
        // so a comparison that fails for that reason says so.
        return answer ? answer->Type : QStringLiteral("<no answer>");
    }
    QString registerDevice(const QString& user, const QString& device)
    {
        // The ordinary case: users register a device for themselves, with their own token.
        return deviceCall(QStringLiteral("UpdatePushNotification"), user, user, device);
    }

    // The push command on the running server's database; the number queued, or -1.
    int send(const QString& user, const QString& title, const QString& data = QString())
    {
        QStringList arguments { QStringLiteral("push"), QStringLiteral("--db"), m_server->dbPath(),
            QStringLiteral("--user"), user, QStringLiteral("--title"), title, QStringLiteral("--body"),
            QStringLiteral("Texto") };
        if (!data.isEmpty())
            arguments << QStringLiteral("--data") << data;
        // Runs while the server is up, so each use also checks that both processes can work on the
        // database at the same time.
        const DevServer::Run r = DevServer::run(arguments);
        // The number is read from the start of the command's output: "queued 2 notification(s) for
        // ..." gives 2.
        static const QRegularExpression queued(QStringLiteral("^queued (\\d+) notification"));
        const auto match = queued.match(r.out);
        // 0 means that the command worked but the user has no device. -1 means that it failed or
        // printed something else, so the two cannot be confused.
        return r.exitCode == 0 && match.hasMatch() ? match.captured(1).toInt() : -1;
    }

    // GET /push/poll with the token of `user` (empty: no Authorization header).
    HttpAnswer poll(const QString& user, const QString& query)
    {
        QUrl url = m_server->baseUrl().resolved(QUrl(QStringLiteral("/push/poll")));
        url.setQuery(query);
        QList<std::pair<QByteArray, QByteArray>> headers;
        // Without a user there is no header at all, which is a different case from a header with a
        // wrong token.
        if (!user.isEmpty())
            headers.append({ "Authorization", "Basic " + tokenFor(user, demoPassword(), clientKey()).toUtf8() });
        return httpGet(url, headers);
    }
    HttpAnswer pollDevice(const QString& user, const QString& device, qint64 after = 0)
    {
        // The default of 0 asks for everything queued for the device, as ids start above it.
        QUrlQuery q;
        q.addQueryItem(QStringLiteral("device"), device);
        q.addQueryItem(QStringLiteral("after"), QString::number(after));
        return poll(user, q.query());
    }
    // What the device's user fetches.
    QJsonArray notifications(const QString& user, const QString& device, qint64 after = 0)
    {
        const HttpAnswer a = pollDevice(user, device, after);
        // A refused poll gives an empty list as well. Tests that expect a refusal look at the
        // status through pollDevice() instead.
        return a.status == 200 ? a.json().value(QStringLiteral("notifications")).toArray() : QJsonArray();
    }
    QStringList titles(const QJsonArray& list)
    {
        QStringList out;
        for (const QJsonValue& v : list)
            out << v[QStringLiteral("title")].toString();
        return out;
    }

private slots:
    void initTestCase()
    {
        // Checked before the start, so that an unset variable is reported as such and not as a
        // server that fails to start.
        QVERIFY2(!DevServer::program().isEmpty(), "VELMORA_DEVSERVER names the server binary");
        QVERIFY(m_dir.isValid());
        m_server = std::make_unique<DevServer>(m_dir.filePath(QStringLiteral("push.sqlite")));
        QVERIFY(m_server->start());
    }

    // Stops the server while the temporary directory still exists.
    void cleanupTestCase() { m_server.reset(); }

    void sendThenPoll_data()
    {
        // Both ways of naming the user must behave alike. The id is known only after a login, so
        // "%1" holds its place. The second row's data has spaces around and inside it, which must
        // not change the object that arrives.
        QTest::addColumn<QStringList>("who"); // the push command's way of naming the user
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("device");
        QTest::newRow("user by e-mail") << QStringList { "--user", kResident } << R"({"TypeNotification":"payment"})"
                                        << "desktop-email";
        QTest::newRow("user by id") << QStringList { "--user-id", "%1" } << R"( {"TypeNotification" : "payment"} )"
                                    << "desktop-id";
    }

    void sendThenPoll()
    {
        QFETCH(QStringList, who);
        QFETCH(QString, data);
        QFETCH(QString, device);
        QCOMPARE(registerDevice(kResident, device), QStringLiteral("Success"));
        // A newly registered device starts with nothing. In the second row the resident already
        // has a message on the first row's device, and it must not show up on this one.
        const HttpAnswer empty = pollDevice(kResident, device);
        QCOMPARE(empty.status, 200);
        QVERIFY(empty.json().value(QStringLiteral("notifications")).toArray().isEmpty());

        // Rows without the placeholder pass through unchanged.
        who.replaceInStrings(QStringLiteral("%1"), QString::number(idOf(kResident)));
        const DevServer::Run r
            = DevServer::run(QStringList { QStringLiteral("push"), QStringLiteral("--db"), m_server->dbPath() } + who
                + QStringList { QStringLiteral("--title"), QStringLiteral("Pago recibido"), QStringLiteral("--body"),
                    QStringLiteral("Tu pago de enero"), QStringLiteral("--data"), data });
        QCOMPARE(r.exitCode, 0);

        // Exactly one: the message for this device and no copy of it, although in the second row
        // the user has two devices.
        const QJsonArray list = notifications(kResident, device);
        QCOMPARE(list.size(), 1);
        const QJsonObject n = list.at(0).toObject();
        QVERIFY(n.value(QStringLiteral("id")).toInteger() > 0);
        QCOMPARE(n.value(QStringLiteral("title")).toString(), QStringLiteral("Pago recibido"));
        QCOMPARE(n.value(QStringLiteral("body")).toString(), QStringLiteral("Tu pago de enero"));
        // Compared as an object, so spacing in the text given on the command line plays no part.
        QCOMPARE(n.value(QStringLiteral("additionalData")).toObject(),
            QJsonObject({ { QStringLiteral("TypeNotification"), QStringLiteral("payment") } }));

        // The device asks for what came after the last one it saw.
        QVERIFY(notifications(kResident, device, n.value(QStringLiteral("id")).toInteger()).isEmpty());
    }

    // Sending is the server's own business and its command line's: an HTTP request queues nothing,
    // whatever its form.
    void nobodySendsOverHttp_data()
    {
        // Both bodies name an existing user and a title, so a refusal cannot be put down to
        // missing data.
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("form") << kForm << QByteArray("user=residente%40velmora.test&title=Falso&body=x");
        QTest::newRow("JSON") << QByteArray("application/json")
                              << QByteArray(R"({"user":"residente@velmora.test","title":"Falso"})");
    }
    void nobodySendsOverHttp()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        const QString device = QStringLiteral("desktop-http-send");
        QCOMPARE(registerDevice(kResident, device), QStringLiteral("Success"));
        const HttpAnswer a
            = httpPost(m_server->baseUrl().resolved(QUrl(QStringLiteral("/push/send"))), body, contentType);
        // 404 means that there is no such endpoint, not that the sender lacks permission; no token
        // would open it.
        QCOMPARE(a.status, 404);
        // The status alone would not prove that nothing was queued, so the device is read as well.
        QVERIFY(!titles(notifications(kResident, device)).contains(QStringLiteral("Falso")));
    }

    void pollHandsOutInOrderAfterTheLastSeen()
    {
        const QString device = QStringLiteral("desktop-order");
        QCOMPARE(registerDevice(kTenant, device), QStringLiteral("Success"));
        // The exact 1 holds because this is the tenant's only device so far. The slots on poll
        // queries add another, so this one has to stay before them.
        for (const char* title : { "uno", "dos", "tres" })
            QCOMPARE(send(kTenant, QString::fromLatin1(title)), 1);
        const QJsonArray all = notifications(kTenant, device);
        QCOMPARE(all.size(), 3);
        // The local list hides the titles() helper in this scope, so the titles are gathered in a
        // loop here.
        QStringList titles;
        for (const QJsonValue& v : all)
            titles << v[QStringLiteral("title")].toString();
        QCOMPARE(titles, (QStringList { "uno", "dos", "tres" }));
        // The id of the first message serves as the last one seen. That message itself is left out
        // of the next answer, which holds "dos" and "tres".
        const qint64 first = all.at(0)[QStringLiteral("id")].toInteger();
        const QJsonArray rest = notifications(kTenant, device, first);
        QCOMPARE(rest.size(), 2);
        QCOMPARE(rest.at(0)[QStringLiteral("title")].toString(), QStringLiteral("dos"));
    }

    void pollQueries_data()
    {
        // The statuses tell the reasons apart: 401 for no token, 403 for a device that is not the
        // caller's, 400 for a query that cannot be read. The last two rows use an unregistered
        // device and still expect 400, so the query is checked before the device.
        QTest::addColumn<QString>("user"); // whose token goes with the poll; empty: none
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("status");
        QTest::newRow("the device's user") << kTenant << "device=desktop-queries&after=0" << 200;
        QTest::newRow("no after") << kTenant << "device=desktop-queries" << 200;
        QTest::newRow("no token") << QString() << "device=desktop-queries&after=0" << 401;
        QTest::newRow("another user's token") << kResident << "device=desktop-queries&after=0" << 403;
        QTest::newRow("unknown device") << kTenant << "device=never-registered&after=0" << 403;
        QTest::newRow("no device") << kTenant << "after=0" << 400;
        QTest::newRow("after not a number") << kTenant << "device=x&after=last" << 400;
        QTest::newRow("negative after") << kTenant << "device=x&after=-1" << 400;
    }

    void pollQueries()
    {
        QFETCH(QString, user);
        QFETCH(QString, query);
        QFETCH(int, status);
        // Registered again for every row; repeating it for the same user is accepted and makes
        // each row work when run alone.
        QCOMPARE(registerDevice(kTenant, QStringLiteral("desktop-queries")), QStringLiteral("Success"));
        // At least one, because the tenant may also have the device of the ordering slot. The
        // message is sent before each poll, so a refused row really has something to withhold.
        QVERIFY(send(kTenant, QStringLiteral("solo para Mateo")) >= 1);
        const HttpAnswer a = poll(user, query);
        QCOMPARE(a.status, status);
        // Earlier rows leave the same title in the queue, so the test looks for it rather than
        // counting. A refusal must hold an error and no other field.
        if (status == 200)
            QVERIFY(titles(a.json().value(QStringLiteral("notifications")).toArray())
                        .contains(QStringLiteral("solo para Mateo")));
        else
            QCOMPARE(a.json().keys(), QStringList { QStringLiteral("error") });
    }

    // A token that is not a user's, or a wrong password in it, reads nothing.
    void pollTokensThatAreNoUsers_data()
    {
        // The header is given raw, since the poll() helper can only build valid tokens. The wrong
        // password goes with a real user and the right client key, so the password alone is at
        // fault.
        QTest::addColumn<QByteArray>("authorization");
        QTest::newRow("garbage") << QByteArray("Basic bm9wZQ==");
        QTest::newRow("wrong password") << QByteArray(
            "Basic " + tokenFor(kTenant, QStringLiteral("adivina"), clientKey()).toUtf8());
        QTest::newRow("not Basic") << QByteArray("Bearer x");
    }
    void pollTokensThatAreNoUsers()
    {
        QFETCH(QByteArray, authorization);
        QCOMPARE(registerDevice(kTenant, QStringLiteral("desktop-queries")), QStringLiteral("Success"));
        QUrl url = m_server->baseUrl().resolved(QUrl(QStringLiteral("/push/poll")));
        url.setQuery(QStringLiteral("device=desktop-queries&after=0"));
        const HttpAnswer a = httpGet(url, { { "Authorization", authorization } });
        QCOMPARE(a.status, 401);
        // The device has the right owner in the query, so the body is searched too: a 401 must not
        // come with the list attached.
        QVERIFY(!a.body.contains("notifications"));
    }

    // A device moves to whoever registers it with a valid token of their own; what was queued for
    // the previous owner does not go with it, and the previous owner reads it no more.
    void deviceBelongsToOneUserAtATime()
    {
        const QString device = QStringLiteral("desktop-shared");
        QCOMPARE(registerDevice(kSecretary, device), QStringLiteral("Success"));
        // Queued before the device changes hands, so there is a message that could leak to the
        // next owner.
        QCOMPARE(send(kSecretary, QStringLiteral("para la secretaria")), 1);
        QCOMPARE(titles(notifications(kSecretary, device)), QStringList { QStringLiteral("para la secretaria") });
        QCOMPARE(registerDevice(kTreasurer, device), QStringLiteral("Success"));
        // The secretary had only this device. With none left, sending still works but queues
        // nothing.
        QCOMPARE(send(kSecretary, QStringLiteral("ya no llega")), 0);
        QCOMPARE(send(kTreasurer, QStringLiteral("para el tesorero")), 1);

        // The whole list is compared: the treasurer's message and nothing of what was waiting for
        // the secretary.
        QCOMPARE(titles(notifications(kTreasurer, device)), QStringList { QStringLiteral("para el tesorero") });
        QCOMPARE(pollDevice(kSecretary, device).status, 403);
    }

    void unlinkStopsDelivery()
    {
        const QString device = QStringLiteral("desktop-unlink");
        QCOMPARE(registerDevice(kAdmin, device), QStringLiteral("Success"));
        QCOMPARE(send(kAdmin, QStringLiteral("antes")), 1);
        // Shows that delivery worked before the unlinking, so the 0 that follows can only come
        // from it.
        QCOMPARE(notifications(kAdmin, device).size(), 1);
        QCOMPARE(deviceCall(QStringLiteral("UnlinkUser"), kAdmin, kAdmin, device), QStringLiteral("Success"));
        QCOMPARE(send(kAdmin, QStringLiteral("después")), 0);
        // The device is nobody's now: nobody polls it.
        QCOMPARE(pollDevice(kAdmin, device).status, 403);
        // Unlinking again, or a device never registered, is not a failure.
        QCOMPARE(deviceCall(QStringLiteral("UnlinkUser"), kAdmin, kAdmin, device), QStringLiteral("Success"));
    }

    void refusedCallsChangeNothing()
    {
        const QString device = QStringLiteral("desktop-guard");
        // This must be the guard's only device for the count below, so the slot has to stay before
        // pushCommand(), which registers another.
        QCOMPARE(registerDevice(kGuard, device), QStringLiteral("Success"));
        // Another user's token can neither unlink the guard's device nor register one for the guard.
        QCOMPARE(deviceCall(QStringLiteral("UnlinkUser"), kResident, kGuard, device), QStringLiteral("Error"));
        // The resident's token names the guard as the user, with a device id nobody has. Accepting
        // it would send the guard's messages to a device of the resident's choosing.
        QCOMPARE(
            deviceCall(QStringLiteral("UpdatePushNotification"), kResident, kGuard, QStringLiteral("desktop-intruder")),
            QStringLiteral("Error"));
        // Nor take the guard's device without naming themselves.
        QCOMPARE(
            deviceCall(QStringLiteral("UpdatePushNotification"), kResident, kGuard, device), QStringLiteral("Error"));
        // One number covers both refusals: 0 would mean that the guard's device was unlinked, 2
        // that the other device had been added.
        QCOMPARE(send(kGuard, QStringLiteral("sigue registrado")), 1);
        QVERIFY(titles(notifications(kGuard, device)).contains(QStringLiteral("sigue registrado")));
        QCOMPARE(pollDevice(kResident, device).status, 403);
        QCOMPARE(pollDevice(kGuard, QStringLiteral("desktop-intruder")).status, 403);
    }

    void pushCommand_data()
    {
        // The exit codes form three groups: 0 when the message is queued, 2 when the arguments do
        // not name a user properly, and 1 when they can be read but the user is unknown, the data
        // is no object or there is no text to send.
        QTest::addColumn<QStringList>("arguments"); // after push --db PATH
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("says");
        QTest::newRow("by e-mail") << QStringList { "--user", kGuard, "--title", "Visita", "--body", "Llegó tu visita",
            "--data", R"({"LoadScene":"AccessControl"})" }
                                   << 0 << "notification(s) for caseta@velmora.test";
        QTest::newRow("unknown user") << QStringList { "--user", "nadie@velmora.test", "--title", "Visita" } << 1
                                      << "no such user";
        QTest::newRow("data not an object")
            << QStringList { "--user", kGuard, "--title", "Visita", "--data", "AccessControl" } << 1 << "JSON object";
        // A list is valid JSON but not an object, so being able to parse the data is not enough.
        QTest::newRow("data is a list") << QStringList { "--user", kGuard, "--title", "Visita", "--data", "[1]" } << 1
                                        << "JSON object";
        QTest::newRow("unknown user id") << QStringList { "--user-id", "999999", "--title", "Visita" } << 1
                                         << "no such user";
        QTest::newRow("user id not a number")
            << QStringList { "--user-id", "uno", "--title", "Visita" } << 2 << "--user-id needs a number";
        QTest::newRow("no user") << QStringList { "--title", "Visita" } << 2 << "push needs --user";
        QTest::newRow("nothing to say") << QStringList { "--user", kGuard } << 1 << "title or a body";
    }

    void pushCommand()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, says);
        const QString device = QStringLiteral("desktop-command");
        QCOMPARE(registerDevice(kGuard, device), QStringLiteral("Success"));
        // Polling does not take messages away, and the device is kept between rows, so each row
        // measures the change against what is already there.
        const qint64 before = notifications(kGuard, device).size();

        // The server keeps running on the same database meanwhile.
        const DevServer::Run r = DevServer::run(
            QStringList { QStringLiteral("push"), QStringLiteral("--db"), m_server->dbPath() } + arguments);
        QCOMPARE(r.exitCode, exitCode);
        // Success is reported on standard output and a refusal on standard error. Both are shown
        // when the text is missing.
        QVERIFY2((exitCode == 0 ? r.out : r.err).contains(says), qPrintable(r.out + r.err));

        const QJsonArray list = notifications(kGuard, device);
        // A refused command must leave the queue as it was: with one message before, there are two
        // after a success and still one after a failure.
        QCOMPARE(list.size(), before + (exitCode == 0 ? 1 : 0));
        if (exitCode == 0) {
            // The newest message comes last, as the server hands them out in order.
            const QJsonObject n = list.last().toObject();
            QCOMPARE(n[QStringLiteral("title")].toString(), QStringLiteral("Visita"));
            QCOMPARE(n[QStringLiteral("body")].toString(), QStringLiteral("Llegó tu visita"));
            QCOMPARE(n[QStringLiteral("additionalData")].toObject(),
                QJsonObject({ { QStringLiteral("LoadScene"), QStringLiteral("AccessControl") } }));
        }
    }

    void pushCommandNeedsAnExistingDatabase()
    {
        const DevServer::Run r = DevServer::run(
            { QStringLiteral("push"), QStringLiteral("--db"), m_dir.filePath(QStringLiteral("missing.sqlite")),
                QStringLiteral("--user"), kGuard, QStringLiteral("--title"), QStringLiteral("x") });
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains(QLatin1String("no database")));
        // The command must not create the file it was asked to open; a mistyped path would
        // otherwise give an empty database and a confusing "no such user".
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("missing.sqlite"))));
    }

    // Last: it restarts the server.
    void stateSurvivesRestartAndResetReseeds()
    {
        const QString device = QStringLiteral("desktop-restart");
        QCOMPARE(registerDevice(kResident, device), QStringLiteral("Success"));
        // The resident still has devices from earlier slots, so the number is remembered rather
        // than fixed.
        const int queuedBefore = send(kResident, QStringLiteral("antes del reinicio"));
        QVERIFY(queuedBefore >= 1);

        QVERIFY(m_server->start()); // same database
        // The ids are looked up again through a login, so the later calls rely on the restarted
        // server and not on what was known before.
        m_ids.clear();
        // The same number as before the restart means that no registration was lost and none was
        // added.
        QCOMPARE(send(kResident, QStringLiteral("después del reinicio")), queuedBefore);
        const QJsonArray kept = notifications(kResident, device);
        // One message from before the restart and one from after it: the queue itself survived,
        // not only the devices.
        QCOMPARE(kept.size(), 2);
        // Kept across the reset on purpose, as a real device would do without knowing that the
        // server was set back.
        const qint64 lastSeen = kept.last()[QStringLiteral("id")].toInteger();

        QVERIFY(m_server->start({ QStringLiteral("--reset") }));
        m_ids.clear();
        // The command succeeds with 0 and not -1: the user exists again, but the reset removed the
        // devices.
        QCOMPARE(send(kResident, QStringLiteral("tras --reset")), 0);
        QCOMPARE(pollDevice(kResident, device).status, 403); // the device is gone with the rest
        QVERIFY(idOf(kResident) > 0); // the demo users are back
        QCOMPARE(registerDevice(kResident, device), QStringLiteral("Success"));
        QCOMPARE(send(kResident, QStringLiteral("de nuevo")), 1);
        // A device that kept the last id it saw before the reset still gets the new one.
        const QJsonArray fresh = notifications(kResident, device, lastSeen);
        // Ids must keep rising through a reset. If the last one seen was 20 and numbering began
        // again at 1, the new message would count as already seen and this list would be empty.
        QCOMPARE(fresh.size(), 1);
        QCOMPARE(fresh.at(0)[QStringLiteral("title")].toString(), QStringLiteral("de nuevo"));
    }
};

// Runs the slots under a QCoreApplication, which gives the network calls an event loop without
// needing a display.
QTEST_GUILESS_MAIN(DevServerPushTest)
#include "tst_devserver_push.moc"
