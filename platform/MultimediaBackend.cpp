/*
 * Supplies the process's multimedia backend: an installed one wins, otherwise the plug-in loaded
 * on first request.
 */
#include "platform/MultimediaBackend.h"

#include "platform/ClientPlugin.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMultimedia, "velmora.multimedia")

namespace velmora {

namespace {

MultimediaBackend* g_installed = nullptr;
MultimediaBackend* g_loaded = nullptr;
bool g_triedLoading = false;

} // namespace

MultimediaBackend* Multimedia()
{
    if (g_installed)
        return g_installed;
    if (!g_triedLoading) {
        // Set before loading, so a failed load is not tried again.
        g_triedLoading = true;
        g_loaded = LoadClientPlugin<MultimediaBackend>(
            QStringLiteral("velmora_multimedia"), lcMultimedia(), QStringLiteral("multimedia (camera)"));
    }
    return g_loaded;
}

bool MultimediaLoaded()
{
    // An installed backend does not count here.
    return g_loaded != nullptr;
}

void InstallMultimedia(MultimediaBackend* backend)
{
    g_installed = backend;
}

} // namespace velmora
