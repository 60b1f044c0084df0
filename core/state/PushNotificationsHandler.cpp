/*
 * Connects the installed push service to the rest of the client. Registration starts the service,
 * tags the device with the user's id and asks for its identifier, which passes through
 * IdsAvailable to the server and is stored locally once the server accepts it. Arriving pushes go
 * to the notification centre and then to the listeners of received. Opened ones are marked read
 * and may lead to a screen.
 */
#include "state/PushNotificationsHandler.h"

#include "net/Completion.h"
#include "state/AppDataConfig.h"
#include "state/EncryptedPreferences.h"
#include "state/Logging.h"
#include "state/NotificationCentre.h"
#include "ui/SceneHost.h"

namespace velmora {

namespace {
// Returns a reference to the static pointer, so setService can assign through it. Only the pointer
// is held here: the service stays its installer's to delete.
PushService*& installed()
{
    static PushService* s = nullptr;
    return s;
}
} // namespace

void PushNotificationsHandler::setService(PushService* service)
{
    installed() = service;
}
PushService* PushNotificationsHandler::service()
{
    return installed();
}

void PushNotificationsHandler::RegisterPushNotificationService(int IdUser)
{
    qCInfo(lcApp) << "RegisterPush";
    PushService* push = service();
    const AppDataConfig* config = AppDataConfig::Instance();
    QString error = QStringLiteral("no push service on this device");
    // Without a service the test stops at the first operand, and the message logged is the one set
    // above. Otherwise Initialise can put its own text in error. Both callbacks hold this object
    // by plain pointer, so it must live as long as the service may call them.
    if (!push
        || !push->Initialise(
            config->PushnotifiactionAppId, config->PushnotifiactionSenderId,
            [this](const PushNotification& n) { HandleNotificationReceived(n); },
            [this](const PushNotification& n) { HandleNotificationOpened(n); }, &error)) {
        qCWarning(lcApp).noquote() << QStringLiteral("Error RegisterPush: ") + error;
        return;
    }
    push->SendTag(QStringLiteral("IdUser"), QString::number(IdUser));
    GetIdPushNotification();
}

void PushNotificationsHandler::StopPushNotificationService()
{
    if (PushService* push = service())
        push->Stop();
}

void PushNotificationsHandler::GetIdPushNotification()
{
    qCInfo(lcApp) << "GetIdPushNotification";
    if (PushService* push = service())
        push->IdsAvailable([this](const QString& userId, const QString& token) { IdsAvailable(userId, token); });
}

void PushNotificationsHandler::IdsAvailable(const QString& userID, const QString& pushToken)
{
    // The identifier is the device's secret: it is sent to the server, never written to a log.
    Q_UNUSED(pushToken)
    qCInfo(lcApp) << "GetIdPushNotification IdsAvailable";
    UpdatePushNotificationProfileUser(userID);
}

void PushNotificationsHandler::UpdatePushNotificationProfileUser(const QString& PushNotificationId)
{
    const AppDataConfig* config = AppDataConfig::Instance();
    Form form;
    form.AddField(QStringLiteral("idUser"), config->UserId());
    form.AddField(QStringLiteral("PushNotificationId"), PushNotificationId);
    AnswerCheck check;
    check.onRefusal = [](const ResponseAPI&) { qCWarning(lcApp) << "Error UpdatePushNotificationProfileUser"; };
    // The lambda takes the check and the identifier by value, so it does not depend on the locals
    // of this call.
    ServerConnect::Instance()->Post(
        QStringLiteral("UpdatePushNotification"), form, this, [check, PushNotificationId](const RequestResult& result) {
            if (!check(result))
                return;
            // Written only after the answer passed the check, so a refused identifier is not
            // stored as the current one.
            EncryptedPreferences::Write(QStringLiteral("CurrentIdPushNotifications"), PushNotificationId);
            qCInfo(lcApp) << "User registered";
        });
}

// Kept for the notification centre, and heard by the guard station's alarm.
void PushNotificationsHandler::HandleNotificationReceived(const PushNotification& notification)
{
    if (NotificationCentre* centre = NotificationCentre::Instance())
        centre->Keep(notification);
    emit received(notification);
}

void PushNotificationsHandler::HandleNotificationOpened(const PushNotification& result)
{
    const QVariantMap& data = result.additionalData;
    // This comes before the test for empty data, so a push that names no screen is still marked
    // read.
    if (NotificationCentre* centre = NotificationCentre::Instance())
        centre->Opened(result);
    if (data.isEmpty())
        return;
    AppDataConfig* config = AppDataConfig::Instance();
    const bool loggedIn = config->CurrentProfileUser.has_value();
    // The comparisons are exact and case-sensitive: "payment" opens "Payments", while an unlisted
    // type opens nothing.
    if (data.contains(QStringLiteral("TypeNotification")) && loggedIn) {
        const QString type = data.value(QStringLiteral("TypeNotification")).toString();
        if (type == QLatin1String("Vigilant"))
            OpenScene(QStringLiteral("Vigilant"));
        else if (type == QLatin1String("sos"))
            OpenScene(QStringLiteral("sos"));
        else if (type == QLatin1String("payment"))
            OpenScene(QStringLiteral("Payments"));
    }
    // Independent of the type above: a push with both keys asks for two scenes, the one named by
    // LoadScene last.
    if (data.contains(QStringLiteral("LoadScene")) && loggedIn) {
        const QString scene = data.value(QStringLiteral("LoadScene")).toString();
        // The section is set before the scene opens, so that it is already in place when the
        // screen loads.
        if (scene == QLatin1String("AccessControl"))
            config->InternalSection = QStringLiteral("ViewCodes");
        OpenScene(scene);
    }
}

} // namespace velmora
