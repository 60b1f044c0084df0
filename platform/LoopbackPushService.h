#pragma once

#include "PushService.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace velmora {

// The desktop push service: the stand-in server keeps notifications per device identifier and
// this service polls for them, from a registration (Initialise) to the logout (Stop). A received
// notification is offered to the window as a banner; tapping it reports it as opened.
class LoopbackPushService : public QObject, public PushService {
    Q_OBJECT

public:
    // pollBase: the server's address (scheme, host, port); deviceId: this device's identifier.
    LoopbackPushService(QUrl pollBase, QString deviceId, int pollIntervalMs, QObject* parent = nullptr);

    // The service of this device across runs: its identifier (push-device-id) and the last
    // notification it received (push-last-seen) are kept in the folder, readable by their owner
    // only, so a restart is the same device and shows no old notification again.
    static std::unique_ptr<LoopbackPushService> KeptIn(const QString& folder, QUrl pollBase, int pollIntervalMs);

    bool Initialise(
        const QString& appId, const QString& senderId, Handler received, Handler opened, QString* error) override;
    void SendTag(const QString& key, const QString& value) override;
    void IdsAvailable(IdsHandler handler) override;
    void Stop() override;

    // The token of the logged-in user, sent with every poll: the server hands a device's
    // notifications only to the user it is registered to.
    void SetTokenSource(std::function<QString()> token) { m_token = std::move(token); }

    // A new device identifier: a random secret of 256 bits, in hexadecimal.
    static QString NewDeviceId();

    // The window reports that the user tapped the banner of this notification.
    void Open(const PushNotification& notification);
    // Asks the server at once; nothing while stopped.
    void PollNow();
    bool Polling() const { return m_poll.isActive(); }
    const QString& DeviceId() const { return m_deviceId; }

signals:
    void notificationArrived(const QString& title, const QString& body, const QVariantMap& additionalData);

private:
    void Received(const QByteArray& answer);

    QUrl m_base;
    QString m_deviceId;
    QTimer m_poll;
    QNetworkAccessManager* network();

    // Made at the first poll: a manager sets up Qt Network's types and proxies when made, work
    // that a start which does not poll yet (no one logged in) need not do before its first frame.
    QNetworkAccessManager* m_network = nullptr;
    qint64 m_lastSeen = 0;
    QString m_lastSeenFile; // empty: remembered for this run only
    QPointer<QNetworkReply> m_pending;
    Handler m_received;
    Handler m_opened;
    std::function<QString()> m_token;
};

} // namespace velmora
