/*
 * Converts between the push service's notifications and the maps the QML side works with, using
 * the same three keys in both directions.
 */
#include "app/PushBridge.h"

namespace velmora {

PushBridge::PushBridge(LoopbackPushService* service, QObject* parent)
    : QObject(parent)
    , m_service(service)
{
    connect(service, &LoopbackPushService::notificationArrived, this,
        [this](const QString& title, const QString& body, const QVariantMap& data) {
            emit arrived({ { QStringLiteral("title"), title }, { QStringLiteral("body"), body },
                { QStringLiteral("additionalData"), data } });
        });
}

// A missing key is passed on as empty text or an empty map, because value() then yields an invalid
// QVariant.
void PushBridge::open(const QVariantMap& notification)
{
    m_service->Open(
        { notification.value(QStringLiteral("title")).toString(), notification.value(QStringLiteral("body")).toString(),
            notification.value(QStringLiteral("additionalData")).toMap() });
}

} // namespace velmora
