#pragma once

#include <QString>

namespace velmora {

class ScreenController;

// Opens screens by name. The app shell is the host; tests install a recording one.
class SceneHost {
public:
    virtual ~SceneHost() = default;
    // Opens the named screen; the previous one is closed with everything it owns.
    virtual void OpenScene(const QString& name) = 0;
    // The name of the screen shown now.
    virtual QString CurrentScene() const = 0;
    // The controller of the screen shown now, if any.
    virtual ScreenController* CurrentController() const { return nullptr; }
    // Whether this build has the named screen; a host that cannot tell says yes.
    virtual bool HasScene(const QString& name) const
    {
        Q_UNUSED(name);
        return true;
    }

    static SceneHost* current();
    static void install(SceneHost* host);
};

// Opens a screen by name through the installed host, remembering nothing.
void OpenScene(const QString& name);
// Whether the installed host has the named screen (no host: no screen).
bool SceneBuilt(const QString& name);

} // namespace velmora
