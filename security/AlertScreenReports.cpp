// Attending alerts: the guard's report, the neighbours' acknowledgement, and the history.

#include "security/AlertScreenController.h"

#include "net/Completion.h"
#include "net/Form.h"
#include "records/AccessValues.h"
#include "state/AppDataConfig.h"

#include <QImage>

namespace velmora {

namespace {

const QString kRefusalTitle = QStringLiteral("Vecino vigilante");
const QString kReportTitle = QStringLiteral("Reporte de emergencia");
const QString kEmptyReport = QStringLiteral("Debes escribir el contenido del reporte");

} // namespace

// Keeps its own copy of the alert, so the report panel's buttons still have it after the list it
// came from is filled again. Active alerts and, for the guard, history items both arrive here.
void AlertScreenController::SetReportAlert(const VigilantAlert& alert)
{
    m_reportedAlert = alert;
    // The panel is filled again for every alert: nothing of the one before may stay on it.
    ViewState& card = reportCard();
    for (const char* picture : { "ImagePlace", "ImageUser" })
        card(QString::fromLatin1(picture)).setPicture(QImage());
    card(QStringLiteral("gridImages")).setIndex(-1);
    fillAlertCard(card, alert, viewer(), true);
    // The text field is shared by successive reports; left filled, words typed for one alert could
    // be sent with the next.
    ui(QStringLiteral("txtReport")).setText(QString());
    SetPanel(QStringLiteral("ActiveAlertReport"));
}

// Takes the text from the report panel, not from the alert. An empty one is refused before any
// request, and the panel stays open for the guard to write.
void AlertScreenController::SaveReportVigilantAlertHandled(const VigilantAlert& alert)
{
    const QString report = ReportText();
    if (report.isEmpty()) {
        ShowAlert(kReportTitle, kEmptyReport, 1);
        return;
    }
    SendReport(alert, report, false);
}

// Sends the fixed acknowledgement instead of typed text. It is virtual, so a screen can put its
// own handling behind the same card button.
void AlertScreenController::SaveReportAlertHandled(const VigilantAlert& alert)
{
    SendReport(alert, AlertReport::Acknowledged, false);
}

// Sends the same acknowledgement as from the active list, but the answer reloads the history.
void AlertScreenController::SaveReportHistory(const VigilantAlert& alert)
{
    SendReport(alert, AlertReport::Acknowledged, true);
}

// The mode is not part of the form: it travels in the callback and only selects what
// ShowReportAnswer loads afterwards.
void AlertScreenController::SendReport(const VigilantAlert& alert, const QString& report, bool historyMode)
{
    ShowLoader(QString());
    Form form;
    addUserAndProperty(form);
    form.AddField(QStringLiteral("IdVigilantAlert"), alert.Id);
    form.AddField(QStringLiteral("Report"), report);
    ServerConnect::Instance()->Post(QStringLiteral("SaveReportVigilantAlert"), form, this,
        [this, historyMode](const RequestResult& result) { ShowReportAnswer(result, historyMode); });
}

void AlertScreenController::ShowReportAnswer(const RequestResult& result, bool historyMode)
{
    // A refused report stops here, so no list is reloaded and no confirmation appears.
    if (!AnswerCheck::Refusal(this, kRefusalTitle)(result))
        return;
    if (historyMode) {
        ShowAlert(kRefusalTitle, QStringLiteral("Se ha registrado tu estatus en la alerta"), 0);
        GetAlertHistory();
        return;
    }
    // The row is not edited locally; the active alerts are asked for again, so the screen shows
    // the state the server holds.
    GetActiveAlert();
}

// The same button means different things by viewer and screen. "btnReport" opens the report panel
// for the guard, and for anybody on the SOS screen; a neighbour on the neighbour-watch screen
// acknowledges at once.
void AlertScreenController::CardButton(const VigilantAlert& alert, const QString& button)
{
    const bool guard = IsGuardStation();
    if (button == QLatin1String("btnReport")) {
        if (guard || m_screen == AlertScreen::Sos)
            SetReportAlert(alert);
        else
            SaveReportAlertHandled(alert);
    } else if (button == QLatin1String("btnSaveReport")) {
        // Typed text is sent only by the guard on the neighbour-watch screen. The other cases go
        // through the virtual SaveReportAlertHandled, where an override takes effect.
        if (guard && m_screen == AlertScreen::NeighbourWatch)
            SaveReportVigilantAlertHandled(alert);
        else
            SaveReportAlertHandled(alert);
    }
}

void AlertScreenController::AlertButton(int row, const QString& button)
{
    // A row without a record is ignored.
    if (const VigilantAlert* alert = m_activeAlerts.record<VigilantAlert>(row))
        CardButton(*alert, button);
}

void AlertScreenController::ReportButton(const QString& button)
{
    // Before SetReportAlert has run there is no alert to act on, so the press is dropped.
    if (m_reportedAlert)
        CardButton(*m_reportedAlert, button);
}

// The offer is checked again at the press, with the same viewer data the items were filled with.
// The guard then goes on to write a report, while a neighbour's press sends the acknowledgement
// directly.
void AlertScreenController::HistoryButton(int row)
{
    const VigilantAlert* alert = m_history.record<VigilantAlert>(row);
    if (!alert || !historyOffersAction(*alert, viewer()))
        return;
    if (IsGuardStation())
        SetReportAlert(*alert);
    else
        SaveReportHistory(*alert);
}

// The panel opens without waiting for the answer; rows loaded earlier stay visible until
// ApplyHistory replaces them.
void AlertScreenController::ViewHistoryAlert()
{
    GetAlertHistory();
    SetPanel(QStringLiteral("HistoryAlert"));
}

void AlertScreenController::GetAlertHistory()
{
    PostAlertHistory(false, [this](const RequestResult& result) { ShowHistory(result); });
}

// Serves both the visible history and the silent lookup of the raiser's own alert. `done` receives
// the raw result, so each caller must check it, as both do through AlertList.
void AlertScreenController::PostAlertHistory(bool quietly, std::function<void(const RequestResult&)> done)
{
    if (!quietly)
        ShowLoader(QString());
    Form form;
    addUserAndAssociation(form);
    // Limits the history to this screen's kind of alert, so the two screens do not mix their
    // entries.
    form.AddField(QStringLiteral("Type"), m_screen == AlertScreen::Sos ? AlertType::Sos : AlertType::NeighbourWatch);
    ServerConnect::Instance()->Post(QStringLiteral("GetAlertHistory"), form, this, std::move(done));
}

void AlertScreenController::ShowHistory(const RequestResult& result)
{
    // When AlertList yields nothing, the rows already shown are left alone.
    if (const auto alerts = AlertList(result))
        ApplyHistory(*alerts);
}

void AlertScreenController::ApplyHistory(const QList<VigilantAlert>& alerts)
{
    if (alerts.isEmpty())
        return;
    m_history.clear();
    // The viewer and both colours are copied into the fill function, so it does not depend on this
    // controller or on locals of this call.
    const AlertViewer who = viewer();
    const QColor active = colorAlertActive;
    const QColor done = colorAlertDone;
    for (const VigilantAlert& alert : alerts) {
        m_history.append<VigilantAlert>(alert, [who, active, done](ViewState& item, const VigilantAlert& a) {
            fillHistoryItem(item, a, who, active, done);
        });
    }
}

} // namespace velmora
