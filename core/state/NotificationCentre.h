#pragma once

#include "platform/PushService.h"
#include "state/Singleton.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <optional>

namespace velmora {

// A push notification as the notification centre keeps it.
struct KeptNotification {
    PushNotification push;
    QDateTime receivedUtc;
    bool read = false;
};

// The notifications one user received, newest first, kept in a file of their own (written
// whole and atomically, readable by its owner only) so that a restart finds them again. Only
// the newest kKept are kept.
class NotificationStore {
public:
    static constexpr int kKept = 200;

    explicit NotificationStore(QString path);

    void Add(const PushNotification& push, const QDateTime& receivedUtc);
    void MarkRead(int index);
    // The newest unread one that is this notification (its banner was tapped).
    void MarkReadMatching(const PushNotification& push);
    const QList<KeptNotification>& entries() const { return m_entries; }
    int unread() const;

private:
    void Load();
    void Save() const;

    QString m_path;
    QList<KeptNotification> m_entries;
};

// Every push received while a user is logged in goes to that user's store; the dashboard's
// bell lists them, and tapping one opens the screen it names, as its banner does.
class NotificationCentre : public QObject, public Singleton<NotificationCentre> {
    Q_OBJECT
    friend class Singleton<NotificationCentre>;
    Q_PROPERTY(QVariantList entries READ entries NOTIFY changed)
    Q_PROPERTY(int unread READ unread NOTIFY changed)

public:
    // The file of the user's notifications, in the preferences folder.
    static QString FileFor(int userId);

    void Keep(const PushNotification& push);
    void Opened(const PushNotification& push);
    Q_INVOKABLE void Open(int index);
    // Each entry: "title", "body", "time" (local, "3 ene 2027, 10:02"), "read".
    QVariantList entries();
    int unread();
    // Forgets the loaded store (at logout); the file stays for the user's next login.
    void Forget();

signals:
    void changed();

private:
    NotificationCentre();
    // The logged-in user's store, loaded on first use; null while nobody is logged in.
    NotificationStore* store();

    std::optional<NotificationStore> m_store;
    int m_userId = 0;
    bool m_opening = false;
};

} // namespace velmora
