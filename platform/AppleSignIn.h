#pragma once

#include <QObject>
#include <QString>

namespace velmora {

// What Sign in with Apple returns about the person.
struct AppleCredential {
    QString displayName;
    QString identityToken;
    QString email; // empty when the person shares none
    QString userIdentifier;
};

// The device's Sign in with Apple service; the answer arrives as a signal on the interface
// thread. On iOS the platform's service sits behind it; on the desktop an OAuth flow in the
// browser. One service is installed for the run.
class AppleSignIn : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Ends with signedIn or failed.
    virtual void SignIn() = 0;

    static AppleSignIn* current();
    static void install(AppleSignIn* service);

signals:
    void signedIn(const velmora::AppleCredential& credential);
    void failed(const QString& error);
};

} // namespace velmora
