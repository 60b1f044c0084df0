/*
 * Runs the device's Apple sign-in and turns its credential into onLoginInApple, with m_busy up
 * from the request until the service answers or fails, so that ResumeLogin does not start a second
 * one.
 */
#include "account/AppleIdController.h"

#include "platform/AppleSignIn.h"
#include "state/Logging.h"
#include "state/Settings.h"

namespace velmora {

AppleIdController::AppleIdController()
{
    AppleSignIn* service = AppleSignIn::current();
    // Without a service nothing is connected, and AppleIdLogin returns before raising m_busy.
    if (!service)
        return;
    connect(service, &AppleSignIn::signedIn, this, &AppleIdController::SignedIn);
    connect(service, &AppleSignIn::failed, this, [this](const QString& error) {
        m_busy = false;
        qCWarning(lcApp).noquote() << QStringLiteral("Errors occurred: ") + error;
    });
}

void AppleIdController::AppleIdLogin()
{
    AppleSignIn* service = AppleSignIn::current();
    if (!service)
        return;
    m_busy = true;
    service->SignIn();
}

void AppleIdController::ResumeLogin()
{
    if (!m_busy)
        AppleIdLogin();
}

void AppleIdController::SignedIn(const AppleCredential& credential)
{
    m_busy = false;
    // An empty e-mail is replaced by one built from the identifier: "001.ab" becomes "001.ab"
    // followed by appleEmailDomain.
    const QString email = credential.email.isEmpty() ? credential.userIdentifier + Settings::current().appleEmailDomain
                                                     : credential.email;
    emit onLoginInApple(credential.displayName, email, credential.identityToken, credential.userIdentifier);
}

} // namespace velmora
