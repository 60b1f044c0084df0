#include "platform/ClientPlugin.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>

namespace velmora {

namespace {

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

} // namespace

void* LoadClientPlugin(const QString& name, const char* iid, const QLoggingCategory& log, const QString& what)
{
    QStringList failures;
    for (const QString& folder : pluginFolders()) {
        auto* loader = new QPluginLoader(QDir(folder).filePath(name), QCoreApplication::instance());
        QObject* instance = loader->instance();
        if (void* service = instance ? instance->qt_metacast(iid) : nullptr) {
            qCInfo(log).noquote() << what << "loaded from" << loader->fileName();
            return service;
        }
        failures << (instance ? QStringLiteral("%1 is not the %2 plug-in").arg(loader->fileName(), what)
                              : loader->errorString());
        delete loader;
    }
    qCWarning(log).noquote() << "no" << what << "in this run:" << failures.join(QStringLiteral("; "));
    return nullptr;
}

} // namespace velmora
