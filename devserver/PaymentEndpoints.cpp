/*
 * Answers the client's calls about a property's charges, receipts and payment reminders. Each
 * handler opens a session, settles which property the caller may use, validates the fields, lets
 * Payments or a statement on payment_reminders do the work, and packs the result with Envelope. A
 * handler refuses by throwing a Refusal, so code after a check can rely on it. Charges named by
 * the client are read again from the database, and only the server's copy decides what is owed.
 * The handlers that change charges do so in one Transaction and refresh the financial status
 * before the commit.
 */
#include "Accounts.h"
#include "ApiRegistry.h"
#include "Cents.h"
#include "Endpoints.h"
#include "Envelope.h"
#include "Media.h"
#include "Payments.h"
#include "Schema.h"
#include "ServerContext.h"
#include "ServerTime.h"

#include <QDateTime>
#include <QSet>

namespace velmora::devserver {

namespace {

const QString kNotYourPayment = QStringLiteral("El pago no pertenece al usuario");
const QString kReceiptFirst
    = QStringLiteral("Para avisar de un pago sube su comprobante; la administración lo validará");
// The only types saveReminder accepts. They are compared exactly, so "mensual" in lower case is
// refused.
const QStringList kReminderTypes = { QStringLiteral("Nunca"), QStringLiteral("Semanal"), QStringLiteral("Quincenal"),
    QStringLiteral("Mensual"), QStringLiteral("Semestral") };

QDate todayUtc()
{
    return ServerTime::todayUtc();
}

// The property whose payments the request reads: the caller's own (with access to its payments),
// or, for the association's staff, a resident's, whom idUser names.
qint64 paymentsProperty(const ApiRequest& req, Database::Session& s)
{
    // The request must carry a user, since the pointer is dereferenced unchecked.
    const qint64 caller = req.user()->id;
    const qint64 userId = req.integer(QStringLiteral("idUser"));
    const qint64 propertyId = req.integer(QStringLiteral("PropertyId"));
    if (userId == caller) {
        Payments::requirePaymentAccess(s, caller, propertyId);
        return propertyId;
    }
    // Staff rights are judged by the association that the property belongs to in the database, not
    // by an AssociationId the request may carry.
    if (!Payments::isStaffOf(s, caller, Payments::associationOf(s, propertyId)))
        throw Refusal::error(QStringLiteral("El token de autorización no corresponde al usuario"));
    // Being staff is not enough: the resident and the property come as two separate fields, and
    // this makes sure that they belong together.
    if (!Accounts::isLinked(s, userId, propertyId))
        throw Refusal::error(QStringLiteral("La propiedad no pertenece al usuario"));
    return propertyId;
}

// The caller's own property, with access to its payments.
qint64 ownPaymentsProperty(const ApiRequest& req, Database::Session& s)
{
    // Unlike paymentsProperty, this does not compare idUser with the signed-in user. Both handlers
    // that use it are registered with Access::User.
    const qint64 userId = req.integer(QStringLiteral("idUser"));
    const qint64 propertyId = req.integer(QStringLiteral("PropertyId"));
    Payments::requirePaymentAccess(s, userId, propertyId);
    return propertyId;
}

QDate readDate(const ApiRequest& req, const QString& field)
{
    // Text of another form and impossible days such as 2023-02-30 give an invalid date, not an
    // error, so each caller has to test isValid().
    return QDate::fromString(req.text(field).trimmed(), QStringLiteral("yyyy-MM-dd"));
}

// The charges a receipt is for, as the server holds them, each with the part the resident pays
// as its pending amount (at most what it owes). Charges already paid or under review are left out.
QList<PaymentUser> chargesToPay(
    Database::Session& s, qint64 propertyId, const QList<PaymentUser>& sent, const MediaStore& media)
{
    QList<PaymentUser> toPay;
    QSet<int> seen;
    for (const PaymentUser& wanted : sent) {
        // An id that is not a charge of this property refuses the whole request, whereas a charge
        // that is no longer owed is merely skipped below.
        auto held = Payments::charge(s, propertyId, wanted.Id, media);
        if (!held)
            throw Refusal::error(QStringLiteral("El pago no pertenece a la propiedad"));
        // If the client lists a charge twice, the first entry counts and the second is ignored, so
        // it is not paid twice in one payment.
        if (seen.contains(held->Id) || !Payments::isOwed(held->Status))
            continue;
        seen.insert(held->Id);
        // The copy's pending amount now means "paid by this receipt". Code that needs what the
        // charge still owes has to read the charge again, as uploadReceipt does.
        held->PendingAmountPayment = Payments::fromCents(Payments::paidPart(wanted, *held));
        toPay.append(*held);
    }
    return toPay;
}

QList<std::pair<qint64, qint64>> partsOf(const QList<PaymentUser>& charges)
{
    // Pairs each charge's id with its part in cents. It expects the list from chargesToPay: a
    // charge 7 with 350.50 to pay becomes { 7, 35050 }.
    QList<std::pair<qint64, qint64>> parts;
    for (const PaymentUser& c : charges)
        parts.append({ c.Id, Payments::toCents(c.PendingAmountPayment) });
    return parts;
}

ResponseAPI statement(ApiRequest& req)
{
    auto s = req.db().session();
    const qint64 propertyId = paymentsProperty(req, s);
    if (req.integer(QStringLiteral("AssociationId")) != Payments::associationOf(s, propertyId))
        throw Refusal::error(QStringLiteral("La propiedad no pertenece a la asociación"));
    const QDate from = readDate(req, QStringLiteral("period"));
    const QDate to = readDate(req, QStringLiteral("period2"));
    // Both ends may be the same day; only an end before the start is refused.
    if (!from.isValid() || !to.isValid() || to < from)
        throw Refusal::warning(QStringLiteral("El periodo no es válido"));
    // Runs before the statement is built, so that the statement is read after the status has been
    // brought up to today.
    Payments::refreshFinancialStatus(s, propertyId, todayUtc());
    // Only the exact text "Services" narrows the statement to the "Servicio" charges; with
    // anything else the whole statement is returned.
    const bool services = req.value(QStringLiteral("Area")) == QStringLiteral("Services");
    const PaymentData data = Payments::statement(s, propertyId, from, to, req.context().media, ServerTime::nowUtc(),
        services ? QStringLiteral("Servicio") : QString());
    ResponseAPI reply = Envelope::success(QStringLiteral("Estado de cuenta"));
    Envelope::addJson(reply, QStringLiteral("PaymentData"), data);
    return reply;
}

ResponseAPI uploadReceipt(ApiRequest& req)
{
    const qint64 userId = req.integer(QStringLiteral("idUser"));
    const MediaStore& media = req.context().media;
    auto s = req.db().session();
    const qint64 propertyId = ownPaymentsProperty(req, s);
    const auto sent = json::fromJson<JsonList<PaymentUser>>(req.text(QStringLiteral("Payments")).toUtf8());
    // Text that cannot be read as a list and a list without entries are told apart, because they
    // get different messages.
    if (!sent || !sent->isPresent())
        throw Refusal::warning(QStringLiteral("La lista de pagos no es válida"));
    if (sent->isEmpty())
        throw Refusal::warning(QStringLiteral("Debes seleccionar un pago"));
    const QString method = req.text(QStringLiteral("paymentMethod")).trimmed();
    if (method.isEmpty())
        throw Refusal::warning(QStringLiteral("Debes seleccionar un método de pago"));
    const UploadedFile* picture = req.file(QStringLiteral("payment"));
    if (!picture)
        throw Refusal::warning(QStringLiteral("Debes agregar una imagen para comprobar el pago"));
    if (!isAcceptablePng(picture->content))
        throw Refusal::warning(QStringLiteral("La imagen no es válida"));
    // The last check that can refuse the request comes before the picture is stored, so a refused
    // request leaves no file behind. The result can be empty although the client sent charges,
    // when none of them is owed any more.
    const QList<PaymentUser> toPay = chargesToPay(s, propertyId, *sent, media);
    if (toPay.isEmpty())
        throw Refusal::warning(QStringLiteral("Los pagos seleccionados ya fueron pagados o están en revisión"));

    const QString prefix = QString::number(userId);
    // The file is written before the transaction because the payment and the charges record its
    // name. A database rollback does not undo a file, hence the removal in the catch block.
    const QString stored = media.storePicture(Payments::kReceiptFolder, prefix, picture->content);
    try {
        Transaction tx(s);
        Payments::NewPayment payment { userId, propertyId, QStringLiteral("Receipt"), method, Payments::kStandby, 0,
            stored, {}, partsOf(toPay) };
        // Only charges paid in full count for the discount. If one owes 500 and gets 500 while
        // another owes 800 and gets 300, only the first goes into whole. The charges are read
        // again because toPay holds the paid parts, and this must happen before the payment is
        // recorded. The comparison is exact, so fromCents has to give the same value as the charge
        // read from the database.
        QList<PaymentUser> whole;
        for (const PaymentUser& c : toPay) {
            if (Payments::charge(s, propertyId, c.Id, media)->PendingAmountPayment == c.PendingAmountPayment)
                whole.append(c);
        }
        payment.discountCents = Payments::discountCents(whole);
        Payments::recordPayment(s, payment);
        QList<qint64> ids;
        for (const PaymentUser& c : toPay)
            ids.append(c.Id);
        Payments::markStandby(s, ids, stored);
        // Inside the transaction, so that the payment, the charges' status and the financial
        // status are saved together or not at all.
        Payments::refreshFinancialStatus(s, propertyId, todayUtc());
        tx.commit();
    } catch (...) {
        // Leaving the try block has already destroyed tx, so the picture is removed after the
        // transaction has ended. The rethrow passes the original error on.
        media.removePicture(Payments::kReceiptFolder, prefix, stored);
        throw;
    }
    return Envelope::success(QStringLiteral("Se ha registrado tu pago"));
}

ResponseAPI partialPayments(ApiRequest& req)
{
    auto s = req.db().session();
    const qint64 propertyId = paymentsProperty(req, s);
    // An unreadable amount and one of zero or less are refused with different messages, so the
    // sign is checked only after the text has been read.
    const auto amount = Cents::read(req.text(QStringLiteral("Amount")));
    if (!amount)
        throw Refusal::warning(QStringLiteral("El monto del abono no es válido"));
    if (*amount <= 0)
        throw Refusal::warning(QStringLiteral("El abono debe ser mayor a cero"));
    const QList<PaymentUser> owed = Payments::owedCharges(s, propertyId, req.context().media);
    if (owed.isEmpty())
        throw Refusal::warning(QStringLiteral("No hay pagos pendientes por liquidar"));
    // Only works out which charges the amount would settle. This handler records no payment and
    // changes no status.
    JsonList<PaymentUser> settled(Payments::settleOldestFirst(owed, *amount));
    settled.setPresent(true);
    ResponseAPI reply = Envelope::success(QStringLiteral("Pagos que liquida el abono"));
    Envelope::addJson(reply, QStringLiteral("Payments"), settled);
    return reply;
}

// A resident may only put a charge whose receipt waits for review back under review ("Standby");
// staff of the association may set any status on their own property's charges.
ResponseAPI updateStatus(ApiRequest& req)
{
    const qint64 userId = req.integer(QStringLiteral("idUser"));
    auto s = req.db().session();
    const qint64 propertyId = ownPaymentsProperty(req, s);
    const qint64 chargeId = req.integer(QStringLiteral("PaymentId"));
    const qint64 month = req.integer(QStringLiteral("MonthPay"));
    const qint64 year = req.integer(QStringLiteral("YearPay"));
    const QString status = req.text(QStringLiteral("status")).trimmed();
    const auto held = Payments::charge(s, propertyId, chargeId, req.context().media);
    // The month and year must match the charge as well as its id, so a request with a mismatched
    // period cannot change another month's charge.
    if (!held || held->MonthPay != month || held->YearPay != year)
        throw Refusal::error(QStringLiteral("El pago no pertenece a la propiedad"));
    if (!Payments::isKnownStatus(status))
        throw Refusal::warning(QStringLiteral("El estatus del pago no es válido"));
    const bool staff = Payments::isStaffOf(s, userId, Payments::associationOf(s, propertyId));
    if (status != Payments::kStandby && !staff)
        throw Refusal::warning(QStringLiteral("Solo la administración puede asignar ese estatus"));
    // This check and the next apply to staff too: nobody can put a charge that is no longer owed,
    // or one without a receipt waiting, into Standby.
    if (status == Payments::kStandby && !Payments::isOwed(held->Status))
        throw Refusal::warning(QStringLiteral("El pago ya fue registrado"));
    // Waiting for validation needs something to validate: a receipt whose review is pending.
    if (status == Payments::kStandby && !Payments::isUnderReview(s, chargeId))
        throw Refusal::warning(kReceiptFirst);

    Transaction tx(s);
    // Marking a charge as paid also records a payment, for the amount that was pending when held
    // was read. A charge with 300.00 pending gets one part of 30000 cents.
    if (status == Payments::kPay) {
        Payments::recordPayment(s,
            { userId, propertyId, QStringLiteral("Validation"), QStringLiteral("Aviso de pago"), status, 0, {}, {},
                { { chargeId, Payments::toCents(held->PendingAmountPayment) } } });
    }
    // No picture comes with this request, so markStandby gets an empty receipt name, where
    // uploadReceipt passes the stored one.
    if (status == Payments::kStandby)
        Payments::markStandby(s, { chargeId }, {});
    else
        Payments::setStatus(s, chargeId, status);
    Payments::refreshFinancialStatus(s, propertyId, todayUtc());
    tx.commit();
    return Envelope::success(QStringLiteral("Se ha actualizado el estatus del pago"));
}

ResponseAPI paymentHistory(ApiRequest& req)
{
    const qint64 userId = req.integer(QStringLiteral("idUser"));
    const qint64 chargeId = req.integer(QStringLiteral("PaymentId"));
    auto s = req.db().session();
    // The property is looked up from the charge, as this request carries none. An unknown charge
    // and one of a property not linked to the user get the same answer, so the reply does not
    // reveal which ids exist.
    const auto propertyId = Payments::propertyOfCharge(s, chargeId);
    if (!propertyId || !Accounts::isLinked(s, userId, *propertyId))
        throw Refusal::error(kNotYourPayment);
    Payments::requirePaymentAccess(s, userId, *propertyId);
    JsonList<PaymentUser> list(Payments::history(s, chargeId, req.context().media));
    list.setPresent(true);
    ResponseAPI reply = Envelope::success(QStringLiteral("Historial del pago"));
    Envelope::addJson(reply, QStringLiteral("ListPayments"), list);
    return reply;
}

PaymentReminder readReminder(const Statement& st)
{
    // The column numbers follow the SELECT in reminders; changing the order there means changing
    // it here.
    PaymentReminder r;
    r.Id = int(st.integer(0));
    r.Concept = st.text(1);
    r.Type = st.text(2);
    r.Status = st.text(3);
    r.RegisterDate = QDateTime::fromString(st.text(4), Qt::ISODate).toUTC();
    const QDate date = QDate::fromString(st.text(5), Qt::ISODate);
    // Midnight in the machine's local time, unlike RegisterDate, which is converted to UTC.
    r.PaymentDate = QDateTime(date, QTime(0, 0));
    // Derived from the date rather than stored: 2024-03-15 gives 15, and an unreadable date gives
    // 0.
    r.DayOfMonth = date.day();
    return r;
}

ResponseAPI reminders(ApiRequest& req)
{
    const qint64 userId = req.integer(QStringLiteral("idUser"));
    auto s = req.db().session();
    const qint64 propertyId = requireLinkedProperty(req, s, userId, QStringLiteral("PropertyId"));
    Payments::requirePaymentAccess(s, userId, propertyId);
    // Filtered by user as well as property, so residents who share a property do not see each
    // other's reminders. Dates are saved as ISO text, whose alphabetical order is also the order
    // in time; the id settles ties.
    Statement st = s.prepare("SELECT id, concept, type, status, registered_at, payment_date FROM payment_reminders"
                             " WHERE user_id = ?1 AND property_id = ?2 ORDER BY payment_date, id");
    st.bindAll(userId, propertyId);
    JsonList<PaymentReminder> list;
    list.setPresent(true);
    while (st.step())
        list.append(readReminder(st));
    ResponseAPI reply = Envelope::success(QStringLiteral("Recordatorios de pago"));
    Envelope::addJson(reply, QStringLiteral("ListReminders"), list);
    return reply;
}

ResponseAPI saveReminder(ApiRequest& req)
{
    const qint64 userId = req.integer(QStringLiteral("idUser"));
    auto s = req.db().session();
    const qint64 propertyId = requireLinkedProperty(req, s, userId, QStringLiteral("PropertyId"));
    Payments::requirePaymentAccess(s, userId, propertyId);
    const QString text = req.text(QStringLiteral("Concept")).trimmed();
    const QString type = req.text(QStringLiteral("Type")).trimmed();
    const QDate date = readDate(req, QStringLiteral("DatePayment"));
    // The field's name is spelled this way in the request, so it has to stay as it is.
    const qint64 reminderId = req.integer(QStringLiteral("idRemminder"));
    if (text.isEmpty())
        throw Refusal::warning(QStringLiteral("Debes registrar los datos del formulario"));
    if (!kReminderTypes.contains(type))
        throw Refusal::warning(QStringLiteral("El tipo de recordatorio no es válido"));
    if (!date.isValid())
        throw Refusal::warning(QStringLiteral("La fecha del recordatorio no es válida"));
    // Only 0 creates a reminder. Any other id, even a negative one, goes to the UPDATE and must
    // match an existing row.
    if (reminderId == 0) {
        // Leaves out status and registered_at, so the values that readReminder later finds there
        // come from the table itself.
        s.prepare("INSERT INTO payment_reminders (user_id, property_id, concept, type, payment_date)"
                  " VALUES (?1, ?2, ?3, ?4, ?5)")
            .bindAll(userId, propertyId, text, type, date.toString(Qt::ISODate))
            .run();
        return Envelope::success(QStringLiteral("Se ha guardado el recordatorio"));
    }
    // The user and property in the WHERE clause are the ownership check: an id that belongs to
    // someone else matches no row.
    s.prepare("UPDATE payment_reminders SET concept = ?4, type = ?5, payment_date = ?6"
              " WHERE id = ?1 AND user_id = ?2 AND property_id = ?3")
        .bindAll(reminderId, userId, propertyId, text, type, date.toString(Qt::ISODate))
        .run();
    // Has to follow the UPDATE directly, because the count belongs to the latest change. SQLite
    // counts matched rows even when the values stay the same, so saving an unchanged reminder
    // succeeds.
    if (s.changes() == 0)
        throw Refusal::error(QStringLiteral("El recordatorio no pertenece al usuario"));
    return Envelope::success(QStringLiteral("Se ha guardado el recordatorio"));
}

} // namespace

// The two calls registered with OnBehalf are the ones whose handlers use paymentsProperty, which
// checks staff rights itself. The other handlers take idUser as the caller, so they must not be
// moved to OnBehalf without such a check.
void addPaymentEndpoints(ApiRegistry& api)
{
    // idUser (the caller, or a resident for the association's staff), AssociationId, period,
    // period2 ("yyyy-MM-dd"), PropertyId -> "PaymentData": the statement of those months; with
    // Area "Services", only its metered-service charges.
    api.add(QStringLiteral("GetAllDetailPayments"), Access::OnBehalf, &statement);
    // idUser, PropertyId -> "ListReminders".
    api.add(QStringLiteral("GetReminderPayment"), Access::User, &reminders);
    // idUser, PropertyId, DatePayment, Concept, Type, idRemminder (0: a new one).
    api.add(QStringLiteral("SaveReminderPayment"), Access::User, &saveReminder);
    // idUser, PropertyId, Payments (JSON list of PaymentUser), paymentMethod, file payment (PNG).
    api.add(QStringLiteral("UploadImagePayment"), Access::User, &uploadReceipt);
    // idUser (the caller, or a resident for staff), PropertyId, Amount -> "Payments".
    api.add(QStringLiteral("GetPartialPayments"), Access::OnBehalf, &partialPayments);
    // idUser, PropertyId, PaymentId (a charge), MonthPay, YearPay, status.
    api.add(QStringLiteral("UpdateStatusPayment"), Access::User, &updateStatus);
    // idUser, PaymentId (a charge) -> "ListPayments": the payments that covered it.
    api.add(QStringLiteral("GetPaymentHistory"), Access::User, &paymentHistory);
}

} // namespace velmora::devserver
