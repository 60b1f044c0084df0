#pragma once

#include "state/Singleton.h"

#include <QObject>
#include <QString>

namespace velmora {

struct AppleCredential;

// The Sign in with Apple component of the login screen: asks the device's service and
// announces the person with onLoginInApple, which only the open login screen receives.
class AppleIdController : public QObject, public Singleton<AppleIdController> {
    Q_OBJECT
    friend class Singleton<AppleIdController>;

public:
    // Starts a new sign-in (the button): one the user left unfinished is dropped.
    Q_INVOKABLE void AppleIdLogin();
    // The remembered login's sign-in: nothing when one is already running.
    void ResumeLogin();

signals:
    void onLoginInApple(const QString& name, const QString& email, const QString& token, const QString& id);

private:
    AppleIdController();
    void SignedIn(const AppleCredential& credential);

    bool m_busy = false;
};

} // namespace velmora
