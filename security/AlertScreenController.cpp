// The opening of an alert screen: its sections and back actions, the places, the active alerts
// and the alarm, the device position, and the raising of an alert.

#include "security/AlertScreenController.h"

#include "location/GPSController.h"
#include "net/Completion.h"
#include "net/Form.h"
#include "platform/AlarmPlayer.h"
#include "records/AccessValues.h"
#include "security/AlertWatch.h"
#include "security/records/PlacePictures.h"
#include "state/AppDataConfig.h"
#include "state/DashboardNotification.h"
#include "time/Clock.h"

#include <algorithm>

namespace velmora {

namespace {

// Refusals of every alert endpoint carry this title, on both screens.
const QString kRefusalTitle = QStringLiteral("Vecino vigilante");

} // namespace

// The position starts as the location service's fallback pair, so an alert raised before any
// reading is sent with that pair and later recognised by alertHasNoPosition().
AlertScreenController::AlertScreenController(AlertScreen screen, QString typeAlert, QObject* parent)
    : ScreenController(parent)
    , currentTypeAlert(std::move(typeAlert))
    , currentPositionX(GPSController::DefaultLongitude)
    , currentPositionY(GPSController::DefaultLatitude)
    , m_screen(screen)
    , m_places(this)
    , m_activeAlerts(this)
    , m_history(this)
    , m_countdown(this)
{
    declareSections(sectionTable(), [this] { ui(QStringLiteral("btnNewAlert")).setShown(MayRaiseAnother()); });
    ui(QStringLiteral("pnlAlarm")).hide();
    ui(QStringLiteral("tglSound")).setChecked(false);
    ui(QStringLiteral("btnNewAlert")).hide();
    connect(&m_countdown, &AlertCountdown::changed, this, &AlertScreenController::UpdateCountdownView);
    // Called once by hand, because changed() is emitted only when a countdown starts, ticks or
    // ends.
    UpdateCountdownView();
}

// The alarm player does not belong to this screen, so a sound started here would go on after the
// screen is gone.
AlertScreenController::~AlertScreenController()
{
    StopAlarm();
}

// Asked anew at each call, so it follows the current property. Without a property the viewer is
// not a guard.
bool AlertScreenController::IsGuardStation() const
{
    const auto& property = AppDataConfig::Instance()->CurrentProperty;
    return property && property->HasRole(Role::Guard);
}

// Opens a panel before any answer is in; the active alerts may then replace it. On a guard station
// the form's onEnter moves straight on to the standby.
void AlertScreenController::Start()
{
    SetPanel(QStringLiteral("CreateAlert"));
    GetActiveAlert();
    GetPlaceVigilant();
    if (DashboardNotification* counters = DashboardNotification::Instance())
        counters->MarkSeen(m_screen == AlertScreen::Sos ? SeenArea::Sos : SeenArea::Vigilant);
    if (GPSController* gps = GPSController::Instance()) {
        // Connected before the position is requested, so a reading delivered at once is not
        // missed. The unique connection keeps a second Start() from handling each reading twice.
        connect(gps, &GPSController::onUserGPSHandle, this, &AlertScreenController::SetPosition, Qt::UniqueConnection);
        gps->GetCurrentGPSPosition();
    }
}

// A fixed target goes in `back`; `backTo` is a function, for targets that depend on the guard role
// or on inAlert at the time of leaving. On the neighbour watch a neighbour leaves OwnerAlert for
// "sos" during an alert, and otherwise for the form.
QList<Section> AlertScreenController::sectionTable()
{
    const bool sos = m_screen == AlertScreen::Sos;
    // The neighbour watch opens from the SOS screen; a guard station opens it from the dashboard.
    const QString parent = sos ? QStringLiteral("Dashboard") : QStringLiteral("sos");
    const auto up = [this, parent] { return IsGuardStation() ? QStringLiteral("Dashboard") : parent; };
    // During an alert the panels over the form lead out of the screen.
    const auto outDuringAlert = [this](std::function<QString()> out) {
        // `out` is captured by value: the function returned is called long after this one has
        // ended, when a reference would dangle.
        return [this, out] { return inAlert ? out() : QStringLiteral("CreateAlert"); };
    };
    QList<Section> sections {
        // A guard station has no form: its top is the standby.
        { .name = "CreateAlert",
            .panels = { "pnlCreateAlert" },
            .back = parent,
            .onEnter =
                [this] {
                    if (IsGuardStation())
                        SetPanel(QStringLiteral("StandbyActiveAlert"));
                } },
        { .name = "StandbyActiveAlert", .panels = { "pnlStandby" }, .backTo = up },
        { .name = "OwnerAlert", .panels = { "pnlOwner" }, .backTo = outDuringAlert([parent] { return parent; }) },
        { .name = "ActiveAlert", .panels = { "pnlActiveAlert" }, .backTo = outDuringAlert(up) },
        { .name = "HistoryAlert", .panels = { "pnlHistory" }, .backTo = outDuringAlert(up) },
        { .name = "ActiveAlertReport", .panels = { "pnlReport" }, .back = "ActiveAlert" },
    };
    if (!sos)
        sections.append(
            { .name = "MoreInformation", .panels = { "pnlCreateAlert", "pnlMoreInformation" }, .back = "CreateAlert" });
    return sections;
}

// Going back during a countdown only takes the alert back; the screen stays where it is, and a
// second call leaves it.
void AlertScreenController::Return()
{
    if (m_countdown.running()) {
        CancelCountdown();
        return;
    }
    ScreenController::Return();
}

// x is the longitude and y the latitude. A reading with a zero in either is ignored and the
// previous pair stays.
void AlertScreenController::SetPosition(double x, double y)
{
    if (x == 0 || y == 0)
        return;
    currentPositionX = x;
    currentPositionY = y;
    emit positionChanged();
    UpdateCountdownView();
}

void AlertScreenController::PlaceButton(int row)
{
    if (const VigilantinPlace* place = m_places.record<VigilantinPlace>(row))
        CreateAlertHandled(*place);
}

// An answer without "listAlert" is an empty list, while nullopt stands for a refusal or a list
// that cannot be decoded. The difference matters: an empty list silences the guard's alarm and
// changes the panel, nullopt leaves both alone.
std::optional<QList<VigilantAlert>> AlertScreenController::AlertList(const RequestResult& result)
{
    const auto envelope = AnswerCheck::Refusal(this, kRefusalTitle)(result);
    if (!envelope)
        return std::nullopt;
    if (!envelope->Entry(QStringLiteral("listAlert")))
        return QList<VigilantAlert>();
    const auto list = envelope->Decode<JsonList<VigilantAlert>>(QStringLiteral("listAlert"));
    if (!list)
        return std::nullopt;
    return QList<VigilantAlert>(*list);
}

// The guard's periodic refresh passes true, so the loader does not cover the screen at every
// round.
void AlertScreenController::GetActiveAlert(bool quietly)
{
    if (!quietly)
        ShowLoader(QString());
    Form form;
    addUserAndAssociation(form);
    form.AddField(QStringLiteral("Type"), currentTypeAlert);
    ServerConnect::Instance()->Post(QStringLiteral("GetActiveAlert"), form, this,
        [this](const RequestResult& result) { ShowActiveAlerts(result); });
}

void AlertScreenController::ShowActiveAlerts(const RequestResult& result)
{
    if (const auto alerts = AlertList(result))
        ApplyActiveAlerts(*alerts);
}

// The alarm and the next refresh come first, because the branch for the person's own ended alert
// returns early and would skip them. That branch hands the list on to LookUpOwnAlert() instead of
// showing it here.
void AlertScreenController::ApplyActiveAlerts(const QList<VigilantAlert>& alerts)
{
    const bool guard = IsGuardStation();
    UpdateAlarm(alerts);
    if (guard)
        ScheduleGuardRefresh();
    if (OwnAlertLeftTheList(alerts)) {
        LookUpOwnAlert(alerts);
        return;
    }
    ShowAlertsOf(alerts);
}

void AlertScreenController::ShowAlertsOf(const QList<VigilantAlert>& alerts)
{
    const bool guard = IsGuardStation();
    if (alerts.isEmpty()) {
        SetPanel(guard ? QStringLiteral("StandbyActiveAlert") : QStringLiteral("CreateAlert"));
        return;
    }
    inAlert = true;
    const int me = AppDataConfig::Instance()->UserId();
    // An alert may come without its raiser, so the pointer is tested before the id is compared.
    const auto own = std::find_if(alerts.cbegin(), alerts.cend(),
        [me](const VigilantAlert& alert) { return alert.UserNeighbor && alert.UserNeighbor->Id == me; });
    // A guard station never gets the owner's panel, even for an alert raised under its own user;
    // it goes on to the cards.
    if (own != alerts.cend() && !guard) {
        ShowOwnerAlert(*own, false);
        return;
    }
    FillActiveAlerts(alerts);
    // The cards are filled in either case, but on the SOS screen a neighbour stays on the form, so
    // the alerts of others do not keep them from raising their own.
    SetPanel(
        currentTypeAlert != AlertType::Sos || guard ? QStringLiteral("ActiveAlert") : QStringLiteral("CreateAlert"));
}

void AlertScreenController::FillActiveAlerts(const QList<VigilantAlert>& alerts)
{
    m_activeAlerts.clear();
    const AlertViewer who = viewer();
    for (const VigilantAlert& alert : alerts) {
        // The viewer is captured by value, so the filler does not depend on this function's
        // locals.
        m_activeAlerts.append<VigilantAlert>(
            alert, [who](ViewState& card, const VigilantAlert& a) { fillAlertCard(card, a, who, false); });
    }
}

void AlertScreenController::GetPlaceVigilant()
{
    ShowLoader(QString());
    Form form;
    addUserAndAssociation(form);
    ServerConnect::Instance()->Post(
        QStringLiteral("GetPlaceVigilant"), form, this, [this](const RequestResult& result) { ShowPlaces(result); });
}

void AlertScreenController::ShowPlaces(const RequestResult& result)
{
    const auto envelope = AnswerCheck::Refusal(this, kRefusalTitle)(result);
    if (!envelope || !envelope->Entry(QStringLiteral("listPlaces")))
        return;
    if (const auto places = envelope->Decode<JsonList<VigilantinPlace>>(QStringLiteral("listPlaces")))
        ApplyPlaces(*places);
}

// An empty list keeps the places already shown, so the person can still raise an alert from them.
void AlertScreenController::ApplyPlaces(const QList<VigilantinPlace>& places)
{
    if (places.isEmpty())
        return;
    m_places.clear();
    for (const VigilantinPlace& place : places) {
        m_places.append<VigilantinPlace>(place, [](ViewState& item, const VigilantinPlace& p) {
            item(QStringLiteral("Name")).setText(p.Name);
            // The designed picture goes in first, so the item has one whatever showPlacePicture()
            // can find for the place.
            item(QStringLiteral("Image")).setPicture(QImage(kDesignedPlacePicture));
            showPlacePicture(item(QStringLiteral("Image")), p);
        });
    }
}

// Sends the last known position without waiting for a reading, so the alert is not held up by the
// device. All pictures share the field name "sos".
void AlertScreenController::CreateVigilantAlert(
    const VigilantinPlace& place, const QString& emergency, const QString& description, const QList<QImage>& pictures)
{
    ShowLoader(QString());
    Form form;
    addUserAndProperty(form);
    form.AddField(QStringLiteral("Type"), currentTypeAlert);
    form.AddField(QStringLiteral("Emergency"), emergency);
    form.AddField(QStringLiteral("IdPlace"), place.Id);
    form.AddField(QStringLiteral("Description"), description);
    // The server reads the longitude from "Lat" and the latitude from "Lon".
    form.AddField(QStringLiteral("Lat"), coordinateText(currentPositionX));
    form.AddField(QStringLiteral("Lon"), coordinateText(currentPositionY));
    for (const QImage& picture : pictures)
        form.AddPicture(QStringLiteral("sos"), picture, QStringLiteral("sos.png"));
    ServerConnect::Instance()->Post(
        QStringLiteral("CreateVigilantAlert"), form, this, [this](const RequestResult& result) {
            if (AnswerCheck::Refusal(this, kRefusalTitle)(result))
                OnAlertCreated();
        });
}

// Asks the server instead of adding the alert locally: the answer goes through ShowAlertsOf(),
// which finds the person's own alert by the raiser's id and opens the owner's panel.
void AlertScreenController::OnAlertCreated()
{
    GetActiveAlert();
}

// Every applied answer calls this on a guard station, also those that did not come from the timer.
// The flag allows one pending timer at a time; without it each extra request would start another
// chain of refreshes.
void AlertScreenController::ScheduleGuardRefresh()
{
    if (m_refreshScheduled)
        return;
    m_refreshScheduled = true;
    Clock::singleShot(this, kGuardRefreshMs, [this] {
        m_refreshScheduled = false;
        // Only where the answer cannot take the guard away from a report or the history.
        const QString section = currentSection();
        if (section == QLatin1String("StandbyActiveAlert") || section == QLatin1String("ActiveAlert"))
            GetActiveAlert(true);
        else
            ScheduleGuardRefresh();
    });
}

// Decides whether the guard's alarm should sound for this list; on other stations it does nothing.
void AlertScreenController::UpdateAlarm(const QList<VigilantAlert>& alerts)
{
    if (!IsGuardStation())
        return;
    AlertWatch* watch = AlertWatch::Instance();
    if (watch)
        watch->Observe(currentTypeAlert, alerts, true);
    ui(QStringLiteral("pnlAlarm")).setShown(!alerts.isEmpty());
    bool fresh = false;
    for (const VigilantAlert& alert : alerts) {
        // An alert the guard muted elsewhere (its banner) stays quiet here too.
        const bool muted = watch && watch->IsMuted(alert.Id);
        // insert() stands first so that it runs for every alert. With `fresh` in front, the ||
        // would skip it after the first new alert, and the rest would count as new at the next
        // refresh. With 7 and 8 already recorded, a list of 7, 8 and 9 is fresh only through 9.
        fresh = (m_soundedAlerts.insert(alert.Id).second && !muted) || fresh;
    }
    if (alerts.isEmpty())
        ui(QStringLiteral("tglSound")).setChecked(false);
    else if (fresh)
        ui(QStringLiteral("tglSound")).setChecked(true); // a new alert sounds even after the guard muted an older one
    else
        return;
    SoundAlert();
}

// Makes the player follow the toggle. Switching off also mutes this kind of alert in AlertWatch,
// so the sound does not carry on from there. Without a player nothing changes, not even the mute.
void AlertScreenController::SoundAlert()
{
    AlarmPlayer* player = AlarmPlayer::current();
    if (!player)
        return;
    if (ui(QStringLiteral("tglSound")).checked()) {
        player->start();
        m_alarmStarted = true;
    } else {
        player->stop();
        m_alarmStarted = false;
        if (AlertWatch* watch = AlertWatch::Instance())
            watch->MuteKind(currentTypeAlert);
    }
    emit alarmChanged();
}

// Tells whether this screen started the sound, not whether the player is sounding for someone
// else.
bool AlertScreenController::alarmPlaying() const
{
    return m_alarmStarted;
}

// Stops only a sound this screen started. Unlike switching the toggle off, it mutes nothing.
// Clearing the flag makes a further call, such as the destructor's, do nothing.
void AlertScreenController::StopAlarm()
{
    if (!m_alarmStarted)
        return;
    if (AlarmPlayer* player = AlarmPlayer::current())
        player->stop();
    m_alarmStarted = false;
    // Alerts still active and not muted go on sounding on the next screen.
    if (AlertWatch* watch = AlertWatch::Instance())
        watch->Resound();
}

} // namespace velmora
