/*
 * Keeps the pushes a logged-in user receives and turns them into the list and the unread count
 * that the interface reads. A push enters through Keep, goes to the front of the current user's
 * NotificationStore and is written to that user's JSON file at once. The centre reaches the store
 * through store(), which loads it for the user id in AppDataConfig and loads again when that id
 * changes. Open and Opened both mark entries read, and m_opening keeps one tap from marking two.
 */
#include "state/NotificationCentre.h"

#include "platform/PrivateFile.h"
#include "state/AppDataConfig.h"
#include "state/EncryptedPreferences.h"
#include "state/Logging.h"
#include "state/PushNotificationsHandler.h"
#include "state/SessionEvents.h"
#include "text/DisplayText.h"
#include "time/Clock.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace velmora {

namespace {

// The field names here must match those in fromJson, which reads the same file back at the next
// start.
QJsonObject toJson(const KeptNotification& kept)
{
    return {
        { QStringLiteral("title"), kept.push.title },
        { QStringLiteral("body"), kept.push.body },
        { QStringLiteral("data"), QJsonObject::fromVariantMap(kept.push.additionalData) },
        { QStringLiteral("received"), kept.receivedUtc.toString(Qt::ISODateWithMs) },
        { QStringLiteral("read"), kept.read },
    };
}

// A missing or mistyped field becomes an empty text, an empty map, an invalid time or false, so
// the entry is still listed.
KeptNotification fromJson(const QJsonObject& object)
{
    KeptNotification kept;
    kept.push.title = object.value(QStringLiteral("title")).toString();
    kept.push.body = object.value(QStringLiteral("body")).toString();
    kept.push.additionalData = object.value(QStringLiteral("data")).toObject().toVariantMap();
    kept.receivedUtc = QDateTime::fromString(object.value(QStringLiteral("received")).toString(), Qt::ISODateWithMs);
    kept.read = object.value(QStringLiteral("read")).toBool();
    return kept;
}

// The time of receipt and the read flag are left out, since they belong to the kept entry and not
// to the push.
bool samePush(const PushNotification& a, const PushNotification& b)
{
    return a.title == b.title && a.body == b.body && a.additionalData == b.additionalData;
}

} // namespace

NotificationStore::NotificationStore(QString path)
    : m_path(std::move(path))
{
    Load();
}

void NotificationStore::Load()
{
    QFile file(m_path);
    // No file yet, as before a user's first push, simply means an empty list and deserves no
    // warning.
    if (!file.open(QIODevice::ReadOnly))
        return;
    KeepPrivate(m_path);
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isArray()) {
        qCWarning(lcApp) << "The kept notifications could not be read; the list starts empty";
        return;
    }
    for (const QJsonValue& value : document.array()) {
        if (m_entries.size() == kKept)
            break;
        if (value.isObject())
            m_entries.append(fromJson(value.toObject()));
    }
}

void NotificationStore::Save() const
{
    QJsonArray array;
    for (const KeptNotification& kept : m_entries)
        array.append(toJson(kept));
    if (!WritePrivateFile(m_path, QJsonDocument(array).toJson(QJsonDocument::Compact)))
        qCWarning(lcApp) << "The kept notifications could not be written";
}

void NotificationStore::Add(const PushNotification& push, const QDateTime& receivedUtc)
{
    m_entries.prepend({ push, receivedUtc.toUTC(), false });
    // With 200 entries kept, the prepend makes 201 and the oldest, at the end, is dropped.
    while (m_entries.size() > kKept)
        m_entries.removeLast();
    Save();
}

void NotificationStore::MarkRead(int index)
{
    // An entry already read returns here too, which spares a rewrite of the whole file.
    if (index < 0 || index >= m_entries.size() || m_entries.at(index).read)
        return;
    m_entries[index].read = true;
    Save();
}

void NotificationStore::MarkReadMatching(const PushNotification& push)
{
    // The search runs from the newest entry and stops at the first match, so of two identical
    // unread pushes the older stays unread.
    for (int i = 0; i < m_entries.size(); ++i) {
        if (!m_entries.at(i).read && samePush(m_entries.at(i).push, push)) {
            MarkRead(i);
            return;
        }
    }
}

int NotificationStore::unread() const
{
    return int(std::count_if(m_entries.cbegin(), m_entries.cend(), [](const KeptNotification& k) { return !k.read; }));
}

QString NotificationCentre::FileFor(int userId)
{
    return preferencesFolder() + QStringLiteral("/notifications-%1.json").arg(userId);
}

NotificationCentre::NotificationCentre()
{
    if (SessionEvents* session = SessionEvents::Instance())
        connect(session, &SessionEvents::ended, this, &NotificationCentre::Forget);
}

// The pointer holds until Forget or a change of user, so callers ask for it each time and do not
// keep it.
NotificationStore* NotificationCentre::store()
{
    const int userId = AppDataConfig::Instance()->UserId();
    if (userId == 0)
        return nullptr;
    if (!m_store || m_userId != userId) {
        m_store.emplace(FileFor(userId));
        m_userId = userId;
    }
    return &*m_store;
}

void NotificationCentre::Forget()
{
    m_store.reset();
    m_userId = 0;
    emit changed();
}

void NotificationCentre::Keep(const PushNotification& push)
{
    NotificationStore* kept = store();
    if (!kept)
        return;
    kept->Add(push, Clock::nowUtc());
    emit changed();
}

void NotificationCentre::Opened(const PushNotification& push)
{
    if (m_opening)
        return; // opened from the list: that entry is marked already
    if (NotificationStore* kept = store()) {
        kept->MarkReadMatching(push);
        emit changed();
    }
}

void NotificationCentre::Open(int index)
{
    NotificationStore* kept = store();
    if (!kept || index < 0 || index >= kept->entries().size())
        return;
    // A copy, because listeners of changed() or the screen being opened may alter or drop the
    // store while the push is still needed.
    const PushNotification push = kept->entries().at(index).push;
    kept->MarkRead(index);
    emit changed();
    // The handler calls back into Opened. Without the flag, an older unread push with the same
    // content would be marked read as well.
    m_opening = true;
    PushNotificationsHandler::Instance()->HandleNotificationOpened(push);
    m_opening = false;
}

QVariantList NotificationCentre::entries()
{
    QVariantList list;
    NotificationStore* kept = store();
    if (!kept)
        return list;
    for (const KeptNotification& k : kept->entries()) {
        list.append(QVariantMap {
            { QStringLiteral("title"), k.push.title },
            { QStringLiteral("body"), k.push.body },
            { QStringLiteral("time"), display::DateTime(k.receivedUtc.toLocalTime()) },
            { QStringLiteral("read"), k.read },
        });
    }
    return list;
}

int NotificationCentre::unread()
{
    NotificationStore* kept = store();
    return kept ? kept->unread() : 0;
}

} // namespace velmora
