// Choosing charges of the statement into the checkout, and the checkout with its discount.
// A toggle that a rule turns on or off only changes what it shows: the view runs a rule only
// when the resident flips a toggle, so a rule never runs its own rule again. Only what may be
// paid joins the checkout: a charge under review or settled keeps its state and stays out, so
// the total is what the web payment page charges for the same charges.

#include "money/PaymentsController.h"

#include "money/PaymentsShared.h"
#include "money/records/PaymentRules.h"
#include "text/DisplayText.h"
#include "ui/UtilsCommon.h"

#include <algorithm>

namespace velmora {

namespace R = PaymentRules;
using namespace payments;

void PaymentsController::AddToCheckout(const std::shared_ptr<PaymentUser>& charge)
{
    if (!R::IsPayable(*charge) || listPaymentCheckout.contains(charge))
        return;
    listPaymentCheckout.append(charge);
}

void PaymentsController::RemoveFromCheckout(const std::shared_ptr<PaymentUser>& charge)
{
    listPaymentCheckout.removeAll(charge);
}

void PaymentsController::SelectAllPaymentDetail(int month, bool on)
{
    StatementMonth* found = monthAt(m_months, month);
    if (!found)
        return;
    StatementMonth& shown = *found;
    m_statement.item(month)(S("tglMonth")).setChecked(on);
    for (int row = 0; row < shown.table->count(); ++row)
        shown.table->item(row)(S("tglPay")).setChecked(on);
    // The list changes charge by charge, but the checkout is rebuilt only once, after the loop.
    for (const auto& charge : std::as_const(shown.charges)) {
        if (on)
            AddToCheckout(charge);
        else
            RemoveFromCheckout(charge);
    }
    RefreshCheckout();
}

void PaymentsController::SelectPaymentToCheckout(int month, int row, bool on)
{
    StatementMonth* found = monthAt(m_months, month);
    if (!found)
        return;
    StatementMonth& shown = *found;
    // The same row indexes the month's table and its charges, so both must keep one entry per
    // charge in the same order.
    if (row < 0 || row >= shown.charges.size())
        return;
    shown.table->item(row)(S("tglPay")).setChecked(on);
    if (on)
        AddToCheckout(shown.charges.at(row));
    else
        RemoveFromCheckout(shown.charges.at(row));
    SyncMonthToggle(shown, m_statement.item(month));
    RefreshCheckout();
}

// Disabled toggles do not count: with rows on, disabled, on, the month shows as on, while one
// enabled row that is off turns it off.
void PaymentsController::SyncMonthToggle(StatementMonth& month, ViewState& monthItem)
{
    bool allOn = true;
    for (int row = 0; row < month.table->count(); ++row) {
        const Widget& toggle = month.table->item(row)(S("tglPay"));
        if (toggle.enabled() && !toggle.checked()) {
            allOn = false;
            break;
        }
    }
    monthItem(S("tglMonth")).setChecked(allOn);
}

void PaymentsController::EmptyCheckout()
{
    listPaymentCheckout.clear();
    RefreshCheckout();
}

void PaymentsController::RefreshCheckout()
{
    std::stable_sort(listPaymentCheckout.begin(), listPaymentCheckout.end(),
        [](const auto& a, const auto& b) { return a->MonthPay < b->MonthPay; });
    m_checkout.clear();
    m_checkoutUpload.clear();
    QList<const PaymentUser*> shown;
    shown.reserve(listPaymentCheckout.size());
    qint64 subtotalCents = 0;
    for (const auto& charge : std::as_const(listPaymentCheckout)) {
        shown.append(charge.get());
        const QString period = R::ListPeriod(charge->MonthPay, charge->YearPay);
        // What is already under review (or settled at opening) says so beside its amount.
        const QString status = R::StatusText(charge->Status);
        ViewState& summary = m_checkout.append(charge);
        summary(S("Period")).setText(period);
        summary(S("Concept")).setText(charge->Name);
        summary(S("Amount")).setText(display::SpacedAmount(charge->PendingAmountPayment));
        summary(S("Status")).setText(status);
        summary(S("Status")).setColor(R::StatusColor(charge->Status));
        ViewState& upload = m_checkoutUpload.append(charge);
        upload(S("Period")).setText(period);
        upload(S("Concept")).setText(charge->Name);
        upload(S("Amount")).setText(display::SpacedAmount(charge->PendingAmountPayment));
        upload(S("Status")).setText(status);
        upload(S("Status")).setColor(R::StatusColor(charge->Status));
        subtotalCents += R::Cents(charge->PendingAmountPayment);
    }
    // Never more than what is paid, as on the web payment page.
    const qint64 discountCents = std::min(R::DiscountCents(shown), subtotalCents);
    m_checkoutDiscount = R::FromCents(discountCents);
    ui(S("lblDiscount")).setText(QString());
    if (discountCents > 0)
        ui(S("lblDiscount")).setText(S("Descuento de ") + display::SpacedAmount(m_checkoutDiscount));
    m_checkoutTotal = R::FromCents(subtotalCents - discountCents);
    ui(S("lblTotal")).setText(display::SpacedAmount(m_checkoutTotal));
    emit checkoutChanged();
}

void PaymentsController::SelectCurrentPayUser()
{
    if (!currentPayUser)
        return;
    for (size_t month = 0; month < m_months.size(); ++month) {
        const qsizetype row = m_months[month].charges.indexOf(currentPayUser);
        if (row >= 0 && R::IsPayable(*currentPayUser)) {
            SelectPaymentToCheckout(int(month), int(row), true);
            return;
        }
    }
}

void PaymentsController::PayCurrentHandled()
{
    SelectCurrentPayUser();
    SetPanel(S("Main"));
}

void PaymentsController::UploadCurrentHandled()
{
    SelectCurrentPayUser();
    SetUploadPaymentHandled();
}

} // namespace velmora
