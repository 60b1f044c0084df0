#pragma once

#include "platform/LoopbackPushService.h"

#include <QObject>
#include <QVariantMap>

namespace velmora {

// Hands arriving notifications to the window's banner and the banner's tap back to the
// push service.
class PushBridge : public QObject {
    Q_OBJECT

public:
    explicit PushBridge(LoopbackPushService* service, QObject* parent = nullptr);
    Q_INVOKABLE void open(const QVariantMap& notification);

signals:
    void arrived(const QVariantMap& notification);

private:
    LoopbackPushService* m_service;
};

} // namespace velmora
