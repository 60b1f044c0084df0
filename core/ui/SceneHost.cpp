/*
 * Holds one host pointer for the whole process and forwards the free functions to it; without a
 * host, opening a screen logs a warning and asking for one gives false.
 */
#include "ui/SceneHost.h"

#include "state/Logging.h"

namespace velmora {

namespace {
SceneHost*& installed()
{
    static SceneHost* host = nullptr;
    return host;
}
} // namespace

SceneHost* SceneHost::current()
{
    return installed();
}
void SceneHost::install(SceneHost* host)
{
    // The host is not owned: replacing it deletes nothing, and null uninstalls it.
    installed() = host;
}

void OpenScene(const QString& name)
{
    if (SceneHost* host = SceneHost::current())
        host->OpenScene(name);
    else
        qCWarning(lcApp).noquote() << "No screen host to open" << name;
}

bool SceneBuilt(const QString& name)
{
    const SceneHost* host = SceneHost::current();
    return host && host->HasScene(name);
}

} // namespace velmora
