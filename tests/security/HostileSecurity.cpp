// The access-control and alert screens' own calls, for the resident and for the guard station.

#include "HostileCalls.h"

#include "security/AccessControlController.h"
#include "security/VigilantController.h"
#include "security/sosController.h"
#include "time/Clock.h"

namespace velmora::test::hostile {

namespace {

// The toggle is set first and SelectAccess() then turns it into the kind of code, so the two may
// not swap places. Description and date complete what the handler checks for before it sends.
void fillPersonalCode(AccessControlController& s)
{
    s.ui(QStringLiteral("tglPersonal")).setChecked(true);
    s.SelectAccess();
    s.ui(QStringLiteral("txtDescription")).setText(QStringLiteral("Juan Pérez"));
    // Two days ahead of Clock, split over three text fields. Taking them from one QDate keeps them
    // consistent over a year's end: 30 December 2026 gives 2027, 1 and 1.
    const QDate day = Clock::now().date().addDays(2);
    s.ui(QStringLiteral("txtYear")).setText(QString::number(day.year()));
    s.ui(QStringLiteral("txtMonth")).setText(QString::number(day.month()));
    s.ui(QStringLiteral("txtDay")).setText(QString::number(day.day()));
}

// A null record means that row 0 has no code behind it, and Id 1 is used so the delete and on/off
// calls still have an id.
int firstCodeId(AccessControlController& s)
{
    const VisitCodeVigilant* code = s.codes().record<VisitCodeVigilant>(0);
    return code ? code->Id : 1;
}

// The same fallback for the guard's history, which is a separate list from the resident's codes.
int firstHistoryId(AccessControlController& s)
{
    const VisitCodeVigilant* code = s.history().record<VisitCodeVigilant>(0);
    return code ? code->Id : 1;
}

// The guard's station with a code validated: the first one of the history.
void validateFirstHistoryCode(AccessControlController& s)
{
    // Just asks for the history. The code itself is set later by showValidatedCode(), because row
    // 0 can be read only after the answer has come.
    s.HistoryVigilantCodes();
}

// Puts the screen on a code without going through ValidateAccessCode. An empty history leaves a
// default record, so the report row still has something to work on.
void showValidatedCode(AccessControlController& s)
{
    VisitCodeVigilant code;
    if (const VisitCodeVigilant* first = s.history().record<VisitCodeVigilant>(0))
        code = *first;
    s.SetValidatedCode(code);
}

// Returns a copy, so the alert stays valid if the list is rebuilt while the report is sent; with
// no active alert the copy carries just Id 1.
VigilantAlert firstActiveAlert(AlertScreenController& s)
{
    const VigilantAlert* alert = s.activeAlerts().record<VigilantAlert>(0);
    if (alert)
        return *alert;
    VigilantAlert none;
    none.Id = 1;
    return none;
}

} // namespace

QList<Call> securityCalls()
{
    QList<Call> calls;
    // The resident's codes.
    calls.append({ "GetAccessCode", QStringLiteral("AccessControl"), kResident, {},
        on<AccessControlController>([](AccessControlController& s) {
            fillPersonalCode(s);
            s.GetAccessCodeHandled();
        }),
        true });
    // Preparation and call are the same step: the first fills the list from the demo data, the
    // second repeats it into the hostile answer, which must leave those rows standing.
    calls.append({ "GetCodesUser", QStringLiteral("AccessControl"), kResident,
        on<AccessControlController>([](AccessControlController& s) { s.MyCodes(); }),
        on<AccessControlController>([](AccessControlController& s) { s.MyCodes(); }) });
    // MyCodes() comes first because firstCodeId() reads the loaded list.
    calls.append({ "DeleteCodeUser", QStringLiteral("AccessControl"), kResident,
        on<AccessControlController>([](AccessControlController& s) { s.MyCodes(); }),
        on<AccessControlController>([](AccessControlController& s) { s.DeleteCodeHandled(firstCodeId(s)); }), true });
    calls.append({ "ActiveCodeUser", QStringLiteral("AccessControl"), kResident,
        on<AccessControlController>([](AccessControlController& s) { s.MyCodes(); }),
        on<AccessControlController>([](AccessControlController& s) { s.ActiveCodeHandled(firstCodeId(s)); }), true });
    calls.append({ "UpdateStatusPropertyVisit", QStringLiteral("AccessControl"), kResident, {},
        on<AccessControlController>([](AccessControlController& s) {
            // Set by hand so the row doesn't depend on whether opening has already enabled
            // sending.
            s.enableUpdateStatus = true;
            s.UpdateStatusVisit();
        }),
        true });
    calls.append({ "SaveAdviceDelivery", QStringLiteral("AccessControl"), kResident, {},
        on<AccessControlController>([](AccessControlController& s) {
            s.ui(QStringLiteral("tglParcel")).setChecked(true);
            s.SelectAdvice();
            s.SaveAdviceDeliveryHandled();
        }),
        true });
    // The guard station.
    calls.append({ "ValidateAccessCode", QStringLiteral("AccessControl"), kGuard, {},
        on<AccessControlController>([](AccessControlController& s) {
            s.ui(QStringLiteral("txtCodeValidate")).setText(QStringLiteral("AB12CD"));
            s.CodeEnteredHandled();
        }) });
    calls.append({ "SaveReportAccessControl", QStringLiteral("AccessControl"), kGuard,
        on<AccessControlController>(validateFirstHistoryCode),
        on<AccessControlController>([](AccessControlController& s) {
            showValidatedCode(s);
            s.idPhoto().FromCamera();
            s.ui(QStringLiteral("txtPlates")).setText(QStringLiteral("XYZ-123"));
            s.SaveReportCodeHandled();
        }),
        true });
    // Applies to the row just appended, so it has to stay directly behind that append; a row
    // inserted between them would take the flag instead.
    calls.last().keptOffline = true;
    calls.append({ "GetHistoryVigilantCodes", QStringLiteral("AccessControl"), kGuard,
        on<AccessControlController>(validateFirstHistoryCode),
        on<AccessControlController>([](AccessControlController& s) { s.HistoryVigilantCodes(); }) });
    calls.append({ "GetVigilantCode", QStringLiteral("AccessControl"), kGuard,
        on<AccessControlController>(validateFirstHistoryCode),
        on<AccessControlController>([](AccessControlController& s) {
            // Reached through pnlHistory because the resident's code list has a search field named
            // txtSearchCode as well.
            s.panel(QStringLiteral("pnlHistory"))(QStringLiteral("txtSearchCode")).setText(QStringLiteral("qw12er"));
            s.SearchCode();
        }) });
    calls.append({ "GetOutCodeUser", QStringLiteral("AccessControl"), kGuard,
        on<AccessControlController>(validateFirstHistoryCode),
        on<AccessControlController>([](AccessControlController& s) { s.GetOutCodeHandled(firstHistoryId(s)); }),
        true });
    calls.last().keptOffline = true;
    calls.append({ "GetUsersVigilant", QStringLiteral("AccessControl"), kGuard,
        on<AccessControlController>([](AccessControlController& s) {
            s.viewAccessWCode();
            s.GetUsers();
        }),
        on<AccessControlController>([](AccessControlController& s) { s.GetUsers(); }) });
    calls.append({ "SaveNewVisit", QStringLiteral("AccessControl"), kGuard,
        on<AccessControlController>([](AccessControlController& s) {
            s.viewAccessWCode();
            s.GetUsers();
        }),
        on<AccessControlController>([](AccessControlController& s) {
            // The order matters: a resident has to be chosen from the list loaded in the
            // preparation, and SelectAccessVisit() has to run after its toggle is set and before
            // the handler gathers the visit.
            s.SelectUser(0);
            s.ui(QStringLiteral("tglVisitService")).setChecked(true);
            s.SelectAccessVisit();
            s.ui(QStringLiteral("txtDescriptionVisit")).setText(QStringLiteral("Jardinero"));
            s.ui(QStringLiteral("txtPlatesVisit")).setText(QStringLiteral("ABC-1"));
            s.platesNewVisitPhoto().FromCamera();
            s.SaveNewVisitHandled();
        }),
        true });
    // Marks SaveNewVisit, like the other guard calls here that record an entry or an exit.
    calls.last().keptOffline = true;
    calls.append({ "GetAdvicesAccess", QStringLiteral("AccessControl"), kGuard,
        on<AccessControlController>([](AccessControlController& s) {
            s.viewAdvicesAccess();
            s.GetAdvicesAccess();
        }),
        on<AccessControlController>([](AccessControlController& s) { s.GetAdvicesAccess(); }) });
    calls.append({ "SaveReportAdviceAccess", QStringLiteral("AccessControl"), kGuard,
        on<AccessControlController>([](AccessControlController& s) {
            s.viewAdvicesAccess();
            s.GetAdvicesAccess();
        }),
        on<AccessControlController>([](AccessControlController& s) {
            // Row 0 comes from the notices loaded in the preparation; the photo and plates are
            // then added before the report is saved.
            s.SelectAdviceAccess(0);
            s.idAdvicePhoto().FromCamera();
            s.ui(QStringLiteral("txtPlatesAdvice")).setText(QStringLiteral("MOTO-7"));
            s.SaveReportAdviceAccessHandled();
        }),
        true });
    calls.last().keptOffline = true;
    // Alerts.
    calls.append({ "CreateVigilantAlert", QStringLiteral("sos"), kResident, {}, on<sosController>([](sosController& s) {
                      // SendNow() sends at once, so the row doesn't wait for the countdown that
                      // choosing a place starts.
                      s.currentEmergency = QStringLiteral("Robo");
                      s.PlaceButton(0);
                      s.SendNow();
                  }),
        true });
    calls.append({ "CreateVigilantAlert", QStringLiteral("Vigilant"), kResident, {},
        on<VigilantController>([](VigilantController& s) {
            // The same endpoint as the sos row, but this screen also takes a text;
            // SaveInformationHandled() runs before SendNow() so the text is in place when the
            // alert leaves.
            s.currentEmergency = QStringLiteral("Robo");
            s.PlaceButton(0);
            s.ui(QStringLiteral("txtInformation")).setText(QStringLiteral("Un auto sospechoso"));
            s.SaveInformationHandled();
            s.SendNow();
        }),
        true });
    calls.append({ "SaveReportVigilantAlert", QStringLiteral("Vigilant"), kGuard, {},
        on<VigilantController>([](VigilantController& s) { s.SaveReportAlertHandled(firstActiveAlert(s)); }), true });
    calls.append({ "GetAlertHistory", QStringLiteral("Vigilant"), kResident, {},
        on<VigilantController>([](VigilantController& s) { s.ViewHistoryAlert(); }) });
    calls.append({ "GetAlertHistory", QStringLiteral("sos"), kGuard, {},
        on<sosController>([](sosController& s) { s.ViewHistoryAlert(); }) });
    return calls;
}

} // namespace velmora::test::hostile
