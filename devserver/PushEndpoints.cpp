#include "ApiRegistry.h"
#include "Database.h"
#include "Endpoints.h"
#include "Envelope.h"
#include "FormReader.h"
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
    reply(res, status, QJsonObject{{QStringLiteral("error"), reason}});
}

// The delivery is for programs on this machine; the server binds loopback anyway.
bool fromLoopback(const httplib::Request& req) { return req.remote_addr == "127.0.0.1" || req.remote_addr == "::1"; }

QString field(const FormContents& form, const char* name)
{
    for (const auto& [key, value] : form.fields) {
        if (key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return value;
    }
    return QString();
}

// GET /push/poll?device=ID&after=N -> {"notifications":[{"id","title","body","additionalData"}]}
void poll(Database& db, const httplib::Request& req, httplib::Response& res)
{
    QElapsedTimer clock;
    clock.start();
    if (!fromLoopback(req))
        return refuse(res, 403, QStringLiteral("loopback only"));
    const QString device = QString::fromStdString(req.get_param_value("device"));
    if (device.isEmpty())
        return refuse(res, 400, QStringLiteral("the query needs device=<identifier>"));
    qint64 after = 0;
    if (req.has_param("after")) {
        bool ok = false;
        after = QString::fromStdString(req.get_param_value("after")).toLongLong(&ok);
        if (!ok || after < 0)
            return refuse(res, 400, QStringLiteral("after must be a notification id (0 for all)"));
    }
    QList<PushNotificationRow> rows;
    {
        auto s = db.session();
        rows = PushStore::notificationsAfter(s, device, after);
    }
    QJsonArray list;
    for (const PushNotificationRow& n : rows) {
        list.append(QJsonObject{{QStringLiteral("id"), n.id},
                                {QStringLiteral("title"), n.title},
                                {QStringLiteral("body"), n.body},
                                {QStringLiteral("additionalData"), n.additionalData}});
    }
    reply(res, 200, QJsonObject{{QStringLiteral("notifications"), list}});
    Log::request(QStringLiteral("GET /push/poll -> %1 notification(s) (%2 ms)").arg(rows.size()).arg(clock.elapsed()));
}

// POST /push/send, form or JSON: user (e-mail) or userId, title, body, data (JSON object text).
void send(Database& db, const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader)
{
    QElapsedTimer clock;
    clock.start();
    const auto form = readForm(req, reader, true);
    if (!fromLoopback(req))
        return refuse(res, 403, QStringLiteral("loopback only"));
    if (!form)
        return refuse(res, 400, QStringLiteral("the body is neither a form nor a JSON object"));

    PushMessage message;
    message.userEmail = field(*form, "user");
    if (const QString id = field(*form, "userId"); !id.isEmpty()) {
        message.userId = parseIdentifier(id);
        if (!message.userId)
            return refuse(res, 400, QStringLiteral("userId must be a number"));
    }
    message.title = field(*form, "title");
    message.body = field(*form, "body");
    message.dataJson = field(*form, "data");

    QString error;
    const auto queued = PushStore::queue(db, message, &error);
    if (!queued) {
        refuse(res, error == QLatin1String("no such user") ? 404 : 400, error);
        Log::request(QStringLiteral("POST /push/send -> refused: %1 (%2 ms)").arg(error).arg(clock.elapsed()));
        return;
    }
    reply(res, 200, QJsonObject{{QStringLiteral("queued"), *queued}});
    Log::request(QStringLiteral("POST /push/send -> queued %1 (%2 ms)").arg(*queued).arg(clock.elapsed()));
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

void registerPushDelivery(httplib::Server& server, Database& db)
{
    server.Get("/push/poll", [&db](const httplib::Request& req, httplib::Response& res) { poll(db, req, res); });
    server.Post("/push/send", [&db](const httplib::Request& req, httplib::Response& res,
                                    const httplib::ContentReader& reader) { send(db, req, res, reader); });
}

} // namespace velmora::devserver
