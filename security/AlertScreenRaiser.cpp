// The raiser's side of an alert screen: the countdown before an alert goes out (the time the
// device also has to find its position), and the raiser's own alert, sent and then attended,
// with the calls to the guard station and to the emergency number.

#include "security/AlertScreenController.h"

#include "location/GPSController.h"
#include "net/Completion.h"
#include "records/AccessValues.h"
#include "security/records/CodeDisplay.h"
#include "security/records/PlacePictures.h"
#include "sharing/ExternalAddress.h"
#include "state/Settings.h"
#include "time/Clock.h"
#include "ui/UtilsCommon.h"

#include <algorithm>

namespace velmora {

namespace {

// Both the countdown and the owner panel show this text, so the raiser reads the same notice
// before and after the alert goes out.
const QString kNoPosition = QStringLiteral("Sin ubicación: la caseta verá el lugar elegido");

// The number is trimmed before it is tested and dialled, so a setting that holds only spaces opens
// nothing.
void callNumber(const QString& number)
{
    if (!number.trimmed().isEmpty())
        ExternalAddress::Open(ExternalAddress::Tel(number.trimmed()));
}

} // namespace

// No separate flag records a fix: the answer comes from the coordinates themselves, so whatever
// writes them also decides it.
bool AlertScreenController::hasPositionFix() const
{
    return !isFallbackPosition(currentPositionX, currentPositionY);
}

void AlertScreenController::RaiseAfterCountdown(std::function<void()> send)
{
    // The callback is moved into the countdown, so it cannot be used here afterwards. When Start
    // returns false, no new position is asked for either.
    if (!m_countdown.Start(std::move(send)))
        return;
    // The reading asked for when the screen opened may have failed: the countdown is a
    // second chance to get a fix.
    GPSController* gps = GPSController::Instance();
    // A reading already under way is left to finish instead of being asked for twice. With no GPS
    // controller the countdown still runs, and the alert can go out without a fix.
    if (!hasPositionFix() && gps && !gps->busy())
        gps->GetCurrentGPSPosition();
}

void AlertScreenController::CancelCountdown()
{
    m_countdown.Cancel();
}

void AlertScreenController::SendNow()
{
    m_countdown.SendNow();
}

// Redraws the countdown from the state of m_countdown alone, so the same call serves a tick, a
// cancel and the end. With 5 seconds left the label reads "La alerta se enviará en 5 s"; once
// stopped, the text is emptied and the panel hidden.
void AlertScreenController::UpdateCountdownView()
{
    const bool running = m_countdown.running();
    ui(QStringLiteral("pnlCountdown")).setShown(running);
    ui(QStringLiteral("lblCountdown"))
        .setText(running ? QStringLiteral("La alerta se enviará en %1 s").arg(m_countdown.secondsLeft()) : QString());
    Widget& noPosition = ui(QStringLiteral("lblNoLocation"));
    noPosition.setText(kNoPosition);
    // The warning needs both conditions: a fix that arrives during the countdown hides it at the
    // next redraw.
    noPosition.setShown(running && !hasPositionFix());
    emit countdownChanged();
}

// Draws the panel for both states, sent and attended, so each field that depends on the state is
// set in either case. The copy kept in m_ownAlert supplies the Id that later refreshes look for.
void AlertScreenController::ShowOwnerAlert(const VigilantAlert& alert, bool attended)
{
    m_ownAlert = alert;
    m_ownAttended = attended;
    ViewState& owner = panel(QStringLiteral("pnlOwner"));
    owner(QStringLiteral("PlaceName")).setText(alert.Place ? alert.Place->Name : QString());
    if (alert.Place)
        showPlacePicture(owner(QStringLiteral("ImagePlace")), *alert.Place);
    // The raiser is always the person looking: once drawn, the picture is not fetched again at
    // every refresh.
    const QString picture = alert.UserNeighbor ? alert.UserNeighbor->ImageProfile : QString();
    if (!picture.isEmpty() && !owner(QStringLiteral("ImageUser")).hasPicture())
        UtilsCommon::Instance()->GetTextureWWW(picture, &owner(QStringLiteral("ImageUser")));
    owner(QStringLiteral("Status")).setText(attended ? QStringLiteral("Atendida") : QStringLiteral("Enviada"));
    owner(QStringLiteral("Status")).setColor(attended ? colorAlertDone : colorAlertActive);
    // For an alert only sent, the report and its date are emptied, so nothing of an attended alert
    // shown earlier stays on the panel.
    owner(QStringLiteral("Report")).setText(attended ? alert.Report : QString());
    owner(QStringLiteral("Report")).setShown(attended);
    owner(QStringLiteral("ReportDate"))
        .setText(attended ? QStringLiteral("Atendida el ") + codeDateText(alert.ReportDate) : QString());
    Widget& noPosition = owner(QStringLiteral("NoLocation"));
    noPosition.setText(kNoPosition);
    noPosition.setShown(alertHasNoPosition(alert));
    owner(QStringLiteral("btnCallGuard")).setText(QStringLiteral("Llamar a la caseta"));
    owner(QStringLiteral("btnCallGuard")).setShown(!Settings::current().guardPhone.trimmed().isEmpty());
    // Trimmed once for both label and visibility: " 911 " gives "Llamar al 911", while a blank
    // setting hides the button.
    const QString emergency = Settings::current().emergencyPhone.trimmed();
    owner(QStringLiteral("btnCallEmergency")).setText(QStringLiteral("Llamar al ") + emergency);
    owner(QStringLiteral("btnCallEmergency")).setShown(!emergency.isEmpty());
    SetPanel(QStringLiteral("OwnerAlert"));
    // An attended alert asks for no further refresh, which ends the polling.
    if (!attended)
        ScheduleOwnerRefresh();
}

// Tells when the raiser's alert needs looking up in the history. It holds only while the owner
// panel is open on an alert not yet attended, so a refresh that arrives on another panel does not
// start a lookup.
bool AlertScreenController::OwnAlertLeftTheList(const QList<VigilantAlert>& alerts) const
{
    if (!m_ownAlert || m_ownAttended || IsGuardStation() || currentSection() != QLatin1String("OwnerAlert"))
        return false;
    const int id = m_ownAlert->Id;
    // An empty list also gives true: with no active alerts left, the raiser's own has left too.
    return std::none_of(alerts.cbegin(), alerts.cend(), [id](const VigilantAlert& a) { return a.Id == id; });
}

// Needs m_ownAlert to be set, which a true answer from OwnAlertLeftTheList guarantees. The Id and
// the list are captured by value because the answer comes later, when the caller's list may be
// gone.
void AlertScreenController::LookUpOwnAlert(const QList<VigilantAlert>& alerts)
{
    const int id = m_ownAlert->Id;
    PostAlertHistory(true, [this, id, alerts](const RequestResult& result) {
        const auto history = AlertList(result);
        if (!history) { // asked again at the next refresh
            ScheduleOwnerRefresh();
            return;
        }
        const auto own
            = std::find_if(history->cbegin(), history->cend(), [id](const VigilantAlert& a) { return a.Id == id; });
        // Leaving the active list is not proof enough: only a history entry with the same Id and
        // status Done counts as attended. Otherwise the active alerts already received are shown.
        if (own != history->cend() && own->Status == AlertStatus::Done)
            ShowOwnerAlert(*own, true);
        else
            ShowAlertsOf(alerts);
    });
}

// Keeps at most one timer pending. Two calls 3 seconds apart lead to one request, 10 seconds after
// the first call.
void AlertScreenController::ScheduleOwnerRefresh()
{
    if (m_ownRefreshScheduled)
        return;
    m_ownRefreshScheduled = true;
    Clock::singleShot(this, kOwnerRefreshMs, [this] {
        // Cleared before the checks, so the refresh can be scheduled again even when this firing
        // asks for nothing.
        m_ownRefreshScheduled = false;
        if (!m_ownAttended && currentSection() == QLatin1String("OwnerAlert"))
            GetActiveAlert(true);
    });
}

// On the neighbour-watch screen another alert may be raised from the owner panel or the active
// list. On the SOS screen it takes an own alert already attended, and the list does not offer it.
bool AlertScreenController::MayRaiseAnother() const
{
    if (IsGuardStation())
        return false;
    const QString section = currentSection();
    if (section == QLatin1String("OwnerAlert"))
        return m_screen == AlertScreen::NeighbourWatch || m_ownAttended;
    return section == QLatin1String("ActiveAlert") && m_screen == AlertScreen::NeighbourWatch;
}

void AlertScreenController::NewAlert()
{
    if (MayRaiseAnother())
        SetPanel(QStringLiteral("CreateAlert"));
}

// The numbers are read from the settings at the press, not when the panel was drawn. Other button
// names do nothing.
void AlertScreenController::OwnerButton(const QString& button)
{
    if (button == QLatin1String("btnCallGuard"))
        callNumber(Settings::current().guardPhone);
    else if (button == QLatin1String("btnCallEmergency"))
        callNumber(Settings::current().emergencyPhone);
}

} // namespace velmora
