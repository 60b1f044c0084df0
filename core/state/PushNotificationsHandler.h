#pragma once

#include "platform/PushService.h"
#include "state/Singleton.h"

#include <QObject>
#include <QString>

namespace velmora {

// Registers the device for push notifications after a login and opens the screen that an
// opened notification names. Persistent, so its requests survive screen changes.
class PushNotificationsHandler : public QObject, public Singleton<PushNotificationsHandler> {
    Q_OBJECT
    friend class Singleton<PushNotificationsHandler>;

public:
    void RegisterPushNotificationService(int IdUser);
    // At logout: the device stops receiving notifications until the next registration.
    void StopPushNotificationService();
    void GetIdPushNotification();
    void IdsAvailable(const QString& userID, const QString& pushToken);
    void UpdatePushNotificationProfileUser(const QString& PushNotificationId);
    void HandleNotificationReceived(const PushNotification& notification);
    void HandleNotificationOpened(const PushNotification& result);

    // The platform's push service; the app installs it at start-up, tests a double.
    static void setService(PushService* service);
    static PushService* service();

signals:
    // Every notification that arrives, after the notification centre kept it: the guard's
    // alarm listens.
    void received(const PushNotification& notification);

private:
    PushNotificationsHandler() = default;
};

} // namespace velmora
