/*
 * Keeps a plain pointer to the installed service, not owned; null until install() is called.
 */
#include "platform/LocationService.h"

namespace velmora {

namespace {
LocationService* g_current = nullptr;
}

LocationService* LocationService::current()
{
    return g_current;
}

void LocationService::install(LocationService* service)
{
    g_current = service;
}

} // namespace velmora
