#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

namespace velmora {

// A notification as the push service hands it over.
struct PushNotification {
    QString title;
    QString body;
    QVariantMap additionalData;
};

// The device's push-notification service.
class PushService {
public:
    using Handler = std::function<void(const PushNotification&)>;
    using IdsHandler = std::function<void(const QString& userId, const QString& pushToken)>;

    virtual ~PushService() = default;
    // Starts the service; the handlers run on the interface thread. Returns false with a message.
    virtual bool Initialise(
        const QString& appId, const QString& senderId, Handler received, Handler opened, QString* error)
        = 0;
    virtual void SendTag(const QString& key, const QString& value) = 0;
    // Asks for the device's identifiers; the handler runs when they are known.
    virtual void IdsAvailable(IdsHandler handler) = 0;
    // Stops delivering notifications (the user logged out) until the next Initialise.
    virtual void Stop() = 0;
};

} // namespace velmora
