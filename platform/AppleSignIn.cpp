/*
 * Keeps the installed sign-in service in one unowned pointer, null until install().
 */
#include "platform/AppleSignIn.h"

namespace velmora {

namespace {
AppleSignIn* g_installed = nullptr;
}

AppleSignIn* AppleSignIn::current()
{
    return g_installed;
}
void AppleSignIn::install(AppleSignIn* service)
{
    g_installed = service;
}

} // namespace velmora
