#pragma once

#include <QLoggingCategory>
#include <QObject>
#include <QString>

namespace velmora {

// The client keeps what needs a large Qt library the login screen does not use (Qt Multimedia,
// Qt Positioning) in plug-ins of its own, loaded the first time a screen asks for that service,
// so that the process does not map those libraries at start-up just in case.
//
// Loads the named plug-in (looked for beside the executable, then in the build's output folder)
// and answers its instance as the interface `iid`; null when it cannot be loaded, with the
// reasons logged under `log` as "no <what> in this run: ...". A loaded plug-in stays loaded:
// unloading would pull the code from under the objects it made.
void* LoadClientPlugin(const QString& name, const char* iid, const QLoggingCategory& log, const QString& what);

template <class Interface>
Interface* LoadClientPlugin(const QString& name, const QLoggingCategory& log, const QString& what)
{
    return static_cast<Interface*>(LoadClientPlugin(name, qobject_interface_iid<Interface*>(), log, what));
}

} // namespace velmora
