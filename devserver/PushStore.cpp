/*
 * Keeps the devices of each user, and a queue of notifications per device, in SQL tables. queue()
 * checks a message and copies it into one row for each device of the user; notificationsAfter()
 * reads those rows back, with an id as the cursor. registerDevice() moves a device between users
 * and clears what was queued on it for others in one transaction, so that neither change stands
 * without the other.
 */
#include "PushStore.h"

#include "Accounts.h"
#include "Schema.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace velmora::devserver::PushStore {

void registerDevice(Database::Session& s, qint64 userId, const QString& pushId)
{
    Transaction tx(s);
    // What is queued for this same user stays, so an owner who registers again loses nothing.
    s.prepare("DELETE FROM push_notifications WHERE device_id = ?1 AND user_id <> ?2").bindAll(pushId, userId).run();
    // push_id is the conflict key: a known device keeps its one row and only its owner and time
    // change.
    s.prepare("INSERT INTO devices (push_id, user_id, registered_at) VALUES (?1, ?2, ?3)"
              " ON CONFLICT (push_id) DO UPDATE SET user_id = excluded.user_id, registered_at = excluded.registered_at")
        .bindAll(pushId, userId, utcNow())
        .run();
    tx.commit();
}

std::optional<qint64> deviceOwner(Database::Session& s, const QString& deviceId)
{
    Statement st = s.prepare("SELECT user_id FROM devices WHERE push_id = ?1");
    st.bindAll(deviceId);
    if (!st.step())
        return std::nullopt;
    return st.integer(0);
}

bool unlinkDevice(Database::Session& s, qint64 userId, const QString& pushId)
{
    s.prepare("DELETE FROM devices WHERE push_id = ?1 AND user_id = ?2").bindAll(pushId, userId).run();
    // Another user's device matches no row, so it gives false just like an unknown one.
    return s.changes() > 0;
}

QList<PushNotificationRow> notificationsAfter(
    Database::Session& s, const QString& deviceId, qint64 userId, qint64 afterId, int limit)
{
    // A caller pages with the last id it got: with ids 4, 7 and 9 queued, afterId 4 gives 7 and 9.
    Statement st = s.prepare("SELECT id, title, body, data FROM push_notifications"
                             " WHERE device_id = ?1 AND user_id = ?2 AND id > ?3 ORDER BY id LIMIT ?4");
    st.bindAll(deviceId, userId, afterId, limit);
    QList<PushNotificationRow> list;
    while (st.step())
        list.append({ st.integer(0), st.text(1), st.text(2), QJsonDocument::fromJson(st.text(3).toUtf8()).object() });
    return list;
}

std::optional<int> queue(Database& database, const PushMessage& m, QString* error)
{
    QByteArray data = "{}";
    // Blank text keeps the {} above, because parsing it would end in an error.
    if (!m.dataJson.trimmed().isEmpty()) {
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(m.dataJson.toUtf8(), &parseError);
        if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
            *error = QStringLiteral("data must be a JSON object, e.g. {\"LoadScene\":\"AccessControl\"}");
            return std::nullopt;
        }
        data = doc.toJson(QJsonDocument::Compact);
    }
    if (m.title.isEmpty() && m.body.isEmpty()) {
        *error = QStringLiteral("a notification needs a title or a body");
        return std::nullopt;
    }

    auto s = database.session();
    Transaction tx(s);
    std::optional<Account> account;
    if (!m.userEmail.isEmpty())
        account = Accounts::findByEmail(s, m.userEmail);
    else if (m.userId)
        account = Accounts::findById(s, *m.userId);
    else {
        *error = QStringLiteral("name the user by e-mail (user) or by id (userId)");
        return std::nullopt;
    }
    if (!account) {
        *error = QStringLiteral("no such user");
        return std::nullopt;
    }
    // The SELECT yields one row per device, so a user without devices gives 0, which is a success
    // and not nullopt.
    s.prepare("INSERT INTO push_notifications (device_id, user_id, title, body, data, created_at)"
              " SELECT push_id, user_id, ?2, ?3, ?4, ?5 FROM devices WHERE user_id = ?1 ORDER BY registered_at")
        .bindAll(account->id, m.title, m.body, QString::fromUtf8(data), utcNow())
        .run();
    const int queued = s.changes();
    tx.commit();
    return queued;
}

} // namespace velmora::devserver::PushStore
