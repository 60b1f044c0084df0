/*
 * Handles what is particular to the SOS screen: choosing the emergency, raising the alert as soon
 * as a place is picked, reporting on an alert and opening its position on a map. SelectEmergency()
 * leaves its choice in currentEmergency and m_namedEmergency, which CreateAlertHandled() reads
 * before starting the countdown.
 */
#include "security/sosController.h"

#include "records/AccessValues.h"
#include "sharing/ExternalAddress.h"
#include "state/Logging.h"
#include "state/Settings.h"

namespace velmora {

namespace {

const QString kTitle = QStringLiteral("S.O.S");
const QString kOther = QStringLiteral("Otra");

const QList<std::pair<const char*, QString>>& emergencyToggles()
{
    static const QList<std::pair<const char*, QString>> toggles { { "tglThief", Emergency::Robbery },
        { "tglDoctor", Emergency::Medical }, { "tglOther", kOther } };
    return toggles;
}

} // namespace

sosController::sosController(QObject* parent)
    : AlertScreenController(AlertScreen::Sos, AlertType::Sos, parent)
{
    ui(QStringLiteral("pnlCustomEmergency")).hide();
}

void sosController::SelectEmergency()
{
    for (const auto& [toggle, emergency] : emergencyToggles()) {
        // The first checked toggle in list order wins; with none checked, the panel and the
        // earlier choice stay as they are.
        if (!ui(QString::fromLatin1(toggle)).checked())
            continue;
        ui(QStringLiteral("pnlCustomEmergency")).setShown(emergency == kOther);
        // Kept apart from currentEmergency because raising the alert overwrites that with the
        // typed words; a second attempt could then no longer recognise the choice by comparing
        // with kOther.
        m_namedEmergency = emergency == kOther;
        currentEmergency = emergency;
        return;
    }
}

void sosController::CreateAlertHandled(const VigilantinPlace& place)
{
    if (currentEmergency.isEmpty()) {
        ShowAlert(kTitle, QStringLiteral("Selecciona la emergencia"), 1);
        return;
    }
    if (m_namedEmergency) {
        const QString typed = ui(QStringLiteral("txtCustomEmergency")).text();
        // Leaving the field empty does not stop the alert; it goes out as OtherUnnamed.
        currentEmergency = typed.isEmpty() ? Emergency::OtherUnnamed : typed;
    }
    // Place and emergency are captured by value, so a new selection during the countdown does not
    // change this alert. SOS alerts carry no description or pictures.
    RaiseAfterCountdown(
        [this, place, emergency = currentEmergency] { CreateVigilantAlert(place, emergency, QString(), {}); });
}

void sosController::SaveReportAlertHandled(const VigilantAlert& alert)
{
    const QString report = ReportText();
    if (report.isEmpty()) {
        ShowAlert(
            QStringLiteral("Reporte de emergencia"), QStringLiteral("Debes escribir el contenido del reporte"), 1);
        return;
    }
    SendReport(alert, report, false);
}

void sosController::ViewLocation(const VigilantAlert& alert)
{
    // Tested before the address is built, so a missing position is logged as ordinary information
    // and not mistaken for a bad host setting.
    if (alertHasNoPosition(alert)) {
        qCInfo(lcApp) << "the alert was raised without a position";
        return;
    }
    const QUrl address = alertMapAddress(Settings::current().mapsHost, alert);
    if (address.isEmpty()) {
        qCWarning(lcApp).noquote() << QStringLiteral("the maps host setting is not a host name: ")
                + Settings::current().mapsHost;
        return;
    }
    ExternalAddress::OpenWebPage(address);
}

void sosController::CardButton(const VigilantAlert& alert, const QString& button)
{
    // Only the location button is handled here; the others must reach the base class or they would
    // do nothing on this screen.
    if (button == QLatin1String("btnLocation"))
        ViewLocation(alert);
    else
        AlertScreenController::CardButton(alert, button);
}

} // namespace velmora
