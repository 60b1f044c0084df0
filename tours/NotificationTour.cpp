/*
 * Shows two dashboard views to the caller's `visit`: the notification list holding three made-up
 * pushes, then the guard's banner raised by a made-up SOS alert. The settings, the user's roles
 * and the alarm player belong to the whole process, so they are borrowed for the visit and put
 * back at the end. A false from the first visit skips the guard view but still runs the clean-up.
 */
#include "tours/NotificationTour.h"

#include "home/DashboardController.h"
#include "platform/AlarmPlayer.h"
#include "records/AccessValues.h"
#include "security/AlertWatch.h"
#include "state/AppDataConfig.h"
#include "state/NotificationCentre.h"
#include "state/PushNotificationsHandler.h"
#include "state/Settings.h"

#include <QTemporaryDir>

namespace velmora {

namespace {

// The first push has a name because the same value is passed again at the end to report it as
// opened; the other two are only received.
void keepDemoPushes()
{
    PushNotificationsHandler* push = PushNotificationsHandler::Instance();
    const PushNotification paid { QStringLiteral("Pago validado"), QStringLiteral("Tu pago de diciembre fue validado"),
        { { QStringLiteral("TypeNotification"), QStringLiteral("payment") } } };
    push->HandleNotificationReceived(paid);
    push->HandleNotificationReceived(
        { QStringLiteral("Nuevo aviso"), QStringLiteral("Corte de agua el jueves de 9:00 a 13:00 en la sección norte"),
            { { QStringLiteral("LoadScene"), QStringLiteral("News") } } });
    push->HandleNotificationReceived(
        { QStringLiteral("Código utilizado"), QStringLiteral("Tu visita Laura entró por la caseta"),
            { { QStringLiteral("LoadScene"), QStringLiteral("AccessControl") } } });
    NotificationCentre::Instance()->Opened(paid);
}

VigilantAlert demoSos()
{
    VigilantAlert alert;
    alert.Id = 9001;
    alert.Emergency = QStringLiteral("Robo");
    alert.Type = AlertType::Sos;
    alert.Status = AlertStatus::Active;
    VigilantinPlace pool;
    pool.Id = 2;
    pool.Name = QStringLiteral("Alberca");
    alert.Place = pool;
    return alert;
}

} // namespace

bool visitNotificationViews(Navigator& navigator, const std::function<bool(const QString& name)>& visit)
{
    QTemporaryDir folder;
    Settings& settings = Settings::current();
    const QString configDir = settings.configDir;
    settings.configDir = folder.path();
    keepDemoPushes();
    navigator.OpenNow(QStringLiteral("Dashboard"));
    if (auto* dashboard = qobject_cast<DashboardController*>(navigator.controller()))
        dashboard->ShowNotifications();
    bool going = visit(QStringLiteral("Dashboard-Notifications"));

    auto& property = AppDataConfig::Instance()->CurrentProperty;
    // A copy, taken before the guard role replaces the list that `property` refers to.
    const QStringList roles = property ? property->RolesUser : QStringList();
    if (going && property) {
        static SilentAlarm alarm; // the banner shows; nothing sounds
        AlarmPlayer::install(&alarm);
        property->RolesUser = { Role::Guard };
        navigator.OpenNow(QStringLiteral("Dashboard"));
        AlertWatch* watch = AlertWatch::Instance();
        watch->Observe(AlertType::Sos, { demoSos() }, false);
        going = visit(QStringLiteral("Dashboard-GuardAlertBanner"));
        // The watch stops while the silent player is still installed, so whatever stopping does to
        // the alarm reaches that player.
        watch->Stop();
        property->RolesUser = roles;
        AlarmPlayer::install(nullptr);
    }
    // Forgotten while `configDir` still names the temporary folder.
    NotificationCentre::Instance()->Forget();
    settings.configDir = configDir;
    navigator.OpenNow(QStringLiteral("Dashboard"));
    return going;
}

} // namespace velmora
