#include "platform/ClientPlugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>
#include <QThread>

namespace velmora {

namespace {

QStringList pluginFolders()
{
    QStringList folders;
    if (QCoreApplication::instance()) {
        folders << QCoreApplication::applicationDirPath();
#ifdef VELMORA_INSTALLED_MODULE_DIR
        folders << QDir::cleanPath(
            QCoreApplication::applicationDirPath() + QLatin1Char('/') + QStringLiteral(VELMORA_INSTALLED_MODULE_DIR));
#endif
    }
#ifdef VELMORA_BUILD_MODULE_DIR
    folders << QStringLiteral(VELMORA_BUILD_MODULE_DIR);
#endif
    folders.removeDuplicates();
    return folders;
}

// The application owns the loaders made on its thread; one made on another thread (a worker's
// first use) is never deleted either, as its plug-in stays loaded.
QObject* loaderOwner()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread() ? app : nullptr;
}

// Why a plug-in was not loaded, with the file asked for ("The shared library was not found" names
// none).
QString loadFailure(const QString& path, const QString& error)
{
    return error.contains(path) ? error : QStringLiteral("%1: %2").arg(path, error);
}

} // namespace

void* LoadClientPlugin(const QString& name, const char* iid, const QLoggingCategory& log, const QString& what)
{
    QStringList failures;
    for (const QString& folder : pluginFolders()) {
        const QString path = QDir(folder).filePath(name);
        auto* loader = new QPluginLoader(path, loaderOwner());
        QObject* instance = loader->instance();
        if (void* service = instance ? instance->qt_metacast(iid) : nullptr) {
            qCInfo(log).noquote() << what << "loaded from" << loader->fileName();
            return service;
        }
        failures << (instance ? QStringLiteral("%1 is not the %2 plug-in").arg(loader->fileName(), what)
                              : loadFailure(path, loader->errorString()));
        delete loader;
    }
    qCWarning(log).noquote() << "no" << what << "in this run:" << failures.join(QStringLiteral("; "));
    return nullptr;
}

} // namespace velmora
