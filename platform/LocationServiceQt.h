#pragma once

#include "platform/LocationService.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QGeoPositionInfoSource;

namespace velmora {

// These services live in the positioning plug-in (platform/PositioningBackend.h), whose service
// is the one the app installs: they never install themselves.
//
// The location service over Qt Positioning. A fresh position source is made for every Start()
// and dropped at Stop(), so that the device's receiver runs only during one request and a
// replayed log starts again from its first sentence.
class QtLocationService : public QObject, public LocationService {
    Q_OBJECT

public:
    // Makes a source owned by `parent`; null when the device has none.
    using SourceMaker = std::function<QGeoPositionInfoSource*(QObject* parent)>;

    explicit QtLocationService(SourceMaker makeSource, QObject* parent = nullptr);

    void Start() override;
    void Stop() override;
    Status status() const override { return m_status; }
    GeoFix lastFix() const override { return m_fix; }
    bool isEnabledByUser() const override;

private:
    void dropSource();

    SourceMaker m_makeSource;
    QPointer<QGeoPositionInfoSource> m_source;
    Status m_status = Status::Stopped;
    GeoFix m_fix;
};

// A position that never moves: the desktop's stand-in for a receiver.
class FixedLocationService : public LocationService {
public:
    FixedLocationService(double latitude, double longitude)
        : m_fix { longitude, latitude, true }
    {
    }
    void Start() override { m_status = Status::Running; }
    void Stop() override { m_status = Status::Stopped; }
    Status status() const override { return m_status; }
    GeoFix lastFix() const override { return m_status == Status::Stopped ? GeoFix {} : m_fix; }

private:
    GeoFix m_fix;
    Status m_status = Status::Stopped;
};

// "latitude,longitude" in decimal degrees ("19.4326,-99.1332"); false when it is not.
bool ParsePosition(const QString& text, double* latitude, double* longitude);

// The service for this run, chosen in this order:
//  - `position` ("latitude,longitude", the setting VELMORA_POSITION): that fixed position;
//  - `nmeaLog` (a path, the setting VELMORA_NMEA_LOG): the log replayed with its own timing;
//  - the device's default Qt Positioning source;
//  - none at all: a service whose every Start() fails.
// An unusable setting is logged and skipped. `description` says which one was chosen.
std::unique_ptr<LocationService> CreateLocationService(
    const QString& position, const QString& nmeaLog, QString* description = nullptr);
// The same, with the two settings read from the environment.
std::unique_ptr<LocationService> CreateLocationService(QString* description = nullptr);

} // namespace velmora
