/*
 * Forwards the settings unchanged to CreateLocationService and hands the caller ownership of the
 * service it returns.
 */
#include "platform/positioning/QtPositioningBackend.h"

#include "platform/LocationServiceQt.h"

namespace velmora {

std::unique_ptr<LocationService> QtPositioningBackend::CreateService(
    const QString& position, const QString& nmeaLog, QString* description)
{
    return CreateLocationService(position, nmeaLog, description);
}

} // namespace velmora
