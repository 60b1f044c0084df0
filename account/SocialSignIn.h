#pragma once

#include "net/Form.h"

#include <QString>

namespace velmora {

class LoginController;

// The server login that follows a Facebook or Apple sign-in: the service's answer carries
// credentials of its own, which are then remembered like an e-mail login.
struct SocialLogin {
    QString endpoint; // LoginUserFacebook, LoginUserApple
    QString loaderText;
    QString loggingType; // the stored "LoggingType"
    QString logLine; // written once logged
};

void SendSocialLogin(LoginController* screen, const SocialLogin& login, const Form& form);

} // namespace velmora
