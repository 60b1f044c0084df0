/*
 * Ends a session on the server, on the device and in memory. LogOutSession runs the whole
 * sequence; DeleteDataLogin also serves alone, after a password change, where the stored login
 * must go but the screen stays. The order matters at the start, because the unlink request is
 * built from state that later steps erase.
 */
#include "account/LogoutController.h"

#include "account/FacebookController.h"
#include "net/Completion.h"
#include "state/AppDataConfig.h"
#include "state/EncryptedPreferences.h"
#include "state/Logging.h"
#include "state/PushNotificationsHandler.h"
#include "state/SessionEvents.h"
#include "ui/SceneHost.h"

namespace velmora {

void LogoutController::LogOutSession()
{
    // Has to come before CurrentProfileUser is reset: the form takes the user's id from the config
    // at this moment.
    UnlinkUser();
    PushNotificationsHandler::Instance()->StopPushNotificationService();
    DeleteDataLogin();
    OpenScene(QStringLiteral("Login"));
    if (FacebookController* facebook = FacebookController::Instance())
        facebook->FBlogOut();
    AppDataConfig* config = AppDataConfig::Instance();
    config->PictureProfile = QImage();
    config->PictureProperty = QImage();
    config->CurrentProfileUser.reset();
    config->CurrentProperty.reset();
    // Emitted last, so receivers find the profile, the property and the pictures already cleared.
    emit SessionEvents::Instance()->ended();
}

void LogoutController::DeleteDataLogin()
{
    // The values ValidateLogin does not accept as a session: it asks for Logged "True" and
    // LoggingUser "User".
    const std::pair<const char*, const char*> values[] = {
        { "Logged", "False" },
        { "LoggingType", "none" },
        { "LoggingUser", "none" },
        { "Nickname", "" },
        { "Password", "" },
        { "UserProfile", "" },
        { "CurrentPropertyId", "0" },
        { "CurrentProperty", "" },
        { "SecureToken", "False" },
    };
    for (const auto& [key, value] : values)
        EncryptedPreferences::Write(QString::fromLatin1(key), QString::fromLatin1(value));
}

void LogoutController::UnlinkUser()
{
    const AppDataConfig* config = AppDataConfig::Instance();
    Form form;
    form.AddField(QStringLiteral("idUser"), config->UserId());
    form.AddField(
        QStringLiteral("IdPushNotification"), EncryptedPreferences::Read(QStringLiteral("CurrentIdPushNotifications")));
    AnswerCheck check;
    // A refusal is logged and nothing more: the logout goes on without waiting for this answer.
    check.onRefusal = [](const ResponseAPI& refused) {
        qCWarning(lcApp).noquote() << QStringLiteral("Error Unlinked pushnotifications: ") + refused.Message;
    };
    ServerConnect::Instance()->Post(QStringLiteral("UnlinkUser"), form, this, [check](const RequestResult& result) {
        if (check(result))
            qCInfo(lcApp) << "Unlinked pushnotifications successful";
    });
}

} // namespace velmora
