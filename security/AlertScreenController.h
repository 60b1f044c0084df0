#pragma once

#include "security/AlertCards.h"
#include "security/AlertCountdown.h"
#include "security/records/AlertRecords.h"
#include "ui/ListModel.h"
#include "ui/ScreenController.h"

#include "ui/Tone.h"
#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <set>

namespace velmora {

struct RequestResult;

// What the neighbour-watch screen and the SOS screen share: the places to raise an alert at,
// the active alerts (the raiser's own alert, the list of alerts, the guard's waiting panel),
// the report that attends an alert, the history, the device position, the countdown before an
// alert goes out, the raiser's own alert until the guard station attends it, and the alarm that
// sounds at the guard station while an alert is active. Each screen adds its emergencies and
// its way of raising an alert.
class AlertScreenController : public ScreenController {
    Q_OBJECT
    Q_PROPERTY(QObject* places READ placesObject CONSTANT)
    Q_PROPERTY(QObject* activeAlerts READ activeAlertsObject CONSTANT)
    Q_PROPERTY(QObject* history READ historyObject CONSTANT)
    Q_PROPERTY(QObject* reportCard READ reportCardObject CONSTANT)
    Q_PROPERTY(bool guard READ IsGuardStation CONSTANT)
    Q_PROPERTY(bool alarmPlaying READ alarmPlaying NOTIFY alarmChanged)
    Q_PROPERTY(int countdown READ countdownSeconds NOTIFY countdownChanged)
    Q_PROPERTY(bool positionFix READ hasPositionFix NOTIFY positionChanged)

public:
    ~AlertScreenController() override;

    QString currentTypeAlert;
    QString currentEmergency;
    bool inAlert = false;
    double currentPositionX;
    double currentPositionY;
    QColor colorAlertActive = Tone::danger;
    QColor colorAlertDone = Tone::success;
    // How often the guard station, waiting or watching the list, asks for the active alerts
    // again, so a new alert sounds even when no push was tapped.
    static constexpr int kGuardRefreshMs = 20000;
    // How often the raiser's own alert asks whether the guard station has attended it.
    static constexpr int kOwnerRefreshMs = 10000;

    void Start() override;
    void Return() override;
    bool IsGuardStation() const;
    AlertScreen screen() const { return m_screen; }

    Q_INVOKABLE virtual void SelectEmergency() = 0;
    // A place of the grid was chosen.
    virtual void CreateAlertHandled(const VigilantinPlace& place) = 0;
    Q_INVOKABLE void PlaceButton(int row);

    // A position from the location service; taken only when neither coordinate is 0.
    void SetPosition(double x, double y);
    // The screen holds a position from the device, not the fallback pair.
    bool hasPositionFix() const;

    // The countdown before a raised alert goes out.
    Q_INVOKABLE void CancelCountdown();
    Q_INVOKABLE void SendNow();
    int countdownSeconds() const { return m_countdown.secondsLeft(); }

    // The raiser's own alert: "btnCallGuard", "btnCallEmergency".
    Q_INVOKABLE void OwnerButton(const QString& button);
    // Back to the creation form from the raiser's own alert or the list of active alerts,
    // where the viewer may raise another alert.
    Q_INVOKABLE void NewAlert();
    const std::optional<VigilantAlert>& ownAlert() const { return m_ownAlert; }
    // The raiser's own alert on the owner panel: sent, or attended with the guard's report.
    void ShowOwnerAlert(const VigilantAlert& alert, bool attended);

    // Reports and acknowledgements.
    void SetReportAlert(const VigilantAlert& alert);
    virtual void SaveReportAlertHandled(const VigilantAlert& alert);
    void SaveReportVigilantAlertHandled(const VigilantAlert& alert);
    void SaveReportHistory(const VigilantAlert& alert);
    // A button of an active alert's card ("btnReport", "btnSaveReport", "btnLocation").
    Q_INVOKABLE void AlertButton(int row, const QString& button);
    // A button of the report panel.
    Q_INVOKABLE void ReportButton(const QString& button);
    // The "btnDone" of a history item.
    Q_INVOKABLE void HistoryButton(int row);
    virtual void CardButton(const VigilantAlert& alert, const QString& button);

    Q_INVOKABLE void ViewHistoryAlert();
    // Sounds the alarm while its toggle ("tglSound") is on, silences it when it is off.
    Q_INVOKABLE void SoundAlert();
    bool alarmPlaying() const;

    // `quietly`: a refresh of the screen's own (the guard station's, the raiser's), with no loader.
    void GetActiveAlert(bool quietly = false);
    void GetPlaceVigilant();
    void GetAlertHistory();
    // What the answers of those calls show, once read.
    void ApplyActiveAlerts(const QList<VigilantAlert>& alerts);
    void ApplyPlaces(const QList<VigilantinPlace>& places);
    void ApplyHistory(const QList<VigilantAlert>& alerts);

    ListModel& places() { return m_places; }
    ListModel& activeAlerts() { return m_activeAlerts; }
    ListModel& history() { return m_history; }
    ViewState& reportCard() { return panel(QStringLiteral("pnlReport")); }
    const std::optional<VigilantAlert>& reportedAlert() const { return m_reportedAlert; }

signals:
    void alarmChanged();
    void countdownChanged();
    void positionChanged();

protected:
    AlertScreenController(AlertScreen screen, QString typeAlert, QObject* parent);

    AlertViewer viewer() const { return { m_screen, IsGuardStation() }; }
    // Sends CreateVigilantAlert; `pictures` go as one "sos" file part each.
    void CreateVigilantAlert(const VigilantinPlace& place, const QString& emergency, const QString& description,
        const QList<QImage>& pictures);
    // The answer of CreateVigilantAlert was "Success".
    virtual void OnAlertCreated();
    // Shows the countdown; `send` raises the alert when it runs out or on "Enviar ahora".
    void RaiseAfterCountdown(std::function<void()> send);
    void SendReport(const VigilantAlert& alert, const QString& report, bool historyMode);
    QString ReportText() { return ui(QStringLiteral("txtReport")).text(); }

private:
    QList<Section> sectionTable();
    void ShowActiveAlerts(const RequestResult& result);
    void ShowPlaces(const RequestResult& result);
    void ShowHistory(const RequestResult& result);
    void ShowAlertsOf(const QList<VigilantAlert>& alerts);
    void FillActiveAlerts(const QList<VigilantAlert>& alerts);
    // The raiser's own alert, shown as sent, is no longer among the active ones.
    bool OwnAlertLeftTheList(const QList<VigilantAlert>& alerts) const;
    // Finds the raiser's alert in the history: attended, it stays on the owner panel.
    void LookUpOwnAlert(const QList<VigilantAlert>& alerts);
    void ScheduleOwnerRefresh();
    void UpdateCountdownView();
    bool MayRaiseAnother() const;
    void PostAlertHistory(bool quietly, std::function<void(const RequestResult&)> done);
    void ShowReportAnswer(const RequestResult& result, bool historyMode);
    // The alarm follows the guard's active alerts; anybody else never hears it.
    void UpdateAlarm(const QList<VigilantAlert>& alerts);
    void StopAlarm();
    void ScheduleGuardRefresh();
    std::optional<QList<VigilantAlert>> AlertList(const RequestResult& result);

    QObject* placesObject() { return &m_places; }
    QObject* activeAlertsObject() { return &m_activeAlerts; }
    QObject* historyObject() { return &m_history; }
    QObject* reportCardObject() { return &reportCard(); }

    AlertScreen m_screen;
    ListModel m_places;
    ListModel m_activeAlerts;
    ListModel m_history;
    std::optional<VigilantAlert> m_reportedAlert;
    bool m_alarmStarted = false;
    bool m_refreshScheduled = false;
    std::set<int> m_soundedAlerts; // alerts the alarm has sounded for
    AlertCountdown m_countdown;
    std::optional<VigilantAlert> m_ownAlert;
    bool m_ownAttended = false;
    bool m_ownRefreshScheduled = false;
};

} // namespace velmora
