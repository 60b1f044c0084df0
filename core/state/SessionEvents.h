#pragma once

#include "state/Singleton.h"

#include <QObject>

#include <functional>

namespace velmora {

// Where the features meet the end of a session without knowing each other: the account screens
// install how a logout is done, any screen may ask for one, and the services that hold something
// of the user drop it when the session ends.
class SessionEvents : public QObject, public Singleton<SessionEvents> {
    Q_OBJECT
    friend class Singleton<SessionEvents>;

public:
    void installLogOut(std::function<void()> logOut) { m_logOut = std::move(logOut); }
    // Runs the installed logout; nothing happens before one is installed.
    void LogOut();

signals:
    // The home screen opened for the logged-in user: the services of the whole run start.
    void homeOpened();
    // The session is over: services holding something of the user drop it.
    void ended();

private:
    SessionEvents() = default;
    std::function<void()> m_logOut;
};

} // namespace velmora
