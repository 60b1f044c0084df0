/*
 * Hands out the process's barcode backend: an installed replacement wins, otherwise the plug-in is
 * loaded on first demand.
 */
#include "platform/BarcodeBackend.h"

#include "platform/ClientPlugin.h"

#include <QLoggingCategory>

#include <atomic>
#include <mutex>

Q_LOGGING_CATEGORY(lcBarcodes, "velmora.qr")

namespace velmora {

namespace {

std::atomic<BarcodeBackend*> g_installed = nullptr;
std::atomic<BarcodeBackend*> g_loaded = nullptr;
std::once_flag g_loading;
QString g_pluginName = QStringLiteral("velmora_barcodes");

} // namespace

BarcodeBackend* Barcodes()
{
    if (BarcodeBackend* installed = g_installed.load())
        return installed;
    // A load that returns null also counts as done, so it is not retried, and a plug-in name set
    // afterwards has no effect.
    std::call_once(g_loading, [] {
        g_loaded = LoadClientPlugin<BarcodeBackend>(g_pluginName, lcBarcodes(), QStringLiteral("barcodes (QR codes)"));
    });
    return g_loaded.load();
}

bool BarcodesLoaded()
{
    return g_loaded.load() != nullptr;
}

void InstallBarcodes(BarcodeBackend* backend)
{
    g_installed = backend;
}

void UseBarcodePlugin(const QString& name)
{
    g_pluginName = name;
}

} // namespace velmora
