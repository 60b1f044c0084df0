#include "platform/MultimediaBackend.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QPluginLoader>

Q_LOGGING_CATEGORY(lcMultimedia, "velmora.multimedia")

namespace velmora {

namespace {

const QString kPluginName = QStringLiteral("velmora_multimedia");

MultimediaBackend* g_installed = nullptr;
MultimediaBackend* g_loaded = nullptr;
bool g_triedLoading = false;

QStringList pluginFolders()
{
    QStringList folders;
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath();
#ifdef VELMORA_BUILD_MODULE_DIR
    folders << QStringLiteral(VELMORA_BUILD_MODULE_DIR);
#endif
    folders.removeDuplicates();
    return folders;
}

MultimediaBackend* loadPlugin()
{
    QStringList failures;
    for (const QString& folder : pluginFolders()) {
        // The loader stays alive with the plug-in: unloading would pull the code from under the
        // camera sessions.
        auto* loader = new QPluginLoader(QDir(folder).filePath(kPluginName), QCoreApplication::instance());
        if (auto* backend = qobject_cast<MultimediaBackend*>(loader->instance())) {
            qCInfo(lcMultimedia) << "multimedia loaded from" << loader->fileName();
            return backend;
        }
        failures << loader->errorString();
        delete loader;
    }
    qCWarning(lcMultimedia).noquote() << "no multimedia (camera) in this run:" << failures.join(QStringLiteral("; "));
    return nullptr;
}

} // namespace

MultimediaBackend* Multimedia()
{
    if (g_installed)
        return g_installed;
    if (!g_triedLoading) {
        g_triedLoading = true;
        g_loaded = loadPlugin();
    }
    return g_loaded;
}

bool MultimediaLoaded()
{
    return g_loaded != nullptr;
}

void InstallMultimedia(MultimediaBackend* backend)
{
    g_installed = backend;
}

} // namespace velmora
