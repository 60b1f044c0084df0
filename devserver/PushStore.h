#pragma once

#include "Database.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace velmora::devserver {

// A queued notification as a device receives it.
struct PushNotificationRow {
    qint64 id = 0;
    QString title;
    QString body;
    QJsonObject additionalData;
};

// What to send, to whom: the user by e-mail or by id (the e-mail wins when both are given).
struct PushMessage {
    QString userEmail;
    std::optional<qint64> userId;
    QString title;
    QString body;
    QString dataJson; // JSON object text of the additional data; empty means {}
};

// The devices registered per user and the notifications queued per device identifier.
namespace PushStore {

// Registers the identifier for the user; a device belongs to one user at a time, so an
// identifier registered before by someone else moves to this user (the caller's token is the
// proof, checked before), and what was queued for the previous owner on it is dropped.
void registerDevice(Database::Session& s, qint64 userId, const QString& pushId);
// Removes the identifier from the user's devices; false when the user did not have it.
bool unlinkDevice(Database::Session& s, qint64 userId, const QString& pushId);

// The user the device is registered to.
std::optional<qint64> deviceOwner(Database::Session& s, const QString& deviceId);

// The notifications queued for the user on the device with an id greater than afterId, oldest first.
QList<PushNotificationRow> notificationsAfter(
    Database::Session& s, const QString& deviceId, qint64 userId, qint64 afterId, int limit = 200);

// Queues one notification per device of the user. Returns the number queued, or nullopt with the
// reason (unknown user, additional data that is not a JSON object, no title or body).
std::optional<int> queue(Database& database, const PushMessage& message, QString* error);

} // namespace PushStore

} // namespace velmora::devserver
