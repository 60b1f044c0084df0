#pragma once

#include "PushService.h"

#include <QObject>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;

namespace velmora {

// The desktop push service: the stand-in server keeps notifications per device identifier and
// this service polls for them. A received notification is offered to the window as a banner;
// tapping it reports it as opened.
class LoopbackPushService : public QObject, public PushService {
    Q_OBJECT

public:
    // pollBase: the server's address (scheme, host, port); deviceId: this device's identifier.
    LoopbackPushService(QUrl pollBase, QString deviceId, int pollIntervalMs, QObject* parent = nullptr);

    bool Initialise(const QString& appId, const QString& senderId, Handler received, Handler opened,
                    QString* error) override;
    void SendTag(const QString& key, const QString& value) override;
    void IdsAvailable(IdsHandler handler) override;

    // The window reports that the user tapped the banner of this notification.
    void Open(const PushNotification& notification);
    void PollNow();

signals:
    void notificationArrived(const QString& title, const QString& body, const QVariantMap& additionalData);

private:
    QUrl m_base;
    QString m_deviceId;
    QTimer m_poll;
    QNetworkAccessManager* m_network;
    qint64 m_lastSeen = 0;
    bool m_polling = false;
    Handler m_received;
    Handler m_opened;
};

} // namespace velmora
