/*
 * Keeps the installed Facebook service in one unowned pointer, null until install() sets it.
 */
#include "platform/FacebookSignIn.h"

namespace velmora {

namespace {
FacebookSignIn* g_installed = nullptr;
}

FacebookSignIn* FacebookSignIn::current()
{
    return g_installed;
}
void FacebookSignIn::install(FacebookSignIn* service)
{
    g_installed = service;
}

} // namespace velmora
