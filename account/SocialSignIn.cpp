/*
 * Sends the form of a Facebook or Apple sign-in to the server and turns the answer into a stored
 * session. SendSocialLogin posts it, and Remember writes the same keys as the e-mail login before
 * handing over to the screen's CheckProperty.
 */
#include "account/SocialSignIn.h"

#include "account/LoginController.h"
#include "net/Completion.h"
#include "state/AppDataConfig.h"
#include "state/EncryptedPreferences.h"
#include "state/Logging.h"
#include "state/SecureToken.h"

namespace velmora {

namespace {

void store(const char* key, const QString& value)
{
    EncryptedPreferences::Write(QString::fromLatin1(key), value);
}

void Remember(LoginController* screen, const SocialLogin& login, const ResponseAPI& envelope)
{
    const auto profileJson = envelope.Entry(QStringLiteral("Profile"));
    // Decoded before anything is written: without a readable profile the stored login stays as it
    // was.
    const auto profile = profileJson ? envelope.Decode<ProfileUserNeighbor>(QStringLiteral("Profile")) : std::nullopt;
    if (!profile)
        return;
    const QString user = envelope.Entry(QStringLiteral("User")).value_or(QString());
    const QString password = envelope.Entry(QStringLiteral("Password")).value_or(QString());
    const QString lastProperty = envelope.Entry(QStringLiteral("LastProperty")).value_or(QString());
    AppDataConfig::Instance()->CurrentProfileUser = *profile;
    // The service may hand out new credentials at every sign-in: a token made from other
    // credentials would be refused.
    const bool sameCredentials = user == EncryptedPreferences::Read(QStringLiteral("Nickname"))
        && password == EncryptedPreferences::Read(QStringLiteral("Password"));
    // These writes must follow the comparison above, which reads the old Nickname and Password.
    store("Logged", QStringLiteral("True"));
    store("LoggingType", login.loggingType);
    store("LoggingUser", QStringLiteral("User"));
    store("Nickname", user);
    store("Password", password);
    store("UserProfile", *profileJson);
    // Stored ahead of CheckProperty, which therefore finds the same Id on both sides and uses the
    // server's property.
    store("CurrentProperty", lastProperty);
    if (!sameCredentials)
        store("SecureToken", QString());
    SecureToken::setToken(user, password);
    qCInfo(lcApp).noquote() << login.logLine;
    // Last, since it may open another scene.
    screen->CheckProperty(lastProperty);
}

} // namespace

void SendSocialLogin(LoginController* screen, const SocialLogin& login, const Form& form)
{
    screen->ShowLoader(login.loaderText);
    // login is captured by value because the callers pass a temporary that is gone when the answer
    // arrives.
    ServerConnect::Instance()->Post(login.endpoint, form, screen, [screen, login](const RequestResult& result) {
        const auto envelope = AnswerCheck::Refusal(screen, QStringLiteral("Login de usuario incorrecto"))(result);
        if (envelope)
            Remember(screen, login, *envelope);
    });
}

} // namespace velmora
