#pragma once

#include "state/Singleton.h"

#include <QLoggingCategory>
#include <QObject>

// velmora.location: the device's position and the location panel.
Q_DECLARE_LOGGING_CATEGORY(lcLocation)

namespace velmora {

// The device's position for the whole run. GetCurrentGPSPosition() runs the installed
// LocationService for one reading and always ends with onUserGPSHandle(x, y): the new position,
// or the one held before when the service fails or never starts.
class GPSController : public QObject, public Singleton<GPSController> {
    Q_OBJECT
    friend class Singleton<GPSController>;
    Q_PROPERTY(double x READ x NOTIFY positionChanged)
    Q_PROPERTY(double y READ y NOTIFY positionChanged)
    Q_PROPERTY(bool enabledGPS READ enabledGPS NOTIFY positionChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    // The position held until the device gives one, and for a zero reading.
    static constexpr double DefaultLongitude = -98.762519;
    static constexpr double DefaultLatitude = 20.101301;
    // The service is given StepMs per step to leave Initializing, at most MaxSteps steps.
    static constexpr int StepMs = 300;
    static constexpr int MaxSteps = 20;

    double x() const { return m_x; }
    double y() const { return m_y; }
    bool enabledGPS() const { return m_enabledGPS; }
    // A reading is under way; a further call joins it instead of starting another.
    bool busy() const { return m_busy; }

    Q_INVOKABLE void GetCurrentGPSPosition();

signals:
    void onUserGPSHandle(double x, double y);
    void positionChanged();
    void busyChanged();

private:
    GPSController() = default;
    void waitStep();
    void finish();

    double m_x = DefaultLongitude;
    double m_y = DefaultLatitude;
    bool m_enabledGPS = true;
    bool m_busy = false;
    int m_stepsLeft = 0;
};

} // namespace velmora
