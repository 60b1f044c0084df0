#pragma once

#include "state/Singleton.h"

#include <QObject>

namespace velmora {

// Undoes a login: tells the server to stop the device's pushes, resets the stored login and
// the session state, and goes back to the login screen. Persistent, so the unlink request
// completes after the switch.
class LogoutController : public QObject, public Singleton<LogoutController> {
    Q_OBJECT
    friend class Singleton<LogoutController>;

public:
    Q_INVOKABLE void LogOutSession();
    Q_INVOKABLE void DeleteDataLogin();
    Q_INVOKABLE void UnlinkUser();

private:
    LogoutController() = default;
};

} // namespace velmora
