/*
 * Walks a fixed table of views of the Vigilant and sos screens, fills them with made-up alerts,
 * places and pictures, and hands each view's name to a callback. A table row pairs a screen with a
 * role choice and a function that puts the open controller into the wanted state; these functions
 * share the builders for places, alerts and history. The walk changes two things the whole
 * application shares, the roles of the current property and the installed alarm player, so it puts
 * the roles back and removes its player at the end, also when the callback stops it early.
 */
#include "tours/AlertTour.h"

#include "location/GPSController.h"
#include "platform/AlarmPlayer.h"
#include "records/AccessValues.h"
#include "security/VigilantController.h"
#include "security/sosController.h"
#include "state/AppDataConfig.h"

#include <QLinearGradient>
#include <QPainter>

namespace velmora {

namespace {

QImage demoPhoto(QColor top, QColor bottom)
{
    QImage photo(160, 120, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient gradient(0, 0, 0, 120);
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.fillRect(photo.rect(), gradient);
    painter.setBrush(QColor(0x37, 0x47, 0x4f));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(30, 70, 100, 30), 8, 8);
    return photo;
}

// Ids start at 1 while list positions start at 0: Casa club is Id 1 at index 0, Parque central Id
// 5 at index 4, Viviendas Id 7 at index 6. demoAlert picks by position, so a place inserted in the
// middle moves existing demo alerts elsewhere.
QList<VigilantinPlace> demoPlaces()
{
    const std::pair<const char*, QString> places[] = { { "Casa club", PlacePictureKey::Club },
        { "Alberca", PlacePictureKey::Pool }, { "Gimnasio", PlacePictureKey::Gym },
        { "Cancha de tenis", PlacePictureKey::Tennis }, { "Parque central", PlacePictureKey::Park },
        { "Campo de golf", PlacePictureKey::Golf }, { "Viviendas", PlacePictureKey::House } };
    QList<VigilantinPlace> list;
    int id = 0;
    for (const auto& [name, key] : places)
        list.append({ ++id, QString::fromUtf8(name), PlaceType::Default, key });
    return list;
}

// The id also sets the age, 25 minutes per step: id 1 was raised 25 minutes ago, id 3 75 minutes
// ago. A raiser of 1 gives María and her address, any other value Mateo and his. placeIndex must
// be 0 to 6, since QList::at requires a position inside the list.
VigilantAlert demoAlert(
    int id, const QString& type, const QString& emergency, const char* description, int raiser, int placeIndex)
{
    VigilantAlert alert;
    alert.Id = id;
    alert.Type = type;
    alert.Emergency = emergency;
    alert.Description = QString::fromUtf8(description);
    alert.RegisterDate = QDateTime::currentDateTime().addSecs(-60 * 25 * id);
    alert.Place = demoPlaces().at(placeIndex);
    alert.Status = AlertStatus::Active;
    ProfileUserNeighbor user;
    user.Id = raiser;
    user.Name = raiser == 1 ? QStringLiteral("María") : QStringLiteral("Mateo");
    user.LastName = raiser == 1 ? QStringLiteral("López Ibarra") : QStringLiteral("Ortega Salinas");
    alert.UserNeighbor = user;
    NeighborProperty home;
    home.Street = raiser == 1 ? QStringLiteral("Av. de las Palmas") : QStringLiteral("Calle Jacaranda");
    home.NumExt = raiser == 1 ? 101 : 12;
    alert.Property = home;
    alert.Latitude = QStringLiteral("-103.4452");
    alert.Longuitude = QStringLiteral("20.6741");
    return alert;
}

// The active alert must stay first, since guardActive, guardReport and guardWithoutPosition take
// it with first(). The second one is finished: raised 50 minutes ago and reported 20 minutes
// later, so 30 minutes ago. SOS alerts get an empty description.
QList<VigilantAlert> demoHistory(const QString& type)
{
    const bool sos = type == AlertType::Sos;
    VigilantAlert active = demoAlert(1, type, sos ? Emergency::Robbery : Emergency::SuspiciousActivity,
        sos ? "" : "Dos personas revisan los autos frente al parque", 2, 4);
    VigilantAlert done = demoAlert(
        2, type, sos ? Emergency::Medical : Emergency::Fire, sos ? "" : "Sale humo del asador de la terraza", 1, 0);
    done.Status = AlertStatus::Done;
    done.ReportDate = done.RegisterDate.addSecs(20 * 60);
    done.Report = QStringLiteral("Se atendió de inmediato; no hubo daños");
    done.View = true;
    return { active, done };
}

void setRoles(const QStringList& roles)
{
    if (auto& property = AppDataConfig::Instance()->CurrentProperty)
        property->RolesUser = roles;
}

struct View {
    const char* name;
    const char* screen;
    bool guard;
    void (*show)(AlertScreenController&);
};

void vigilantForm(AlertScreenController& screen)
{
    screen.ApplyPlaces(demoPlaces());
    screen.ui(QStringLiteral("tglFire")).setChecked(true);
    screen.SelectEmergency();
    screen.SetPanel(QStringLiteral("CreateAlert"));
}

void vigilantMoreInformation(AlertScreenController& screen)
{
    vigilantForm(screen);
    // The downcast is unchecked and relies on the kViews table: the one row that uses this
    // function opens Vigilant. It must not be paired with the sos screen.
    auto& watch = static_cast<VigilantController&>(screen);
    watch.CreateAlertHandled(demoPlaces().at(0));
    watch.ui(QStringLiteral("txtInformation")).setText(QStringLiteral("Sale humo del asador de la terraza"));
    watch.AddImage(demoPhoto(QColor(0xff, 0xb7, 0x4d), QColor(0x8d, 0x6e, 0x63)));
    watch.AddImage(demoPhoto(QColor(0x90, 0xa4, 0xae), QColor(0x54, 0x6e, 0x7a)));
}

void guardActive(AlertScreenController& screen)
{
    const bool sos = screen.screen() == AlertScreen::Sos;
    VigilantAlert alert = demoHistory(sos ? AlertType::Sos : AlertType::NeighbourWatch).first();
    screen.ApplyActiveAlerts({ alert });
    // The neighbour-watch alert gets its picture straight in its row, which can exist only after
    // ApplyActiveAlerts has filled the list; the count check keeps item(0) from being asked for
    // when there is no row.
    if (!sos && screen.activeAlerts().count() > 0) {
        screen.activeAlerts()
            .item(0)(QStringLiteral("Picture0"))
            .setPicture(demoPhoto(QColor(0x4f, 0xc3, 0xf7), QColor(0x26, 0x32, 0x38)));
        screen.activeAlerts().item(0)(QStringLiteral("gridImages")).setIndex(1);
    }
}

void guardReport(AlertScreenController& screen)
{
    guardActive(screen);
    screen.SetReportAlert(demoHistory(AlertType::NeighbourWatch).first());
    screen.ui(QStringLiteral("txtReport")).setText(QStringLiteral("Se revisó la zona; eran visitas de Casa Nogal"));
}

void sosForm(AlertScreenController& screen)
{
    screen.ApplyPlaces(demoPlaces());
    screen.ui(QStringLiteral("tglOther")).setChecked(true);
    screen.SelectEmergency();
    screen.ui(QStringLiteral("txtCustomEmergency")).setText(QStringLiteral("Inundación"));
    screen.SetPanel(QStringLiteral("CreateAlert"));
}

void sosOwner(AlertScreenController& screen)
{
    screen.ApplyActiveAlerts({ demoAlert(3, AlertType::Sos, Emergency::Medical, "", 1, 1) });
}

void sosCountdown(AlertScreenController& screen)
{
    sosForm(screen);
    screen.PlaceButton(1); // the tour moves on long before the countdown runs out
}

void sosOwnerAttended(AlertScreenController& screen)
{
    VigilantAlert alert = demoAlert(3, AlertType::Sos, Emergency::Medical, "", 1, 1);
    alert.Status = AlertStatus::Done;
    // Raised 75 minutes ago (id 3) and answered 6 minutes later, so 69 minutes ago.
    alert.ReportDate = alert.RegisterDate.addSecs(6 * 60);
    alert.Report = QStringLiteral("La ambulancia llegó a la alberca; el residente ya está atendido");
    screen.ShowOwnerAlert(alert, true);
}

void sosOwnerWithoutPosition(AlertScreenController& screen)
{
    VigilantAlert alert = demoAlert(3, AlertType::Sos, Emergency::Robbery, "", 1, 1);
    alert.Latitude = coordinateText(GPSController::DefaultLongitude);
    alert.Longuitude = coordinateText(GPSController::DefaultLatitude);
    screen.ApplyActiveAlerts({ alert });
}

void guardWithoutPosition(AlertScreenController& screen)
{
    VigilantAlert alert = demoHistory(AlertType::Sos).first();
    alert.Latitude = coordinateText(GPSController::DefaultLongitude);
    alert.Longuitude = coordinateText(GPSController::DefaultLatitude);
    screen.ApplyActiveAlerts({ alert });
}

void history(AlertScreenController& screen)
{
    screen.ApplyHistory(demoHistory(screen.screen() == AlertScreen::Sos ? AlertType::Sos : AlertType::NeighbourWatch));
    screen.SetPanel(QStringLiteral("HistoryAlert"));
}

const View kViews[] = {
    { "Vigilant-Form", "Vigilant", false, vigilantForm },
    { "Vigilant-MoreInformation", "Vigilant", false, vigilantMoreInformation },
    { "Vigilant-ActiveAlert", "Vigilant", false, guardActive },
    { "Vigilant-GuardActiveAlert", "Vigilant", true, guardActive },
    { "Vigilant-GuardReport", "Vigilant", true, guardReport },
    { "Vigilant-History", "Vigilant", false, history },
    { "sos-Form", "sos", false, sosForm },
    { "sos-Countdown", "sos", false, sosCountdown },
    { "sos-OwnerAlert", "sos", false, sosOwner },
    { "sos-OwnerAttended", "sos", false, sosOwnerAttended },
    { "sos-OwnerWithoutPosition", "sos", false, sosOwnerWithoutPosition },
    { "sos-GuardWithoutPosition", "sos", true, guardWithoutPosition },
    { "sos-GuardActiveAlert", "sos", true, guardActive },
    { "sos-GuardHistory", "sos", true, history },
};

} // namespace

bool visitAlertScreens(Navigator& navigator, const std::function<bool(const QString& name)>& visit)
{
    // Static, so that the installed pointer stays valid for as long as the player is in place.
    static SilentAlarm alarm; // the tour shows the alarm; it does not sound it
    AlarmPlayer::install(&alarm);
    const auto& property = AppDataConfig::Instance()->CurrentProperty;
    // A copy, since property refers to the live object whose roles setRoles overwrites.
    const QStringList roles = property ? QStringList(property->RolesUser) : QStringList();
    bool going = true;
    for (const View& view : kViews) {
        // The roles are set before OpenNow so that the screen opens under them. Rows without the
        // guard flag get the roles found at the start, which also undoes a guard row before them.
        setRoles(view.guard ? QStringList { Role::Guard } : roles);
        navigator.OpenNow(QString::fromLatin1(view.screen));
        // With another kind of controller, or none, the view is not filled, but visit still runs.
        if (auto* screen = qobject_cast<AlertScreenController*>(navigator.controller()))
            view.show(*screen);
        going = visit(QString::fromLatin1(view.name));
        // Leaves only the loop, so the restoring steps below still run.
        if (!going)
            break;
    }
    setRoles(roles);
    navigator.OpenNow(QStringLiteral("Dashboard"));
    AlarmPlayer::install(nullptr);
    return going;
}

} // namespace velmora
