/*
 * Stands in front of the real location service and creates it through the positioning plug-in on
 * first need. Start(), Stop() and isEnabledByUser() go through service() and so may load the
 * plug-in; status() and lastFix() read m_service directly, so asking them loads nothing. Once the
 * real service exists it answers the calls; without it, m_failedStatus is the reported status.
 */
#include "platform/ClientPlugin.h"
#include "platform/PositioningBackend.h"

Q_LOGGING_CATEGORY(lcPositioningPlugin, "velmora.position")

namespace velmora {

PluginLocationService::~PluginLocationService()
{
    if (LocationService::current() == this)
        LocationService::install(nullptr);
}

LocationService* PluginLocationService::service() const
{
    if (!m_tried) {
        // Set before the attempt, so a failed load is final for this object.
        m_tried = true;
        auto* backend = LoadClientPlugin<PositioningBackend>(
            QStringLiteral("velmora_positioning"), lcPositioningPlugin(), QStringLiteral("positioning"));
        if (backend) {
            QString chosen;
            m_service = backend->CreateService(
                qEnvironmentVariable("VELMORA_POSITION"), qEnvironmentVariable("VELMORA_NMEA_LOG"), &chosen);
            qCInfo(lcPositioningPlugin).noquote() << "position from" << chosen;
        }
    }
    return m_service.get();
}

void PluginLocationService::Start()
{
    if (LocationService* real = service())
        real->Start();
    else
        m_failedStatus = Status::Failed;
}

void PluginLocationService::Stop()
{
    if (LocationService* real = service())
        real->Stop();
    m_failedStatus = Status::Stopped;
}

LocationService::Status PluginLocationService::status() const
{
    const LocationService* real = m_service.get();
    return real ? real->status() : m_failedStatus;
}

GeoFix PluginLocationService::lastFix() const
{
    const LocationService* real = m_service.get();
    return real ? real->lastFix() : GeoFix {};
}

bool PluginLocationService::isEnabledByUser() const
{
    const LocationService* real = service();
    // Without a real service the setting reads as on; the failure shows in status() after Start()
    // instead.
    return real ? real->isEnabledByUser() : true;
}

} // namespace velmora
