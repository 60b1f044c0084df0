/*
 * Links devices to users and hands them their queued notifications. Registration is an ordinary
 * API call that goes through the registry, while the poll is a plain GET route set directly on the
 * HTTP server, so it checks the caller's address and token itself. Both rest on PushStore: the
 * owner recorded by registration is what a poll is compared with before it reads any rows. The
 * poll passes its checks in a fixed order, and the first one that fails writes the response and
 * ends it.
 */
#include "ApiRegistry.h"
#include "Auth.h"
#include "Database.h"
#include "Endpoints.h"
#include "Envelope.h"
#include "Log.h"
#include "PushStore.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <httplib.h>

namespace velmora::devserver {

namespace {

const char* const kJsonType = "application/json; charset=utf-8";

void reply(httplib::Response& res, int status, const QJsonObject& body)
{
    res.status = status;
    res.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), kJsonType);
}

void refuse(httplib::Response& res, int status, const QString& reason)
{
    reply(res, status, QJsonObject { { QStringLiteral("error"), reason } });
}

// The delivery is for programs on this machine; the server binds loopback anyway.
bool fromLoopback(const httplib::Request& req)
{
    return req.remote_addr == "127.0.0.1" || req.remote_addr == "::1";
}

// GET /push/poll?device=ID&after=N with "Authorization: Basic <token>" of the device's user
// -> {"notifications":[{"id","title","body","additionalData"}]}. Anyone else learns nothing, not
// even whether the device exists.
void poll(Database& db, const Auth& auth, const httplib::Request& req, httplib::Response& res)
{
    QElapsedTimer clock;
    clock.start();
    if (!fromLoopback(req))
        return refuse(res, 403, QStringLiteral("loopback only"));
    const QString device = QString::fromStdString(req.get_param_value("device"));
    if (device.isEmpty())
        return refuse(res, 400, QStringLiteral("the query needs device=<identifier>"));
    // A missing parameter means 0, so polling starts from the beginning. One that is present must
    // parse fully: "after=15" asks for what follows notification 15, while "after=", "after=x" and
    // "after=-1" get a 400.
    qint64 after = 0;
    if (req.has_param("after")) {
        bool ok = false;
        after = QString::fromStdString(req.get_param_value("after")).toLongLong(&ok);
        if (!ok || after < 0)
            return refuse(res, 400, QStringLiteral("after must be a notification id (0 for all)"));
    }
    const auto [user, wait] = auth.tokenUser(
        db, QByteArray::fromStdString(req.get_header_value("Authorization")), QString::fromStdString(req.remote_addr));
    // Tested before the user, so a throttled caller gets 429 and a time to wait, not the 401 of a
    // bad token.
    if (wait) {
        // Rounded up to whole seconds: a wait of 1.2 s is sent as 2, since 1 would bring the
        // client back too early.
        res.set_header("Retry-After", std::to_string(std::chrono::ceil<std::chrono::seconds>(*wait).count()));
        Log::request(QStringLiteral("GET /push/poll -> 429 (%1 ms)").arg(clock.elapsed()));
        return refuse(res, 429, QStringLiteral("too many failed attempts; try again later"));
    }
    if (!user) {
        Log::request(QStringLiteral("GET /push/poll -> 401 (%1 ms)").arg(clock.elapsed()));
        return refuse(res, 401, QStringLiteral("the poll needs the token of the device's user"));
    }
    // Declared outside the block so that the session ends with it; the JSON is built and sent from
    // the copied rows, without holding the session.
    QList<PushNotificationRow> rows;
    {
        auto s = db.session();
        // An unknown device and one of another user fail this same comparison and get the same
        // answer, so the reply doesn't tell them apart.
        if (PushStore::deviceOwner(s, device) != user->id) {
            Log::request(QStringLiteral("GET /push/poll user=%1 -> 403 (%2 ms)").arg(user->id).arg(clock.elapsed()));
            return refuse(res, 403, QStringLiteral("no such device for this user"));
        }
        rows = PushStore::notificationsAfter(s, device, user->id, after);
    }
    QJsonArray list;
    for (const PushNotificationRow& n : rows) {
        list.append(QJsonObject { { QStringLiteral("id"), n.id }, { QStringLiteral("title"), n.title },
            { QStringLiteral("body"), n.body }, { QStringLiteral("additionalData"), n.additionalData } });
    }
    reply(res, 200, QJsonObject { { QStringLiteral("notifications"), list } });
    Log::request(QStringLiteral("GET /push/poll user=%1 -> %2 notification(s) (%3 ms)")
                     .arg(user->id)
                     .arg(rows.size())
                     .arg(clock.elapsed()));
}

} // namespace

void addPushEndpoints(ApiRegistry& api)
{
    // idUser, PushNotificationId: the device's identifier at the push service, now this user's.
    api.add(QStringLiteral("UpdatePushNotification"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const QString pushId = req.nonEmptyText(QStringLiteral("PushNotificationId")).trimmed();
        auto s = req.db().session();
        PushStore::registerDevice(s, userId, pushId);
        return Envelope::success(QStringLiteral("Dispositivo registrado"));
    });
}

// Notifications are queued by the server itself and by its push command, never over HTTP.
void registerPushDelivery(httplib::Server& server, Database& db, const Auth& auth)
{
    // The handler keeps references to db and auth and runs on later requests, so both must outlive
    // the server's serving.
    server.Get(
        "/push/poll", [&db, &auth](const httplib::Request& req, httplib::Response& res) { poll(db, auth, req, res); });
}

} // namespace velmora::devserver
