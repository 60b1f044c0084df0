// Service readings: for a resident picked from the association's list, the metered charges of a
// period, and a reading registered on one of them with the amount to pay and, optionally, a
// picture of the meter.

#include "money/PaymentsController.h"
#include "state/AppDataConfig.h"

#include "money/PaymentsShared.h"
#include "money/records/PaymentRules.h"
#include "net/Completion.h"
#include "text/DisplayText.h"
#include "time/Clock.h"
#include "ui/UtilsCommon.h"

namespace velmora {

namespace R = PaymentRules;
using namespace payments;

namespace {

// Shows one resident's charges for a period and posts a meter reading against one of them. Picking
// a resident or changing the period leads to GetAllDetailPaymentsServices, whose answer
// ShowStatementServices turns into month and charge rows, dropping the chosen charge and emptying
// the form. A row picked there becomes currentPayUserService, which ShowServiceForm displays and
// SaveRegisterServiceHandled requires; a registered reading requests the statement again. The
// resident list and the selected resident (listUsers, currentUserSelected, currentProperty) are
// shared with the validation view, so a selection made here counts there too.
const QString kServicesTitle = QStringLiteral("Servicios");

} // namespace

void PaymentsController::ViewServices()
{
    SetPanel(S("Services"));
    // Residents are requested while the table has no rows; reopening the view with a filled table
    // sends nothing.
    if (m_usersServices.count() == 0)
        GetUsersServices();
}

void PaymentsController::ViewUsersServices()
{
    SetPanel(S("UsersServices"));
}

void PaymentsController::GetUsersServices()
{
    GetUsersVigilant(m_usersServices, true);
}

void PaymentsController::SearchUserServices()
{
    // The filter runs over listUsers, the full list, and redraws this view's table alone; the
    // validation table keeps its rows.
    SearchResidents(S("txtSearchUserServices"), m_usersServices, true);
}

void PaymentsController::SelectUserServices(int row)
{
    if (const auto* entry = m_usersServices.record<VisitCodeVigilant>(row))
        SelectUserServices(*entry);
}

void PaymentsController::SelectUserServices(const VisitCodeVigilant& entry)
{
    // Must come first: it gives currentUserSelected and currentProperty a value, default ones
    // where the entry lacks them, and the label lines below dereference both.
    SelectResident(entry);
    ui(S("lblUserSelectedServices")).setText(fullName(*currentUserSelected));
    ui(S("lblHomeSelectedServices")).setText(homeText(*currentProperty));
    GetAllDetailPaymentsServices();
    Return();
}

void PaymentsController::ViewPeriodServices()
{
    SetPanel(S("PeriodServices"));
}

void PaymentsController::ViewPeriodServicesFinish()
{
    SetPanel(S("PeriodServicesFinish"));
}

void PaymentsController::SetPeriodService()
{
    // Picking 2024 sets 2024-01-01 to 2024-12-31, replacing an end date set earlier by
    // SetFinishPeriodService. Text that is no whole number keeps the old period, and the statement
    // is still requested again.
    bool ok = false;
    const int year = ui(S("pickerYearServices")).text().toInt(&ok);
    if (ok) {
        servicePeriodStart = QDate(year, 1, 1);
        servicePeriodEnd = QDate(year, 12, 31);
    }
    GetAllDetailPaymentsServices();
    Return();
}

void PaymentsController::SetFinishPeriodService()
{
    // Moves the end and leaves the start: with 2024 chosen, an end of 30 June 2024 asks for the
    // first six months.
    if (m_serviceEnd.IsValidDate())
        servicePeriodEnd = m_serviceEnd.dateTimeValue().date();
    GetAllDetailPaymentsServices();
    Return();
}

void PaymentsController::GetAllDetailPaymentsServices()
{
    // The period labels are written before the guard, so they follow the pickers even while no
    // resident is chosen and no request can be sent.
    ui(S("lblYearServices")).setText(QString::number(servicePeriodStart.year()));
    ui(S("lblPeriodFinishServices"))
        .setText(S("%1-%2").arg(R::ShortMonth(servicePeriodEnd.month())).arg(servicePeriodEnd.year()));
    if (!currentUserSelected || !currentProperty)
        return;
    ShowLoader(QString());
    Form form = statementForm(currentUserSelected->Id, currentProperty->Id, servicePeriodStart, servicePeriodEnd);
    // The validation view calls the same operation without this field; it is what marks the
    // request as one for services.
    form.AddField(S("Area"), S("Services"));
    ServerConnect::Instance()->Post(S("GetAllDetailPayments"), form, this, [this](const RequestResult& result) {
        // Without a usable statement the rows, the summary and the chosen charge stay as they
        // were.
        if (const auto data = StatementIn(result, kServicesTitle))
            ShowStatementServices(*data);
    });
}

void PaymentsController::ShowStatementServices(const PaymentData& data)
{
    userPaymentDataServices = data;
    m_statementServices.clear();
    // The month rows are appended in the order of m_monthsServices, so a month index coming from
    // the view also finds its charges through chargeAt.
    RebuildMonths(m_monthsServices, data);
    for (size_t i = 0; i < m_monthsServices.size(); ++i) {
        StatementMonth& month = m_monthsServices[i];
        ViewState& item = m_statementServices.append(int(i));
        item(S("Period")).setText(R::ListPeriod(month.detail.Month, month.detail.Year));
        item(S("Amount")).setText(display::SpacedAmount(month.detail.Amount));
        // There is no checkout in this view: charges are opened one by one, so month and charge
        // toggles are both hidden and disabled.
        item(S("tglMonth")).hide();
        item(S("tglMonth")).setEnabled(false);
        for (const auto& charge : month.charges) {
            ViewState& row = month.table->append(charge);
            row(S("Concept")).setText(charge->Name);
            row(S("Amount")).setText(display::Amount(charge->PendingAmountPayment));
            row(S("tglPay")).hide();
            row(S("tglPay")).setEnabled(false);
            Widget& status = row(S("Status"));
            // An unpaid charge shows its due-day text, computed from the current UTC time when the
            // row is built. A pending charge gets no status here, nor does one for which
            // StatusText has no words.
            if (charge->Status == PaymentStatus::NoPay) {
                status.setText(R::DueDayText(R::DueDayCount(*charge, Clock::nowUtc())));
                status.setColor(PaymentColors::NoPay);
            } else if (charge->Status != PaymentStatus::ChargePending) {
                if (const QString text = R::StatusText(charge->Status); !text.isEmpty()) {
                    status.setText(text);
                    status.setColor(R::StatusColor(charge->Status));
                }
            }
        }
    }
    // The resident's summary has texts of its own: the main section's show the staff member's
    // own statement.
    Widget& bar = ui(S("imgBarSummaryServices"));
    // Zero or a credit counts as settled. The count is negative for payments in advance: a
    // PendingPays of -2 reads "2 pagos a favor", and 0 reads "Sin pagos pendientes".
    if (data.PendingAmount <= 0) {
        ui(S("lblAmountSummaryServices")).setText(S("Vecino cumplido :)"));
        bar.setColor(PaymentColors::validatedPay);
        ui(S("lblStatusSummaryServices")).setText(S("Pagado"));
        ui(S("lblCountSummaryServices"))
            .setText(data.PendingPays < 0 ? QString::number(-data.PendingPays) + S(" pagos a favor")
                                          : S("Sin pagos pendientes"));
    } else {
        ui(S("lblAmountSummaryServices")).setText(display::SpacedAmount(data.PendingAmount));
        bar.setColor(PaymentColors::NoPay);
        ui(S("lblStatusSummaryServices")).setText(S("Pendiente de pago"));
        ui(S("lblCountSummaryServices")).setText(QString::number(data.PendingPays) + S(" pagos pendientes"));
    }
    // The reset has to precede ShowServiceForm, which reads this field to decide between an empty
    // form and a charge. It is also how the form empties after a reading is registered.
    currentPayUserService.reset();
    ShowServiceForm();
}

QObject* PaymentsController::chargesServicesOf(int month) const
{
    return monthTable(m_monthsServices, month);
}

void PaymentsController::SelectPaymentUserService(int month, int row)
{
    // chargeAt checks both indexes and gives null outside the statement, so a stale month or row
    // selects nothing.
    if (const auto charge = chargeAt(m_monthsServices, month, row))
        SelectPaymentUserService(*charge);
}

void PaymentsController::SelectPaymentUserService(const PaymentUser& charge)
{
    currentPayUserService = charge;
    ShowServiceForm();
}

void PaymentsController::ShowServiceForm()
{
    ViewState& form = panel(S("pnlServiceForm"));
    // Each charge opened starts without a meter picture: the last one is another reading's.
    ui(S("imgCurrentService")).setPicture(QImage());
    if (!currentPayUserService) {
        ui(S("txtCurrentService")).setText(S("0"));
        ui(S("txtAmountPayService")).setText(S("0"));
        ClearChargeFields(form);
        return;
    }
    const PaymentUser& charge = *currentPayUserService;
    // A paid charge can be looked at but its reading and amount are locked; other statuses leave
    // both inputs editable.
    const bool open = charge.Status != PaymentStatus::Pay;
    ui(S("txtCurrentService")).setEnabled(open);
    ui(S("txtAmountPayService")).setEnabled(open);
    Widget& status = form(S("Status"));
    if (charge.Status == PaymentStatus::NoPay) {
        const auto count = R::DueDayCount(charge, Clock::nowUtc());
        status.setText(R::DueDayText(count));
        status.setColor(R::DueDayColor(count));
    } else if (charge.Status != PaymentStatus::Reject) {
        if (const QString text = R::StatusText(charge.Status); !text.isEmpty()) {
            status.setText(text);
            status.setColor(R::StatusColor(charge.Status));
        }
    }
    FillChargeFields(form, charge);
}

void PaymentsController::SaveRegisterServiceHandled()
{
    const QString reading = ui(S("txtCurrentService")).text().trimmed();
    const QString typed = ui(S("txtAmountPayService")).text().trimmed();
    // One alert covers a blank input, no chosen charge and no property. Past this test both
    // optionals can be dereferenced.
    if (reading.isEmpty() || typed.isEmpty() || !currentPayUserService || !currentProperty) {
        ShowAlert(kServicesTitle, S("Debes escribir la lectura y el monto a pagar del servicio"), 1);
        return;
    }
    bool ok = false;
    // The reading must be a whole number: "152" passes, while "152.5" fails the conversion and
    // nothing is sent.
    const int current = reading.toInt(&ok);
    const auto amount = R::ReadAmount(typed);
    if (!ok || !amount)
        return;
    const PaymentUser& charge = *currentPayUserService;
    ShowLoader(S("Registrando lectura de servicio"));
    Form form;
    form.AddField(S("idUser"), AppDataConfig::Instance()->UserId());
    form.AddField(S("PropertyId"), currentProperty->Id);
    form.AddField(S("PaymentId"), charge.Id);
    form.AddField(S("IdPaymentAssociation"), charge.IdPaymentAssociation);
    form.AddField(S("MonthPay"), charge.MonthPay);
    form.AddField(S("YearPay"), charge.YearPay);
    form.AddField(S("CurrentRegister"), current);
    // The parsed amount is written back as a plain number, so the server does not receive the text
    // as typed.
    form.AddField(S("Amount"), R::PlainNumberText(*amount));
    const Widget& picture = ui(S("imgCurrentService"));
    // The picture is optional; without one the form goes out with its text fields alone.
    if (picture.hasPicture())
        form.AddPicture(S("service"), picture.picture(), S("service.png"));
    ServerConnect::Instance()->Post(S("UploadRegisterService"), form, this, [this](const RequestResult& result) {
        // A failed check stops here, before the reload that would empty the form, so the typed
        // reading and amount remain for another try.
        if (!AnswerCheck::Upload(this, S("No se ha subido la imágen del servicio"), S("Error al registrar servicio"))(
                result))
            return;
        ShowAlert(S("Lectura de servicios"), S("Se ha registrado la lectura del servicio correctamente"), 0);
        GetAllDetailPaymentsServices();
    });
}

} // namespace velmora
