// Custom payments: for the resident selected in the validation view, a concept's amount in one
// month set apart from the concept's usual one. Every answer carries the property's whole list
// and the association's concepts, and both are drawn again from it.

#include "money/PaymentsController.h"

#include "money/PaymentsShared.h"
#include "money/records/PaymentRules.h"
#include "net/Completion.h"
#include "text/DisplayText.h"
#include "ui/UtilsCommon.h"

namespace velmora {

namespace R = PaymentRules;
using namespace payments;

namespace {

// Lists, saves and deletes custom amounts through one request path, SendCustomPayments, which
// hands its answer to ShowCustomPayments. That step refreshes the cached lists, the table and the
// concept box, and later actions read them: a save looks its concept up by name, a delete finds
// its entry by table row. A delete also needs the resident and property remembered at drawing
// time, so an answer must have been shown first.
const QString kCustomTitle = QStringLiteral("Pagos personalizados");

} // namespace

void PaymentsController::ViewCustomPayments()
{
    if (!currentUserSelected || !currentProperty) {
        ShowAlert(S("Personalización de pagos"), S("Selecciona a un residente para personalizar los pagos"), 1);
        return;
    }
    Form form;
    form.AddField(S("idUser"), currentUserSelected->Id);
    form.AddField(S("PropertyId"), currentProperty->Id);
    SendCustomPayments(S("GetCustomPayments"), form, QString());
    SetPanel(S("CustomPayments"));
}

// An empty done means no success message, as when the list is just opened. It is captured by value
// because the caller's string may be gone by the time the answer arrives.
void PaymentsController::SendCustomPayments(const QString& endpoint, const Form& form, const QString& done)
{
    loader().Show(); // with the text it last had
    ServerConnect::Instance()->Post(endpoint, form, this, [this, done](const RequestResult& result) {
        const auto envelope = AnswerCheck::Refusal(this, kCustomTitle)(result);
        // Guards the two reads by position below: entry 0 is the custom payments, entry 1 the
        // concepts, and an answer with one entry changes nothing.
        if (!envelope || envelope->Data.size() < 2)
            return;
        const auto custom = decodePayload<JsonList<PaymentUser>>(envelope->Data.at(0).Value, S("custom payments"));
        const auto concepts = decodePayload<JsonList<PaymentUser>>(envelope->Data.at(1).Value, S("concepts"));
        // Both lists are decoded before either is shown, so the table and the concept box come
        // from the same answer.
        if (!custom || !concepts)
            return;
        ShowCustomPayments(*custom, *concepts);
        if (!done.isEmpty())
            ShowAlert(kCustomTitle, done, 0);
    });
}

void PaymentsController::ShowCustomPayments(const QList<PaymentUser>& custom, const QList<PaymentUser>& concepts)
{
    listCustomPaymentsAssoc = concepts;
    listCustomPayments = custom;
    // Copies, so picking another resident after the drawing does not change whom a delete from
    // this table names.
    if (currentUserSelected && currentProperty)
        m_customDrawnFor = std::pair(*currentUserSelected, *currentProperty);
    m_customPayments.clear();
    for (const PaymentUser& entry : custom) {
        ViewState& item = m_customPayments.append(entry);
        item(S("Year")).setText(QString::number(entry.YearPay));
        item(S("Month")).setText(R::ShortMonth(entry.MonthPay));
        item(S("Amount")).setText(display::SpacedAmount(entry.Payment));
        item(S("Name")).setText(entry.Name);
    }
    QStringList names;
    for (const PaymentUser& c : concepts)
        names.append(c.Name);
    Widget& list = ui(S("dplCustomPaymentType"));
    list.setOptions(names);
    // Index and text are set together because the save reads the text. Without concepts they
    // become -1 and empty.
    list.setIndex(names.isEmpty() ? -1 : 0);
    list.setText(names.isEmpty() ? QString() : names.first());
}

void PaymentsController::SaveCustomPaymentHandled()
{
    const QString typed = ui(S("txtCustomPaymentAmount")).text();
    if (typed.trimmed().isEmpty()) {
        ShowAlert(kCustomTitle, S("Debes escribir el monto del pago personalizado"), 1);
        return;
    }
    const QString shown = ui(S("dplCustomPaymentType")).text();
    const PaymentUser* chosen = nullptr;
    // Matches by name, and the first of two equal names wins. chosen points into the member list,
    // so it is good just until an answer replaces that list; here it is used up before the request
    // goes out.
    for (const PaymentUser& c : std::as_const(listCustomPaymentsAssoc)) {
        if (c.Name == shown) {
            chosen = &c;
            break;
        }
    }
    if (!chosen) {
        ShowAlert(kCustomTitle, S("Debes seleccionar un pago de asociación"), 1);
        return;
    }
    if (!m_customDate.IsValidDate()) {
        ShowAlert(kCustomTitle, S("Debes escribir seleccionar el periodo del pago personalizado"), 1);
        return;
    }
    const auto amount = R::ReadAmount(typed);
    if (!amount)
        return;
    if (*amount <= 0) {
        ShowAlert(kCustomTitle, S("El monto debe ser mayor a 0"), 1);
        return;
    }
    if (!currentUserSelected || !currentProperty)
        return;
    // The day is dropped: any day in March gives Month 3, as QDate counts months from 1.
    const QDate date = m_customDate.dateTimeValue().date();
    Form form;
    form.AddField(S("idUser"), currentUserSelected->Id);
    form.AddField(S("PropertyId"), currentProperty->Id);
    form.AddField(S("IdPaymentAssoc"), chosen->Id);
    form.AddField(S("Month"), date.month());
    form.AddField(S("Year"), date.year());
    form.AddField(S("Amount"), R::PlainNumberText(*amount));
    SendCustomPayments(S("SaveCustomPayment"), form, S("Se guardó el pago personalizado correctamente"));
}

void PaymentsController::DeleteCustomPayment(int row)
{
    // Nothing is sent when the row has no entry. The pair holds the resident first and the
    // property second, the reverse of the parameter order below.
    if (const auto* entry = m_customPayments.record<PaymentUser>(row); entry && m_customDrawnFor)
        DeleteCustomPayment(m_customDrawnFor->second, m_customDrawnFor->first, *entry);
}

void PaymentsController::DeleteCustomPayment(
    const NeighborProperty& property, const ProfileUserNeighbor& resident, const PaymentUser& entry)
{
    Form form;
    form.AddField(S("CustomPaymentId"), entry.Id);
    form.AddField(S("idUser"), resident.Id);
    form.AddField(S("PropertyId"), property.Id);
    SendCustomPayments(S("DeleteCustomPayment"), form, S("Se eliminó el pago personalizado correctamente"));
}

} // namespace velmora
