// Paying the checkout: a receipt's picture through the cropper, the association's web payment
// page, a partial amount that the server spreads over the charges, a payment's history with its
// receipts, and a direct status change.

#include "money/PaymentsController.h"
#include "net/Form.h"
#include "state/AppDataConfig.h"

#include "money/PaymentsShared.h"
#include "money/records/PaymentRules.h"
#include "net/Completion.h"
#include "sharing/ExternalAddress.h"
#include "state/Logging.h"
#include "text/DisplayText.h"
#include "ui/UtilsCommon.h"

namespace velmora {

namespace R = PaymentRules;
using namespace payments;

namespace {

// Two kinds of selection are paid here: the checkout, which shares its charge objects with the
// statement, and the partial list, which holds copies worked out by the server for an amount.
// Either can go out with a receipt picture through SendReceipt or to the web page through
// OpenWebPayment. After an accepted receipt or an opened page the checkout is emptied and the
// statement asked for again, so the server's answer decides what the resident sees as paid.
// History and status changes work on a single charge.
const QString kPaymentTitle = QStringLiteral("Registro de pago");

} // namespace

// ---- receipt upload

void PaymentsController::SetUploadPaymentHandled()
{
    // With an empty checkout the panel stays as it is. UploadCurrentHandled comes through here
    // too, after trying to select the current charge.
    if (!listPaymentCheckout.isEmpty())
        ViewUploadPayment();
}

// The form starts without a receipt: one taken for other charges is no proof for these.
void PaymentsController::ViewUploadPayment()
{
    ui(S("currentImagePayment")).setPicture(QImage());
    SetPanel(S("UploadPayment"));
}

// slot is the name of the picture widget to fill, so one handler can serve both
// currentImagePayment and currentImagePaymentPartial.
void PaymentsController::TakeReceipt(const QString& slot, const QImage& cut)
{
    ui(slot).setPicture(cut);
    m_cutterPanel.Close();
}

void PaymentsController::UploadPaymentHandled()
{
    if (listPaymentCheckout.isEmpty()) {
        ShowAlert(kPaymentTitle, S("Debes seleccionar un pago"), 1);
        return;
    }
    const Widget& picture = ui(S("currentImagePayment"));
    if (!picture.hasPicture()) {
        ShowAlert(kPaymentTitle, S("Debes agregar una imagen para comprobar el pago"), 1);
        return;
    }
    // The checkout holds shared pointers, while SendReceipt takes plain values so that the partial
    // list can use it as well.
    QList<PaymentUser> charges;
    for (const auto& charge : std::as_const(listPaymentCheckout))
        charges.append(*charge);
    SendReceipt(charges, ui(S("dplMethodPaymentImage")).text(), picture.picture());
}

void PaymentsController::UploadPaymentPartialHandled()
{
    if (listPaymentCheckoutPartial.isEmpty()) {
        ShowAlert(kPaymentTitle, S("Debes seleccionar un pago"), 1);
        return;
    }
    const Widget& picture = ui(S("currentImagePaymentPartial"));
    if (!picture.hasPicture()) {
        ShowAlert(kPaymentTitle, S("Debes agregar una imagen para comprobar el abono"), 1);
        return;
    }
    SendReceipt(listPaymentCheckoutPartial, ui(S("dplMethodPaymentImagePartial")).text(), picture.picture());
}

void PaymentsController::SendReceipt(const QList<PaymentUser>& charges, const QString& method, const QImage& picture)
{
    ShowLoader(S("Subiendo imagen de pago"));
    Form form;
    addUserAndProperty(form);
    form.AddField(S("Payments"), paymentsField(charges));
    form.AddField(S("paymentMethod"), method);
    form.AddPicture(S("payment"), picture, S("payment.png"));
    // On a refused upload the checkout and the picture stay, so the resident can send them again
    // without choosing anew.
    ServerConnect::Instance()->Post(S("UploadImagePayment"), form, this, [this](const RequestResult& result) {
        if (!AnswerCheck::Upload(this, S("No se ha subido la imágen del pago"), S("Error al registrar pago"))(result))
            return;
        ShowAlert(kPaymentTitle, S("Se ha registrado tu pago, el administrador realizará el proceso de validación"), 0);
        AfterPayment();
        Return();
    });
}

void PaymentsController::AfterPayment()
{
    // The receipt went with the charges it proves.
    ui(S("currentImagePayment")).setPicture(QImage());
    // Emptied before the statement is asked for again. The checkout finds its charges by pointer,
    // not by Id, so leftovers would not match charges built from a new answer.
    EmptyCheckout();
    GetAllDetailPayments();
}

// ---- the web payment page

bool PaymentsController::OpenWebPayment(const QList<const PaymentUser*>& charges)
{
    // The return value tells whether the page opened, not whether anything was paid; both callers
    // keep their selection on false.
    const QUrl address = R::WebPaymentAddress(AppDataConfig::Instance()->UrlWeb, AppDataConfig::Instance()->UserId(),
        AppDataConfig::Instance()->PropertyId(), R::PayData(charges));
    return ExternalAddress::OpenWebPage(address);
}

void PaymentsController::PayOnline()
{
    if (listPaymentCheckout.isEmpty())
        return;
    // Borrowed pointers: the checkout shares ownership of the charges, so they must be used before
    // EmptyCheckout lets go of them.
    QList<const PaymentUser*> charges;
    for (const auto& charge : std::as_const(listPaymentCheckout))
        charges.append(charge.get());
    // A page that did not open leaves the selection to try again.
    if (!OpenWebPayment(charges))
        return;
    EmptyCheckout();
    GetAllDetailPayments();
}

void PaymentsController::PayOnlinePartial()
{
    if (listPaymentCheckoutPartial.isEmpty())
        return;
    QList<const PaymentUser*> charges;
    // These point at the list's own elements. as_const keeps the loop from detaching the list, and
    // the list must not change until the page call is over.
    for (const PaymentUser& charge : std::as_const(listPaymentCheckoutPartial))
        charges.append(&charge);
    if (!OpenWebPayment(charges))
        return;
    EmptyCheckout();
    m_partial.clear();
    GetAllDetailPayments();
}

// ---- partial payment

void PaymentsController::ViewPartialUser()
{
    // The form starts without a receipt: the last one belongs to charges already paid.
    ui(S("currentImagePaymentPartial")).setPicture(QImage());
    SetPanel(S("PartialUser"));
}

void PaymentsController::GetPartialPaymentsHandled()
{
    RequestPartialPayments(S("txtAmountPartial"), AppDataConfig::Instance()->UserId(),
        AppDataConfig::Instance()->PropertyId(), listPaymentCheckoutPartial, m_partial);
}

// The amount field, resident, list and table are passed in, so the same calculation can fill
// another form. charges and table are captured by reference and written when the answer arrives,
// so they must outlive the request: pass members, not locals.
void PaymentsController::RequestPartialPayments(
    const QString& amountField, int residentId, int residentPropertyId, QList<PaymentUser>& charges, ListModel& table)
{
    const QString typed = ui(amountField).text();
    if (typed.trimmed().isEmpty()) {
        ShowAlert(kPartialTitle, S("Debes escribir el monto para calcular el abono"), 1);
        return;
    }
    const auto amount = R::ReadAmount(typed);
    if (!amount)
        return;
    if (*amount <= 0) {
        ShowAlert(kPartialTitle, S("El abono debe ser mayor a cero"), 1);
        return;
    }
    ShowLoader(S("Calculando pagos para liquidar"));
    Form form;
    form.AddField(S("idUser"), residentId);
    form.AddField(S("PropertyId"), residentPropertyId);
    form.AddField(S("Amount"), R::PlainNumberText(*amount));
    ServerConnect::Instance()->Post(
        S("GetPartialPayments"), form, this, [this, &charges, &table](const RequestResult& result) {
            // A refused or unreadable answer leaves the earlier charges and table in place. The
            // list is stored first and the table is then drawn from it, so what is shown is what
            // gets paid.
            if (const auto received = PartialChargesIn(result)) {
                charges = *received;
                FillPartialTable(table, charges);
            }
        });
}

// Tells two cases apart: no value means the answer was refused or could not be decoded, an empty
// list means it was accepted without an entry, and that clears the table.
std::optional<QList<PaymentUser>> PaymentsController::PartialChargesIn(const RequestResult& result)
{
    const auto envelope = AnswerCheck::Refusal(this, kPartialTitle)(result);
    if (!envelope)
        return std::nullopt;
    const auto first = envelope->EntryAt(0);
    if (!first)
        return QList<PaymentUser>();
    const auto list = decodePayload<JsonList<PaymentUser>>(*first, S("partial payments"));
    if (!list)
        return std::nullopt;
    QList<PaymentUser> charges(*list);
    // Rounded before the caller stores the list, so the table, the receipt and the web page work
    // with the same figures.
    for (PaymentUser& charge : charges)
        R::RoundToCents(charge);
    return charges;
}

void PaymentsController::FillPartial(const QList<PaymentUser>& charges)
{
    FillPartialTable(m_partial, charges);
}

void PaymentsController::FillPartialTable(ListModel& table, const QList<PaymentUser>& charges)
{
    table.clear();
    for (const PaymentUser& charge : charges) {
        ViewState& item = table.append(charge);
        item(S("Period")).setText(R::ListPeriod(charge.MonthPay, charge.YearPay));
        item(S("Amount")).setText(display::SpacedAmount(charge.PendingAmountPayment));
        item(S("Concept")).setText(charge.Name);
        // A charge with Partial status has its three texts coloured; the others keep the row's own
        // colour.
        if (charge.Status == PaymentStatus::Partial)
            for (const char* text : { "Period", "Amount", "Concept" })
                item(QString::fromLatin1(text)).setColor(PaymentColors::inactivePropertyColor);
    }
}

// ---- history and status

void PaymentsController::ViewHistoryHandled()
{
    if (!currentPayUser)
        return;
    SetPanel(S("History"));
    GetPaymentHistory(currentPayUser->Id);
}

void PaymentsController::GetPaymentHistory(int paymentId)
{
    ShowLoader(QString());
    Form form;
    form.AddField(S("idUser"), AppDataConfig::Instance()->UserId());
    form.AddField(S("PaymentId"), paymentId);
    ServerConnect::Instance()->Post(
        S("GetPaymentHistory"), form, this, [this](const RequestResult& result) { ShowHistoryAnswer(result); });
}

void PaymentsController::ShowHistoryAnswer(const RequestResult& result)
{
    const auto envelope = AnswerCheck::Refusal(this, S("Historial de pagos"))(result);
    if (!envelope)
        return;
    const auto list = envelope->Decode<JsonList<PaymentUser>>(S("ListPayments"));
    if (!list)
        return;
    listPaymentHistory = *list;
    FillHistory(listPaymentHistory);
}

void PaymentsController::FillHistory(const QList<PaymentUser>& entries)
{
    m_history.clear();
    for (const PaymentUser& entry : entries) {
        ViewState& item = m_history.append(entry);
        // Month 3, year 2025 and name Agua give "3-2025 Agua". The name goes in last because a
        // later arg would take a %1 inside it for a marker.
        item(S("Name")).setText(QStringLiteral("%1-%2 %3").arg(entry.MonthPay).arg(entry.YearPay).arg(entry.Name));
        item(S("btnView")).setText(entry.Image);
        item(S("btnDownload")).setShown(!entry.Image.isEmpty());
    }
}

void PaymentsController::DownloadHistoryImage(int row)
{
    if (const PaymentUser* entry = m_history.record<PaymentUser>(row))
        DownloadImage(entry->Image);
}

// Strict parsing rejects a malformed address, such as one with a bare space, where Qt's default
// mode would repair it.
void PaymentsController::DownloadImage(const QString& address)
{
    // The address comes from the server: only a web page leaves the app.
    ExternalAddress::OpenWebPage(QUrl(address, QUrl::StrictMode));
}

// Sends no picture, just the charge's Id, its period and the wanted status. The status is not
// changed locally: the statement is asked for again once the server accepts.
void PaymentsController::UploadPayment(const PaymentUser& charge, const QString& status)
{
    ShowLoader(S("Sincronizando información"));
    Form form;
    addUserAndProperty(form);
    form.AddField(S("PaymentId"), charge.Id);
    form.AddField(S("MonthPay"), charge.MonthPay);
    form.AddField(S("YearPay"), charge.YearPay);
    form.AddField(S("status"), status);
    ServerConnect::Instance()->Post(S("UpdateStatusPayment"), form, this, [this](const RequestResult& result) {
        if (!paymentRegistrationCheck(this)(result))
            return;
        ShowAlert(kPaymentTitle, S("Se ha registrado tu pago"), 0);
        GetAllDetailPayments();
    });
}

} // namespace velmora
