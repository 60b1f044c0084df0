#pragma once

#include "platform/LocationService.h"

#include <QObject>
#include <QString>

#include <memory>

namespace velmora {

// The plug-in that holds the client's use of Qt Positioning (see platform/ClientPlugin.h): it
// makes the location service for the run's settings, as CreateLocationService does.
class PositioningBackend {
public:
    virtual ~PositioningBackend() = default;
    virtual std::unique_ptr<LocationService> CreateService(
        const QString& position, const QString& nmeaLog, QString* description)
        = 0;
};

// The app's location service: the positioning plug-in is loaded, and the service for the
// settings VELMORA_POSITION and VELMORA_NMEA_LOG made, the first time a screen asks for the
// position. Without the plug-in every Start() fails.
class PluginLocationService : public LocationService {
public:
    PluginLocationService() = default;
    ~PluginLocationService() override;

    void Start() override;
    void Stop() override;
    Status status() const override;
    GeoFix lastFix() const override;
    bool isEnabledByUser() const override;

    // Whether the service was made (and so the plug-in loaded) in this run.
    bool loaded() const { return m_service != nullptr; }

private:
    LocationService* service() const;

    mutable bool m_tried = false;
    mutable std::unique_ptr<LocationService> m_service;
    Status m_failedStatus = Status::Stopped;
};

} // namespace velmora

#define VELMORA_POSITIONING_BACKEND_IID "org.velmora.PositioningBackend/1.0"
Q_DECLARE_INTERFACE(velmora::PositioningBackend, VELMORA_POSITIONING_BACKEND_IID)
