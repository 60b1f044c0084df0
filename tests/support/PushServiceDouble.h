#pragma once

#include "platform/PushService.h"

#include <QStringList>

namespace velmora::test {

// A push service that answers at once with a fixed device identifier and records its use.
class PushServiceDouble : public PushService {
public:
    bool Initialise(const QString& appId, const QString& senderId, Handler received, Handler opened, QString*) override
    {
        initialised.append(appId + QLatin1Char('/') + senderId);
        this->opened = std::move(opened);
        return true;
    }
    void SendTag(const QString& key, const QString& value) override { tags.append(key + QLatin1Char('=') + value); }
    void IdsAvailable(IdsHandler handler) override { handler(deviceId, deviceId); }
    void Stop() override { ++stops; }

    QString deviceId = QStringLiteral("device-1");
    QStringList initialised;
    QStringList tags;
    Handler opened;
    int stops = 0;
};

} // namespace velmora::test
