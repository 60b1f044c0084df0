#pragma once

#include "platform/PositioningBackend.h"

#include <QObject>
#include <QtPlugin>

namespace velmora {

// The plug-in that holds the client's use of Qt Positioning: the device's position source, an
// NMEA log replayed, or a fixed position, as the settings choose.
class QtPositioningBackend : public QObject, public PositioningBackend {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VELMORA_POSITIONING_BACKEND_IID)
    Q_INTERFACES(velmora::PositioningBackend)

public:
    std::unique_ptr<LocationService> CreateService(
        const QString& position, const QString& nmeaLog, QString* description) override;
};

} // namespace velmora
