// Staff's validation view: the association's residents with a search, a resident's statement of a
// year, a checkout of chosen charges with corrected amounts (one rebuild 3 seconds after the first
// correction), registering them as paid on a date read from three inputs, a partial amount the
// server spreads over the oldest charges, and the review of an uploaded receipt.

#include "money/PaymentsController.h"
#include "net/Form.h"
#include "state/AppDataConfig.h"

#include "money/PaymentsShared.h"
#include "money/records/PaymentRules.h"
#include "net/Completion.h"
#include "records/ListFilter.h"
#include "text/DisplayText.h"
#include "time/Clock.h"
#include "ui/UtilsCommon.h"

#include <algorithm>

namespace velmora {

namespace R = PaymentRules;
using namespace payments;

namespace {

// Settles a resident's charges in three ways: chosen charges, a partial amount, or a decision on
// an uploaded receipt. Selecting a resident requests the statement, and ShowStatementValidate
// rebuilds the months and empties the checkout. Toggles put the months' own charge objects into
// listPaymentCheckoutValidate, so an amount corrected in the checkout is the month's amount too,
// and RefreshCheckoutValidate totals them. Both registrations share one confirmation panel and end
// in UpdateValidatedPayment, which sends the validationDate that ReadyToValidate must have stored
// first. A successful registration or receipt decision requests the statement again.
const QString kValidationTitle = QStringLiteral("Validación de pago");
constexpr int kCheckoutRefreshMs = 3000;

} // namespace

// ---- the resident list, shared with the service readings

void PaymentsController::ViewValidatePayment()
{
    // The inputs return to today each time the view opens, so a date typed on an earlier visit
    // does not carry over.
    FillDateInputs(S("txtYearValidation"), S("txtMonthValidation"), S("txtDayValidation"));
    SetPanel(S("ValidatePayment"));
    if (listUsers.isEmpty())
        GetUsersValidation();
}

void PaymentsController::ViewUsersValidate()
{
    SetPanel(S("UsersValidate"));
}

void PaymentsController::GetUsersValidation()
{
    GetUsersVigilant(m_usersValidate, false);
}

void PaymentsController::GetUsersVigilant(ListModel& table, bool services)
{
    ShowLoader(QString());
    Form form;
    addUserAndAssociation(form);
    // The callback keeps the table by reference, so a caller must pass one that outlives the
    // request; the two callers here pass members of this controller.
    ServerConnect::Instance()->Post(
        S("GetUsersVigilant"), form, this, [this, &table, services](const RequestResult& result) {
            const auto envelope = AnswerCheck::Refusal(this, S("Datos de propiedad"))(result);
            if (!envelope)
                return;
            QList<VisitCodeVigilant> received;
            // An answer without "listUsers" is taken as an empty list, and ShowUsers then keeps
            // the rows on screen. A payload that cannot be decoded returns earlier and leaves
            // listUsers untouched as well.
            if (const auto entry = envelope->Entry(S("listUsers"))) {
                const auto list = decodePayload<JsonList<VisitCodeVigilant>>(*entry, S("residents"));
                if (!list)
                    return;
                received = *list;
            }
            listUsers = received;
            ShowUsers(table, listUsers, services);
        });
}

void PaymentsController::FillUsers(const QList<VisitCodeVigilant>& entries)
{
    // Fills both views from one list with no request of its own; the last argument decides which
    // selection the rows' buttons name.
    listUsers = entries;
    ShowUsers(m_usersValidate, listUsers, false);
    ShowUsers(m_usersServices, listUsers, true);
}

void PaymentsController::ShowUsers(ListModel& table, const QList<VisitCodeVigilant>& entries, bool services)
{
    // An empty list leaves the residents already shown.
    if (entries.isEmpty())
        return;
    table.clear();
    for (const VisitCodeVigilant& entry : entries) {
        ViewState& item = table.append(entry);
        // An entry lacking its resident or its property still gets a row, built from default
        // values, so the table has one row per entry.
        const ProfileUserNeighbor user = entry.UserNeighbor.value_or(ProfileUserNeighbor());
        const NeighborProperty home = entry.Property.value_or(NeighborProperty());
        Widget& name = item(S("Name"));
        if (home.Type == QLatin1String("Inactive")) {
            name.setText(fullName(user) + S(" N/A"));
            name.setColor(PaymentColors::inactivePropertyColor);
        } else {
            name.setText(fullName(user));
        }
        item(S("Address")).setText(homeText(home));
        // The button's text carries the name of the operation to run for the row, which differs
        // between the two views that share this method.
        item(S("btnSelect")).setText(services ? S("SelectUserServices") : S("SelectUser"));
    }
}

void PaymentsController::SearchUser()
{
    SearchResidents(S("txtSearchUser"), m_usersValidate, false);
}

void PaymentsController::SearchResidents(const QString& searchField, ListModel& table, bool services)
{
    // Filtering starts from listUsers and not from the rows shown, so a second search is not
    // limited to the matches of the first. When the filter yields no list the table stays as it
    // is, and an empty result also leaves the rows in place.
    if (const auto kept = filterCodes(listUsers, ui(searchField).text(), CodeSearch::Residents))
        ShowUsers(table, *kept, services);
}

void PaymentsController::SelectUser(int row)
{
    if (const auto* entry = m_usersValidate.record<VisitCodeVigilant>(row))
        SelectUser(*entry);
}

void PaymentsController::SelectUser(const VisitCodeVigilant& entry)
{
    SelectResident(entry);
    GetAllDetailPaymentsValidate();
    Return();
}

void PaymentsController::SelectResident(const VisitCodeVigilant& entry)
{
    // Both optionals hold a value after this, whatever the entry lacked, which is why the labels
    // below can dereference them. The selection serves the validation view and the service
    // readings alike.
    currentUserSelected = entry.UserNeighbor.value_or(ProfileUserNeighbor());
    currentProperty = entry.Property.value_or(NeighborProperty());
    ui(S("lblUserSelected")).setText(fullName(*currentUserSelected));
    ui(S("lblHomeSelected")).setText(homeText(*currentProperty));
}

// ---- the resident's statement

void PaymentsController::ViewPeriodValidate()
{
    SetPanel(S("PeriodValidate"));
}

void PaymentsController::SetPeriodValidate()
{
    bool ok = false;
    const int year = ui(S("pickerYearValidate")).text().toInt(&ok);
    // Just the start is stored; the end of the period is derived from its year when the statement
    // is requested.
    if (ok)
        validationPeriodStart = QDate(year, 1, 1);
    GetAllDetailPaymentsValidate();
    // Goes back only from the period panel itself, so a call made while another section is open
    // does not close that section.
    if (currentSection() == QLatin1String("PeriodValidate"))
        Return();
}

void PaymentsController::GetAllDetailPaymentsValidate()
{
    ui(S("lblYearValidate")).setText(QString::number(validationPeriodStart.year()));
    if (!currentUserSelected || !currentProperty)
        return;
    ShowLoader(QString());
    // The period runs to 31 December of the start's year: a start of 2024-01-01 asks for the whole
    // of 2024.
    const Form form = statementForm(currentUserSelected->Id, currentProperty->Id, validationPeriodStart,
        QDate(validationPeriodStart.year(), 12, 31));
    ServerConnect::Instance()->Post(S("GetAllDetailPayments"), form, this, [this](const RequestResult& result) {
        if (const auto data = StatementIn(result, S("Pagos")))
            ShowStatementValidate(*data);
    });
}

void PaymentsController::ShowStatementValidate(const PaymentData& data)
{
    userPaymentDataValidate = data;
    // The checkout holds charges of the statement being replaced, so it is emptied before the
    // months are rebuilt. The refresh that follows also brings the total to zero and clears a
    // pending "...".
    listPaymentCheckoutValidate.clear();
    RefreshCheckoutValidate();
    m_statementValidate.clear();
    RebuildMonths(m_monthsValidate, data);
    for (size_t i = 0; i < m_monthsValidate.size(); ++i) {
        StatementMonth& month = m_monthsValidate[i];
        // Row i stands for month i of m_monthsValidate. The toggle methods use one index for both,
        // so the two must be filled in the same order.
        ViewState& item = m_statementValidate.append(int(i));
        item(S("Period")).setText(R::ListPeriod(month.detail.Month, month.detail.Year));
        item(S("Amount")).setText(display::SpacedAmount(month.detail.Amount));
        // A month whose amount is 0 shows as paid, with its toggle hidden and disabled.
        const bool owed = month.detail.Amount != 0;
        item(S("Status")).setColor(owed ? PaymentColors::NoPay : PaymentColors::validatedPay);
        item(S("Status")).setText(owed ? S("Por pagar") : S("Pagado"));
        Widget& toggle = item(S("tglMonth"));
        toggle.setChecked(false);
        toggle.setShown(owed);
        toggle.setEnabled(owed);
        for (const auto& charge : month.charges)
            FillChargeValidate(month.table->append(charge), *charge);
    }
    ShowSummaryValidate(data);
}

void PaymentsController::FillChargeValidate(ViewState& item, const PaymentUser& charge)
{
    item(S("Concept")).setText(charge.Name);
    item(S("Amount")).setText(display::Amount(charge.PendingAmountPayment));
    const QString& status = charge.Status;
    // These three statuses can be picked one at a time. The toggle is disabled for the others, and
    // SelectPaymentToCheckoutValidate relies on that when it decides whether the whole month is
    // on.
    const bool selectable
        = status == PaymentStatus::NoPay || status == PaymentStatus::Partial || status == PaymentStatus::Reject;
    Widget& toggle = item(S("tglPay"));
    toggle.setShown(selectable);
    toggle.setEnabled(selectable);
    toggle.setChecked(false);
    Widget& text = item(S("Status"));
    Widget& picture = item(S("imgStatus"));
    // Starts invalid, and a status not matched below leaves it so; the picture then keeps the
    // color it has.
    QColor color;
    if (status == PaymentStatus::NoPay) {
        text.setText(R::DueDayText(R::DueDayCount(charge, Clock::nowUtc())));
        color = PaymentColors::NoPay;
    } else if (status == PaymentStatus::Standby) {
        text.setText(S("PAGO PENDIENTE DE APROBACIÓN"));
        color = PaymentColors::StandbyPay;
    } else if (status == PaymentStatus::Pay) {
        text.setText(S("PAGO VALIDADO"));
        color = PaymentColors::validatedPay;
    } else if (status == PaymentStatus::Partial) {
        text.setText(S("PAGO PARCIAL"));
        color = PaymentColors::StandbyPay;
    } else if (status == PaymentStatus::ChargePending) {
        text.setText(S("CARGO PENDIENTE"));
        color = PaymentColors::StandbyPay;
    } else if (status == PaymentStatus::PayInitial) {
        text.setText(S("PAGO BALANCE INICIAL (PBISIA)"));
        color = PaymentColors::validatedPay;
    } else if (status == PaymentStatus::Reject) {
        text.setText(S("PAGO RECHAZADO"));
        color = PaymentColors::StandbyPay;
    }
    if (color.isValid())
        picture.setColor(color);
    // Only a receipt waiting for approval opens from its item.
    item(S("btnReview")).setShown(status == PaymentStatus::Standby);
}

void PaymentsController::ShowSummaryValidate(const PaymentData& data)
{
    // Zero or less counts as settled. A negative PendingPays means payments in advance: -3 reads
    // "3 pagos a favor".
    if (data.PendingAmount <= 0) {
        ui(S("lblAmountSummaryValidate")).setText(S("Vecino cumplido"));
        ui(S("lblStatusSummaryValidate")).setText(S("Pagado"));
        ui(S("lblCountSummaryValidate"))
            .setText(data.PendingPays < 0 ? QString::number(-data.PendingPays) + S(" pagos a favor")
                                          : S("Sin pagos pendientes"));
        return;
    }
    ui(S("lblAmountSummaryValidate")).setText(display::SpacedAmount(data.PendingAmount));
    ui(S("lblStatusSummaryValidate")).setText(S("Pendiente de pago"));
    ui(S("lblCountSummaryValidate")).setText(QString::number(data.PendingPays) + S(" pagos pendientes"));
}

QObject* PaymentsController::chargesValidateOf(int month) const
{
    return monthTable(m_monthsValidate, month);
}

// ---- the validation checkout

void PaymentsController::SelectAllPaymentDetailValidate(int month, bool on)
{
    StatementMonth* found = monthAt(m_monthsValidate, month);
    if (!found)
        return;
    StatementMonth& shown = *found;
    m_statementValidate.item(month)(S("tglMonth")).setChecked(on);
    for (int row = 0; row < shown.table->count(); ++row)
        shown.table->item(row)(S("tglPay")).setChecked(on);
    // The list compares shared pointers, so a charge already picked by its own toggle is not added
    // twice, and switching off removes exactly this month's objects. The refresh waits until the
    // loop ends, so the total is computed once.
    for (const auto& charge : std::as_const(shown.charges)) {
        if (!on)
            listPaymentCheckoutValidate.removeAll(charge);
        else if (charge->Status != PaymentStatus::Pay && !listPaymentCheckoutValidate.contains(charge))
            listPaymentCheckoutValidate.append(charge);
    }
    RefreshCheckoutValidate();
}

void PaymentsController::SelectPaymentToCheckoutValidate(int month, int row, bool on)
{
    StatementMonth* found = monthAt(m_monthsValidate, month);
    if (!found)
        return;
    StatementMonth& shown = *found;
    // Charge rows were appended in the order of shown.charges, so this one check covers the table
    // row used below as well.
    if (row < 0 || row >= shown.charges.size())
        return;
    const auto& charge = shown.charges.at(row);
    shown.table->item(row)(S("tglPay")).setChecked(on);
    if (!on)
        listPaymentCheckoutValidate.removeAll(charge);
    else if (!listPaymentCheckoutValidate.contains(charge))
        listPaymentCheckoutValidate.append(charge);
    // The month's toggle follows its charges, and disabled rows do not count against it. With two
    // enabled rows checked and one paid row disabled, the month turns on; unchecking either
    // enabled row turns it off.
    bool allOn = true;
    for (int r = 0; r < shown.table->count(); ++r) {
        const Widget& toggle = shown.table->item(r)(S("tglPay"));
        allOn = allOn && (!toggle.enabled() || toggle.checked());
    }
    m_statementValidate.item(month)(S("tglMonth")).setChecked(allOn);
    RefreshCheckoutValidate();
}

void PaymentsController::UpdatePaymentToCheckoutValidate(int row, const QString& amount)
{
    // The row refers to the sorted checkout, whose order the table shares after a refresh.
    if (row >= 0 && row < listPaymentCheckoutValidate.size())
        UpdatePaymentToCheckoutValidate(listPaymentCheckoutValidate.at(row), amount);
}

void PaymentsController::UpdatePaymentToCheckoutValidate(
    const std::shared_ptr<PaymentUser>& charge, const QString& amount)
{
    // A correction may concern a charge that has since left the checkout; it is then ignored.
    if (!listPaymentCheckoutValidate.contains(charge))
        return;
    const auto value = R::ReadAmount(amount);
    if (!value)
        return;
    // The amount is stored at once and just the totals wait, so a registration made before the
    // rebuild already sends the corrected value.
    charge->PendingAmountPayment = *value;
    // The row's input keeps what was typed ("1." stays "1." while a decimal follows).
    if (const int row = checkoutValidateRow(charge); row >= 0)
        m_checkoutValidate.item(row)(S("txtAmount")).setText(amount);
    if (proccessingValidateCheckout)
        return; // the pending rebuild shows this amount too
    // Corrections made while this is set reuse the rebuild already scheduled: edits at 0, 1 and 2
    // seconds lead to one rebuild at 3. RefreshCheckoutValidate clears it, also when a toggle
    // brings the refresh forward; the timer then simply refreshes again.
    proccessingValidateCheckout = true;
    // The confirmation panel is shared. While it shows a partial registration its amount belongs
    // to that one, so this checkout must not overwrite it.
    if (!confirmingPartial())
        panel(S("pnlConfirmValidation"))(S("Amount")).setText(S("..."));
    Clock::singleShot(this, kCheckoutRefreshMs, [this] { RefreshCheckoutValidate(); });
}

void PaymentsController::RefreshCheckoutValidate()
{
    // The sort is stable, so charges of the same month keep the order in which they were picked:
    // March A, January B, March C becomes B, A, C.
    std::stable_sort(listPaymentCheckoutValidate.begin(), listPaymentCheckoutValidate.end(),
        [](const auto& a, const auto& b) { return a->MonthPay < b->MonthPay; });
    // The same charges as on screen are updated in their rows: a row's amount input may be
    // in the middle of an edit, and a new row would drop the keystrokes typed after the refresh.
    const bool inPlace = checkoutValidateShows(listPaymentCheckoutValidate);
    if (!inPlace)
        m_checkoutValidate.clear();
    // Borrowed pointers for the discount calculation; the checkout list owns the charges and does
    // not change during this method.
    QList<const PaymentUser*> shown;
    double total = 0;
    for (qsizetype row = 0; row < listPaymentCheckoutValidate.size(); ++row) {
        const auto& charge = listPaymentCheckoutValidate.at(row);
        shown.append(charge.get());
        ViewState& item = inPlace ? m_checkoutValidate.item(int(row)) : m_checkoutValidate.append(charge);
        item(S("Period")).setText(R::ListPeriod(charge->MonthPay, charge->YearPay));
        item(S("Amount")).setText(display::SpacedAmount(charge->PendingAmountPayment));
        item(S("Concept")).setText(charge->Name);
        if (!inPlace)
            item(S("txtAmount")).setText(R::PlainNumberText(charge->PendingAmountPayment));
        total += charge->PendingAmountPayment;
    }
    // The discount is worked out on the whole selection, not row by row. Charges of 500 and 300
    // with a discount of 50 give a total of 750. The label is emptied first, so a discount that no
    // longer applies disappears.
    const double discount = R::Discount(shown);
    ui(S("lblDiscountValidate")).setText(QString());
    if (discount > 0) {
        total -= discount;
        ui(S("lblDiscountValidate")).setText(S("Descuento de ") + display::SpacedAmount(discount));
    }
    // Kept as a number because ConfirmValidatePayment shows it later without adding up the charges
    // again.
    m_checkoutValidateTotal = total;
    ui(S("lblTotalValidate")).setText(display::SpacedAmount(total));
    if (!confirmingPartial())
        panel(S("pnlConfirmValidation"))(S("Amount")).setText(display::SpacedAmount(total));
    // Cleared last, once the rows and totals are up to date; from here the next correction
    // schedules a new rebuild.
    proccessingValidateCheckout = false;
}

int PaymentsController::checkoutValidateRow(const std::shared_ptr<PaymentUser>& charge) const
{
    for (int row = 0; row < m_checkoutValidate.count(); ++row) {
        // Rows are matched by the charge object itself, not by its Id or its values, so a
        // corrected amount does not affect the search.
        const auto* shown = m_checkoutValidate.record<std::shared_ptr<PaymentUser>>(row);
        if (shown && *shown == charge)
            return row;
    }
    return -1;
}

bool PaymentsController::checkoutValidateShows(const QList<std::shared_ptr<PaymentUser>>& charges) const
{
    // True when the same objects stand in the same positions, so the caller must sort before
    // asking. Two empty lists match, and nothing needs clearing then.
    if (m_checkoutValidate.count() != charges.size())
        return false;
    for (int row = 0; row < m_checkoutValidate.count(); ++row) {
        const auto* shown = m_checkoutValidate.record<std::shared_ptr<PaymentUser>>(row);
        if (!shown || *shown != charges.at(row))
            return false;
    }
    return true;
}

void PaymentsController::OnCenterPaymentValidate(const QString& itemName)
{
    // The concept's number follows the first underscore: "Payment_42" gives 42. A name without an
    // underscore, or with something other than a whole number after it, opens nothing.
    const qsizetype cut = itemName.indexOf(QLatin1Char('_'));
    if (cut < 0)
        return;
    bool ok = false;
    const int conceptId = itemName.mid(cut + 1).toInt(&ok);
    if (!ok)
        return;
    ViewState& form = panel(S("pnlSinglePayment"));
    std::optional<int> matched;
    for (const PaymentUser& charge : std::as_const(userPaymentDataValidate.PaymentsUser)) {
        if (charge.IdPaymentAssociation != conceptId)
            continue;
        // A one-time charge has a fixed amount: its input is disabled, and
        // ValidateSinglePaymentHandled reads that as a sign to keep the pending amount as it is.
        const bool once = charge.Type == QLatin1String("Unico");
        form(S("Concept")).setText(once ? charge.Name + S(" Único") : charge.Name);
        form(S("Period")).setText(R::DetailPeriod(charge.MonthPay, charge.YearPay));
        form(S("txtAmount")).setText(R::PlainNumberText(charge.Payment));
        form(S("txtAmount")).setEnabled(!once);
        form(S("btnValdatePayment")).setShown(charge.Status != PaymentStatus::Pay);
        matched = charge.Id;
    }
    // No charge has this concept: the panel is not opened and the earlier m_singlePaymentId stays.
    if (!matched)
        return;
    m_singlePaymentId = *matched;
    ui(S("pnlSinglePayment")).show();
}

void PaymentsController::OnCenterPaymentValidate(int month, int row)
{
    // A row is turned into an item name such as "Payment_42", so both ways of opening the form go
    // through the same lookup.
    if (const auto charge = chargeAt(m_monthsValidate, month, row))
        OnCenterPaymentValidate(S("Payment_") + QString::number(charge->IdPaymentAssociation));
}

void PaymentsController::ValidateSinglePaymentHandled()
{
    ViewState& form = panel(S("pnlSinglePayment"));
    // The form keeps just the charge's Id, while the checkout selects by month and row, so the
    // position is searched for here. A charge already paid is passed over.
    for (size_t month = 0; month < m_monthsValidate.size(); ++month) {
        const auto& charges = m_monthsValidate[month].charges;
        for (qsizetype row = 0; row < charges.size(); ++row) {
            const auto& charge = charges.at(row);
            if (charge->Id != m_singlePaymentId || charge->Status == PaymentStatus::Pay)
                continue;
            if (form(S("txtAmount")).enabled()) {
                const auto amount = R::ReadAmount(form(S("txtAmount")).text());
                if (!amount)
                    return;
                // The amount must be in the charge before it is selected, because the selection
                // refreshes the checkout and its total from it. An unreadable amount returns above
                // and leaves the panel open for correction.
                charge->PendingAmountPayment = *amount;
            }
            SelectPaymentToCheckoutValidate(int(month), int(row), true);
            ui(S("pnlSinglePayment")).hide();
            return;
        }
    }
}

// ---- registering

void PaymentsController::FillDateInputs(const QString& year, const QString& month, const QString& day)
{
    const QDate today = Clock::now().date();
    ui(year).setText(QString::number(today.year()));
    // Month and day are padded to two digits, so 5 March fills in as "03" and "05".
    ui(month).setText(QStringLiteral("%1").arg(today.month(), 2, 10, QLatin1Char('0')));
    ui(day).setText(QStringLiteral("%1").arg(today.day(), 2, 10, QLatin1Char('0')));
}

std::optional<QDate> PaymentsController::ReadDateInputs(
    const QString& year, const QString& month, const QString& day) const
{
    bool okYear = false;
    bool okMonth = false;
    bool okDay = false;
    // ui() is not available on a const object; the cast is used for reading the three texts and
    // changes nothing.
    auto& self = const_cast<PaymentsController&>(*this);
    const int y = self.ui(year).text().trimmed().toInt(&okYear);
    const int m = self.ui(month).text().trimmed().toInt(&okMonth);
    const int d = self.ui(day).text().trimmed().toInt(&okDay);
    // Building the date before the checks is harmless: a failed conversion gives 0, which makes an
    // invalid QDate. Day 30 of month 2 is refused by isValid, and y < 1 also refuses the negative
    // years that QDate accepts.
    const QDate date(y, m, d);
    if (!okYear || !okMonth || !okDay || y < 1 || !date.isValid())
        return std::nullopt;
    return date;
}

bool PaymentsController::ReadyToValidate(
    bool chargesChosen, const QString& year, const QString& month, const QString& day)
{
    // The tests run in the order resident, date, charges, and the first that fails shows its
    // alert, so the user sees one message at a time.
    if (!currentUserSelected) {
        ShowAlert(kValidationTitle, S("Selecciona un residente"), 1);
        return false;
    }
    const auto date = ReadDateInputs(year, month, day);
    if (!date) {
        ShowAlert(kValidationTitle, S("Fecha de validación de pago incorrecta"), 1);
        return false;
    }
    if (!chargesChosen) {
        ShowAlert(kValidationTitle, S("Seleciona un pago para validar"), 1);
        return false;
    }
    // Stored only when the three tests pass. UpdateValidatedPayment sends this value instead of
    // reading the inputs, so it must be set before a registration.
    validationDate = *date;
    return true;
}

void PaymentsController::ConfirmValidatePayment()
{
    if (!ReadyToValidate(!listPaymentCheckoutValidate.isEmpty(), S("txtYearValidation"), S("txtMonthValidation"),
            S("txtDayValidation")))
        return;
    // A rebuild still pending shows "..." until it comes.
    ShowConfirmation(S("RegisterPaymentValidated"),
        proccessingValidateCheckout ? S("...") : display::SpacedAmount(m_checkoutValidateTotal));
}

bool PaymentsController::confirmingPartial()
{
    // Both registrations open this panel, and the operation name in its button tells which of them
    // is being confirmed.
    return ui(S("pnlConfirmValidation")).shown()
        && panel(S("pnlConfirmValidation"))(S("btnConfirm")).text() == QLatin1String("RegisterPartialPaymentValidated");
}

void PaymentsController::ShowConfirmation(const QString& registration, const QString& amount)
{
    ViewState& confirm = panel(S("pnlConfirmValidation"));
    // Dereferenced without a test: both callers go through ReadyToValidate first, which refuses
    // when no resident is selected. The property has no such check there, hence the fallback
    // below.
    confirm(S("Name")).setText(fullName(*currentUserSelected));
    confirm(S("Home")).setText(currentProperty ? homeText(*currentProperty) : QString());
    confirm(S("Amount")).setText(amount);
    // The operation its button runs.
    confirm(S("btnConfirm")).setText(registration);
    ui(S("pnlConfirmValidation")).show();
}

void PaymentsController::RegisterPaymentValidated()
{
    if (!currentUserSelected) {
        ShowAlert(kValidationTitle, S("Selecciona un residente"), 1);
        return;
    }
    // Checked again although the confirmation already did, since a statement arriving in between
    // empties the checkout.
    if (listPaymentCheckoutValidate.isEmpty()) {
        ShowAlert(kValidationTitle, S("Seleciona un pago para validar"), 1);
        return;
    }
    // The charges are copied out with their current amounts, corrections included, as the request
    // takes values and not the shared objects.
    QList<PaymentUser> charges;
    for (const auto& charge : std::as_const(listPaymentCheckoutValidate))
        charges.append(*charge);
    UpdateValidatedPayment(charges, ui(S("txtAditionalInfo")).text(), ui(S("dplMethodPayment")).text());
}

void PaymentsController::UpdateValidatedPayment(
    const QList<PaymentUser>& charges, const QString& note, const QString& method, const std::function<void()>& done)
{
    // The property is tested here because ReadyToValidate looks at the resident alone; both are
    // dereferenced below.
    if (!currentUserSelected || !currentProperty)
        return;
    loader().Show(); // with the text it last had
    Form form;
    form.AddField(S("idUser"), currentUserSelected->Id);
    form.AddField(S("PropertyId"), currentProperty->Id);
    form.AddField(S("idUserValidator"), AppDataConfig::Instance()->UserId());
    form.AddField(S("AditionalInfo"), note);
    // The whole selection travels as one JSON array in a single field, so one request registers
    // every charge in it.
    form.AddField(S("Payments"), paymentsField(charges));
    form.AddField(S("DateValidation"), validationDate.toString(S("yyyy-MM-dd")));
    form.AddField(S("paymentMethod"), method);
    // done is captured by value, since the answer arrives after the caller's function object is
    // gone. The other arguments are used up in the form before this point.
    ServerConnect::Instance()->Post(S("UpdateValidatedPayment"), form, this, [this, done](const RequestResult& result) {
        // A refused registration returns with the confirmation still open and the checkout
        // untouched, so it can be tried again.
        if (!paymentRegistrationCheck(this)(result))
            return;
        ShowAlert(S("Registro de pago"), S("Se ha registrado el pago"), 0);
        GetAllDetailPaymentsValidate();
        ui(S("pnlConfirmValidation")).hide();
        // Optional: the full checkout passes none and relies on the statement reload to empty its
        // list.
        if (done)
            done();
    });
}

// ---- partial registration

void PaymentsController::ViewPartialValidation()
{
    FillDateInputs(S("txtYearPartialValidation"), S("txtMonthPartialValidation"), S("txtDayPartialValidation"));
    SetPanel(S("PartialValidation"));
}

void PaymentsController::GetPartialPaymentsValidationHandled()
{
    if (!currentUserSelected || !currentProperty) {
        ShowAlert(kPartialTitle, S("Selecciona un vecino para calcular el abono"), 1);
        return;
    }
    // The input, the list and the table are all the partial view's own, so the calculation does
    // not touch the full checkout.
    RequestPartialPayments(S("txtAmountPartialValidation"), currentUserSelected->Id, currentProperty->Id,
        listPaymentCheckoutPartialValidation, m_partialValidation);
}

void PaymentsController::FillPartialValidation(const QList<PaymentUser>& charges)
{
    // Totals and registration work from this list and not from the table rows, so the two are
    // filled together.
    listPaymentCheckoutPartialValidation = charges;
    FillPartialTable(m_partialValidation, charges);
}

bool PaymentsController::ReadyToRegisterPartial()
{
    // Applies the full checkout's tests to this form's list and date inputs, and on success stores
    // the date in the same validationDate.
    return ReadyToValidate(!listPaymentCheckoutPartialValidation.isEmpty(), S("txtYearPartialValidation"),
        S("txtMonthPartialValidation"), S("txtDayPartialValidation"));
}

void PaymentsController::ConfirmPartialPaymentValidated()
{
    if (!ReadyToRegisterPartial())
        return;
    // Adds up what the charges carry, not the amount typed: 300 and 200 show as 500. No discount
    // is subtracted here, unlike in the full checkout.
    double total = 0;
    for (const PaymentUser& charge : std::as_const(listPaymentCheckoutPartialValidation))
        total += charge.PendingAmountPayment;
    ShowConfirmation(S("RegisterPartialPaymentValidated"), display::SpacedAmount(total));
}

void PaymentsController::RegisterPartialPaymentValidated()
{
    // Run a second time on purpose of its result: it stores this form's date again, in case the
    // full checkout has written validationDate since the confirmation opened.
    if (!ReadyToRegisterPartial())
        return;
    // Once registered the amount is spent: the form empties, so a second press has nothing to pay.
    UpdateValidatedPayment(listPaymentCheckoutPartialValidation, ui(S("txtAmountPartialValidationDescription")).text(),
        ui(S("dplMethodPaymentPartial")).text(), [this] { ClearPartialValidation(); });
}

void PaymentsController::ClearPartialValidation()
{
    // The list goes together with the table: an empty list is what makes ReadyToRegisterPartial
    // refuse a second press.
    listPaymentCheckoutPartialValidation.clear();
    m_partialValidation.clear();
    ui(S("txtAmountPartialValidation")).setText(QString());
    ui(S("txtAmountPartialValidationDescription")).setText(QString());
}

// ---- receipt review

void PaymentsController::ViewValidateImagePayment(int month, int row)
{
    const auto charge = chargeAt(m_monthsValidate, month, row);
    // The same condition that shows the review button, tested again because the call comes with
    // just a position.
    if (charge && charge->Status == PaymentStatus::Standby)
        ViewValidateImagePayment(*charge);
}

void PaymentsController::ViewValidateImagePayment(const PaymentUser& charge)
{
    // Tested before anything is stored, so a charge without a receipt leaves the review already
    // open as it was.
    if (charge.Image.isEmpty()) {
        ShowAlert(kValidationTitle, S("El pago no tiene una imagen para validar"), 1);
        return;
    }
    currentPaymentImageValidation = charge;
    ui(S("lblImageValidation"))
        .setText(S("%1 %2 - %3 - %4")
                     .arg(R::LongMonth(charge.MonthPay), QString::number(charge.YearPay), charge.Name,
                         display::Amount(charge.Payment)));
    // Emptied for the new receipt; otherwise the reason written for the previous one could go out
    // with this decision.
    ui(S("txtReasonValidation")).setText(QString());
    UtilsCommon::Instance()->GetTextureWWW(charge.Image, m_viewer.Image());
    SetPanel(S("ImageValidation"));
}

void PaymentsController::ValidateImagePaymentHandled()
{
    if (!currentPaymentImageValidation) {
        ShowAlert(kValidationTitle, S("Selecciona un pago pendiente de validación"), 1);
        return;
    }
    // Approval needs no reason, but whatever is written in the reason input is still sent along.
    UpdateStatusPaymentValidation(PaymentStatus::Pay);
}

void PaymentsController::RejectImagePaymentHandled()
{
    if (!currentPaymentImageValidation) {
        ShowAlert(kValidationTitle, S("Selecciona un pago pendiente de validación"), 1);
        return;
    }
    // Spaces alone do not count as a reason. Trimming is for this test; the text goes out as
    // typed.
    if (ui(S("txtReasonValidation")).text().trimmed().isEmpty()) {
        ShowAlert(kValidationTitle, S("Debes escribir una razón por la cual se rechaza el pago"), 1);
        return;
    }
    UpdateStatusPaymentValidation(PaymentStatus::Reject);
}

void PaymentsController::UpdateStatusPaymentValidation(const QString& status)
{
    loader().Show(); // with the text it last had
    Form form;
    addUserAndProperty(form);
    form.AddField(S("Status"), status);
    // Dereferenced without a test, so callers must first make sure a receipt is under review, as
    // the approve and reject handlers do.
    form.AddField(S("PaymentId"), currentPaymentImageValidation->Id);
    form.AddField(S("AditionalInfo"), ui(S("txtReasonValidation")).text());
    ServerConnect::Instance()->Post(
        S("UpdateStatusPaymentValidation"), form, this, [this](const RequestResult& result) {
            // On a refusal the review stays open with its reason, and the statement is not
            // requested again.
            if (!AnswerCheck::Refusal(this, S("Actualización de pago"))(result))
                return;
            // The charge's status is not changed locally; the new statement brings it, along with
            // the month amounts and the summary.
            GetAllDetailPaymentsValidate();
            Return();
            ShowAlert(S("Actualización de pago"), S("Se ha actualizado el estatus del pago"), 0);
        });
}

} // namespace velmora
