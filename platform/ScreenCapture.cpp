/*
 * Holds the process-wide capture pointer without owning it; it is null until install() runs.
 */
#include "platform/ScreenCapture.h"

namespace velmora {

namespace {
ScreenCapture* g_current = nullptr;
}

ScreenCapture* ScreenCapture::current()
{
    return g_current;
}

void ScreenCapture::install(ScreenCapture* capture)
{
    g_current = capture;
}

} // namespace velmora
