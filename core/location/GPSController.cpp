/*
 * Takes one position reading at a time: starts the service, polls it on a timer until it leaves
 * Initializing or the steps run out, then reads and stops it. Each poll either arms the next one
 * or ends in finish(), which reports the position held by then, new or not.
 */
#include "location/GPSController.h"

#include "platform/LocationService.h"
#include "time/Clock.h"

Q_LOGGING_CATEGORY(lcLocation, "velmora.location")

namespace velmora {

namespace {

// Degrees as their decimal text holds them: six decimals, about 10 cm.
double throughText(double degrees)
{
    return QString::number(degrees, 'f', 6).toDouble();
}

} // namespace

void GPSController::GetCurrentGPSPosition()
{
    if (m_busy)
        return;
    m_busy = true;
    emit busyChanged();
    LocationService* service = LocationService::current();
    if (service) {
        if (!service->isEnabledByUser())
            qCInfo(lcLocation) << "location is turned off on the device; asking anyway";
        service->Start();
    }
    m_stepsLeft = MaxSteps;
    waitStep();
}

void GPSController::waitStep()
{
    LocationService* service = LocationService::current();
    // The status is tested before each wait, so a service that is ready at once costs no delay; 20
    // steps of 300 ms bound the wait to about 6 seconds.
    if (service && service->status() == LocationService::Status::Initializing && m_stepsLeft > 0) {
        --m_stepsLeft;
        Clock::singleShot(this, StepMs, [this] { waitStep(); });
        return;
    }
    finish();
}

void GPSController::finish()
{
    LocationService* service = LocationService::current();
    const LocationService::Status status = service ? service->status() : LocationService::Status::Failed;
    if (status == LocationService::Status::Initializing) {
        qCWarning(lcLocation).noquote() << QStringLiteral("Timed out");
    } else if (status != LocationService::Status::Running || !service->lastFix().valid) {
        qCWarning(lcLocation).noquote() << QStringLiteral("Unable to determine device location");
    } else {
        const GeoFix fix = service->lastFix();
        m_x = throughText(fix.longitude);
        m_y = throughText(fix.latitude);
        // Tested after rounding: 0.0000004 has become 0 here and is replaced too.
        if (m_x == 0)
            m_x = DefaultLongitude;
        if (m_y == 0)
            m_y = DefaultLatitude;
        m_enabledGPS = true;
        emit positionChanged();
    }
    if (service)
        service->Stop();
    // Cleared before the signals, so a slot may ask for another reading at once.
    m_busy = false;
    emit busyChanged();
    emit onUserGPSHandle(m_x, m_y);
}

} // namespace velmora
