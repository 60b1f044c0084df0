/*
 * Keeps the installed service as a plain pointer, not owned, null until install().
 */
#include "platform/ShareService.h"

namespace velmora {

namespace {
ShareService* g_current = nullptr;
}

ShareService* ShareService::current()
{
    return g_current;
}

void ShareService::install(ShareService* service)
{
    g_current = service;
}

} // namespace velmora
