// The association's staff ("Administrador", "Finanzas") on a resident's payments: registering
// charges as paid, in full or in part, and approving or rejecting an uploaded receipt.

#include "Accounts.h"
#include "ApiRegistry.h"
#include "Cents.h"
#include "Endpoints.h"
#include "Envelope.h"
#include "Payments.h"
#include "Schema.h"
#include "ServerContext.h"
#include "ServerTime.h"

#include <QDateTime>
#include <QSet>
#include <QTimeZone>

#include <cmath>

namespace velmora::devserver {

namespace {

const QString kNotStaff = QStringLiteral("Solo la administración puede validar pagos");
// A custom amount or a metered charge: at most a billion pesos, in cents.
constexpr qint64 kLargestCharge = 100'000'000'000;

// The day handed to refreshFinancialStatus after each change to charges, so every handler here
// judges what is due by the same UTC calendar.
QDate todayUtc()
{
    return ServerTime::todayUtc();
}

// The caller, who must hold a staff role in the association of that property.
qint64 requireStaff(const ApiRequest& req, Database::Session& s, qint64 propertyId)
{
    // The association is worked out from the property, so the role is checked where that property
    // belongs. Callers must go on using the same property id, or one checked in the same
    // association, for what they change afterwards.
    const qint64 caller = req.user()->id;
    if (!Payments::isStaffOf(s, caller, Payments::associationOf(s, propertyId)))
        throw Refusal::error(kNotStaff);
    return caller;
}

// idUser (the resident), PropertyId (the resident's), idUserValidator (the caller), Payments
// (JSON list of PaymentUser with the amounts to register), DateValidation ("yyyy-MM-dd"),
// paymentMethod, AditionalInfo.
ResponseAPI registerPayments(ApiRequest& req)
{
    // All checks and the choice of charges come first and only read; the writes start at the
    // transaction below. A refusal on the way down therefore leaves the payments and charges as
    // they were.
    auto s = req.db().session();
    const qint64 residentId = req.integer(QStringLiteral("idUser"));
    const qint64 propertyId = req.integer(QStringLiteral("PropertyId"));
    const qint64 caller = requireStaff(req, s, propertyId);
    // The validator named in the form must be the token's own user, since that id is what gets
    // stored as validated_by.
    if (req.integer(QStringLiteral("idUserValidator")) != caller)
        throw Refusal::error(QStringLiteral("El token de autorización no corresponde al usuario"));
    if (!Accounts::isLinked(s, residentId, propertyId))
        throw Refusal::error(QStringLiteral("La propiedad no pertenece al usuario"));
    // A date that does not exist, such as "2023-02-30", comes back invalid just like text in
    // another format, and both get the warning.
    const QDate date
        = QDate::fromString(req.text(QStringLiteral("DateValidation")).trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        throw Refusal::warning(QStringLiteral("Fecha de validación de pago incorrecta"));
    const QString method = req.text(QStringLiteral("paymentMethod")).trimmed();
    if (method.isEmpty())
        throw Refusal::warning(QStringLiteral("Debes seleccionar un método de pago"));
    const auto sent = json::fromJson<JsonList<PaymentUser>>(req.text(QStringLiteral("Payments")).toUtf8());
    if (!sent || !sent->isPresent())
        throw Refusal::warning(QStringLiteral("La lista de pagos no es válida"));
    if (sent->isEmpty())
        throw Refusal::warning(QStringLiteral("Seleciona un pago para validar"));

    const MediaStore& media = req.context().media;
    // Pairs of charge id and cents to take off it. The same list goes to recordPayment and to
    // applyPaidParts, so the stored payment and the charges agree on each part.
    QList<std::pair<qint64, qint64>> parts;
    QSet<qint64> seen;
    for (const PaymentUser& wanted : *sent) {
        // The charge is loaded by its id within this property, and its state comes from the
        // database, not from the client's list. One id from another property refuses the whole
        // request.
        const auto held = Payments::charge(s, propertyId, wanted.Id, media);
        if (!held)
            throw Refusal::error(QStringLiteral("El pago no pertenece a la propiedad"));
        // Repeated charges and those no longer owed are passed over without an error. If ids 7, 7
        // and 9 are sent and 9 is already paid, one part remains, for 7. Without the set, a charge
        // listed twice would be paid twice.
        if (seen.contains(held->Id) || !Payments::isOwed(held->Status))
            continue;
        seen.insert(held->Id);
        parts.append({ held->Id, Payments::paidPart(wanted, *held) });
    }
    if (parts.isEmpty())
        throw Refusal::warning(QStringLiteral("Los pagos seleccionados ya fueron pagados o están en revisión"));

    // The payment, its validation marks, the charges and the financial status are committed
    // together, so a payment is not kept without its effect on the charges.
    Transaction tx(s);
    const qint64 paymentId = Payments::recordPayment(s,
        { residentId, propertyId, QStringLiteral("Validation"), method, Payments::kPay, 0, {},
            req.text(QStringLiteral("AditionalInfo")).trimmed(), parts });
    // validated_at is the moment of this request, while paid_at is the day staff entered. It is
    // set at noon UTC, so "2024-05-10" is stored as "2024-05-10T12:00:00Z" and still reads as the
    // 10th in time zones from UTC-12 to UTC+11; midnight would show as the 9th across the
    // Americas.
    s.prepare("UPDATE payments SET validated_by = ?2, validated_at = ?3, paid_at = ?4 WHERE id = ?1")
        .bindAll(paymentId, caller, utcNow(), QDateTime(date, QTime(12, 0), Qt::UTC).toString(Qt::ISODate))
        .run();
    // This has to come before the refresh, which would otherwise work from charges that still owe
    // these parts.
    Payments::applyPaidParts(s, parts);
    Payments::refreshFinancialStatus(s, propertyId, todayUtc());
    tx.commit();
    return Envelope::success(QStringLiteral("Se ha registrado el pago"));
}

// The latest payment under review that covers the charge and the part it covers.
std::optional<std::pair<qint64, qint64>> pendingReview(Database::Session& s, qint64 chargeId)
{
    // A charge can appear in several payments, for example after an earlier receipt was rejected.
    // Both the payment and its row for this charge must still be "Standby"; among those the newest
    // registration wins, and the higher id breaks a tie.
    Statement st = s.prepare("SELECT pc.payment_id, pc.amount_cents FROM payment_charges pc"
                             " JOIN payments p ON p.id = pc.payment_id WHERE pc.charge_id = ?1"
                             " AND p.status = 'Standby' AND pc.decision = 'Standby'"
                             " ORDER BY p.registered_at DESC, p.id DESC LIMIT 1");
    st.bind(1, chargeId);
    if (!st.step())
        return std::nullopt;
    return std::pair { st.integer(0), st.integer(1) };
}

// The charges of a payment that staff approved and that it settled whole, each with its part as
// the amount paid, in the payment's order: what its discount may still stand on.
QList<PaymentUser> approvedWholeParts(
    Database::Session& s, qint64 paymentId, qint64 propertyId, const MediaStore& media)
{
    // Parts that covered only some of a charge have whole = 0 and are left out. rowid gives the
    // order in which the rows were inserted.
    Statement st = s.prepare("SELECT charge_id, amount_cents FROM payment_charges WHERE payment_id = ?1"
                             " AND decision = 'Pay' AND whole = 1 ORDER BY rowid");
    st.bind(1, paymentId);
    // The ids and amounts are read out first, and only then is each charge looked up with queries
    // of its own.
    QList<std::pair<qint64, qint64>> parts;
    while (st.step())
        parts.append({ st.integer(0), st.integer(1) });
    QList<PaymentUser> approved;
    for (const auto& [chargeId, cents] : parts) {
        // A charge that is not found under this property is dropped from the list, so it adds
        // nothing to the discount.
        if (auto c = Payments::charge(s, propertyId, chargeId, media)) {
            // An approved charge has already had its part taken off, so its own pending amount no
            // longer tells what was paid. The part stored with the payment replaces it for the
            // discount.
            c->PendingAmountPayment = Payments::fromCents(cents);
            approved.append(*c);
        }
    }
    return approved;
}

// Once every charge of a payment has its decision, the payment follows them: "Pay" with the
// approved parts (the discount they still earn, never more than granted) when any was approved,
// "Reject" when none was.
void closeWhenDecided(Database::Session& s, qint64 paymentId, qint64 propertyId, qint64 caller, const QString& reason,
    const MediaStore& media)
{
    // In SQLite a comparison gives 1 or 0, so the first two sums are counts. Rows of 50000 "Pay",
    // 30000 "Reject" and 20000 "Standby" give 1, 1 and 50000, and the payment stays open because
    // of the one still waiting.
    Statement st = s.prepare("SELECT SUM(decision = 'Standby'), SUM(decision = 'Reject'),"
                             " COALESCE(SUM(CASE WHEN decision = 'Pay' THEN amount_cents END), 0)"
                             " FROM payment_charges WHERE payment_id = ?1");
    st.bind(1, paymentId);
    // An aggregate without GROUP BY yields exactly one row, so there is no missing row to check
    // for.
    st.step();
    if (st.integer(0) > 0)
        return;
    const bool rejectedSome = st.integer(1) > 0;
    const qint64 approvedCents = st.integer(2);
    Statement granted = s.prepare("SELECT discount_cents FROM payments WHERE id = ?1");
    granted.bind(1, paymentId);
    granted.step();
    qint64 discount = granted.integer(0);
    // With nothing rejected, the granted discount stands as it was. After a rejection it is worked
    // out again from the approved whole parts, and the minimum keeps it from growing.
    if (rejectedSome)
        discount = std::min(discount, Payments::discountCents(approvedWholeParts(s, paymentId, propertyId, media)));
    // Keeps the amount below from going negative. Say 60000 was approved, 40000 rejected, 5000
    // granted and 3000 worked out again: the discount is 3000 and the amount 57000. If all was
    // rejected, approvedCents is 0, so discount and amount are both 0.
    discount = std::min(discount, approvedCents);
    // The payment counts as "Pay" as soon as some approved cents exist. An empty reason keeps the
    // note already there; otherwise the reason given with the last decision replaces it.
    s.prepare("UPDATE payments SET status = ?2, amount_cents = ?3, discount_cents = ?4, validated_by = ?5,"
              " validated_at = ?6, note = CASE WHEN ?7 = '' THEN note ELSE ?7 END WHERE id = ?1")
        .bindAll(paymentId, approvedCents > 0 ? Payments::kPay : Payments::kReject, approvedCents - discount, discount,
            caller, utcNow(), reason)
        .run();
}

// idUser (the caller), PropertyId (the caller's own), Status ("Pay" or "Reject"), PaymentId (a
// charge under review in the same association), AditionalInfo (the reason).
ResponseAPI reviewReceipt(ApiRequest& req)
{
    // Two properties are in play: the caller's own shows the staff role, and the one found from
    // the charge is used for the changes. They must not be mixed up, as the caller usually does
    // not live where the charge belongs.
    auto s = req.db().session();
    const qint64 callerProperty = req.integer(QStringLiteral("PropertyId"));
    if (!Accounts::isLinked(s, req.user()->id, callerProperty))
        throw Refusal::error(QStringLiteral("La propiedad no pertenece al usuario"));
    const qint64 caller = requireStaff(req, s, callerProperty);
    const qint64 chargeId = req.integer(QStringLiteral("PaymentId"));
    const auto propertyId = Payments::propertyOfCharge(s, chargeId);
    // The role was checked for the association of the caller's property, so it only covers charges
    // in that same association. An unknown charge gets the same refusal as one from elsewhere.
    if (!propertyId || Payments::associationOf(s, *propertyId) != Payments::associationOf(s, callerProperty))
        throw Refusal::error(QStringLiteral("El pago no pertenece a la asociación"));
    const QString status = req.text(QStringLiteral("Status")).trimmed();
    const QString reason = req.text(QStringLiteral("AditionalInfo")).trimmed();
    if (status != Payments::kPay && status != Payments::kReject)
        throw Refusal::warning(QStringLiteral("El estatus del pago no es válido"));
    // A rejection needs its reason because it becomes the charge's description and the payment's
    // note. An approval may come without one.
    if (status == Payments::kReject && reason.isEmpty())
        throw Refusal::warning(QStringLiteral("Debes escribir una razón por la cual se rechaza el pago"));
    // Only a charge still under review can be decided, so sending a decision again after a
    // rejection gets this warning and changes nothing.
    const auto held = Payments::charge(s, *propertyId, chargeId, req.context().media);
    if (!held || held->Status != Payments::kStandby)
        throw Refusal::warning(QStringLiteral("El pago no está pendiente de aprobación"));

    Transaction tx(s);
    // This must run before the row's decision is updated below, since it looks for "Standby" rows
    // and would no longer find this one.
    const auto review = pendingReview(s, chargeId);
    // If a charge of 80000 cents is covered by a payment of 50000, the part is 50000. When no
    // payment under review covers it, the decision applies to all it has pending, 80000.
    const qint64 part = review ? review->second : Payments::toCents(held->PendingAmountPayment);
    if (status == Payments::kPay) {
        // Set back to owed, then the part comes off: whole parts settle it, smaller ones leave it "Partial".
        s.prepare("UPDATE charges SET status = 'NoPay' WHERE id = ?1").bind(1, chargeId).run();
        Payments::applyPaidParts(s, { { chargeId, part } });
    } else {
        // The pending amount is left alone, so the charge still owes what it owed before the
        // receipt.
        s.prepare("UPDATE charges SET status = 'Reject', description = ?2 WHERE id = ?1")
            .bindAll(chargeId, reason)
            .run();
    }
    if (review) {
        // The decision is stored before closeWhenDecided counts the rows. In the other order this
        // charge would still count as "Standby" and the payment would never close on its last
        // decision.
        s.prepare("UPDATE payment_charges SET decision = ?3 WHERE payment_id = ?1 AND charge_id = ?2")
            .bindAll(review->first, chargeId, status)
            .run();
        closeWhenDecided(s, review->first, *propertyId, caller, reason, req.context().media);
    }
    Payments::refreshFinancialStatus(s, *propertyId, todayUtc());
    tx.commit();
    return Envelope::success(QStringLiteral("Se ha actualizado el estatus del pago"));
}

// The staff member's target: a resident (idUser) linked to the property (PropertyId) of an
// association in which the caller holds a staff role.
qint64 residentProperty(const ApiRequest& req, Database::Session& s)
{
    // The staff role is checked before the resident's link, so a caller without the role learns
    // nothing about who lives there. The custom payment handlers take their property id from here
    // and so share both checks.
    const qint64 propertyId = req.integer(QStringLiteral("PropertyId"));
    requireStaff(req, s, propertyId);
    if (!Accounts::isLinked(s, req.integer(QStringLiteral("idUser")), propertyId))
        throw Refusal::error(QStringLiteral("La propiedad no pertenece al usuario"));
    return propertyId;
}

// The property's custom payments and the association's concepts, in that order.
ResponseAPI customPaymentsAnswer(Database::Session& s, qint64 propertyId, const QString& message)
{
    JsonList<PaymentUser> custom;
    custom.setPresent(true);
    // The join does not look at the concept's status, so a custom amount stays listed after its
    // concept stops being active. The concepts query below does filter on "Active".
    Statement st = s.prepare("SELECT cp.id, k.name, cp.amount_cents, cp.month, cp.year, k.id FROM custom_payments cp"
                             " JOIN payment_concepts k ON k.id = cp.concept_id WHERE cp.property_id = ?1"
                             " ORDER BY cp.year, cp.month, k.name, cp.id");
    st.bind(1, propertyId);
    while (st.step()) {
        PaymentUser p;
        // This Id is the custom payment's own, the one DeleteCustomPayment takes as
        // CustomPaymentId. The concept's id goes into IdPaymentAssociation.
        p.Id = int(st.integer(0));
        p.Name = st.text(1);
        p.Payment = Payments::fromCents(st.integer(2));
        p.MonthPay = int(st.integer(3));
        p.YearPay = int(st.integer(4));
        p.IdPaymentAssociation = int(st.integer(5));
        custom.append(p);
    }
    JsonList<PaymentUser> concepts;
    concepts.setPresent(true);
    Statement cs = s.prepare("SELECT id, name, amount_cents, type FROM payment_concepts"
                             " WHERE association_id = ?1 AND status = 'Active' ORDER BY name, id");
    cs.bind(1, Payments::associationOf(s, propertyId));
    while (cs.step()) {
        PaymentUser c;
        // In this second list Id is the concept's id, which SaveCustomPayment expects as
        // IdPaymentAssoc.
        c.Id = int(cs.integer(0));
        c.Name = cs.text(1);
        c.Payment = Payments::fromCents(cs.integer(2));
        c.Type = cs.text(3);
        concepts.append(c);
    }
    ResponseAPI reply = Envelope::success(message);
    Envelope::addJson(reply, QStringLiteral("CustomPayments"), custom);
    Envelope::addJson(reply, QStringLiteral("PaymentsAssociation"), concepts);
    return reply;
}

// Changes nothing: after the checks of residentProperty it gives the same two lists that saving
// and deleting answer with, so a client can read all three replies alike.
ResponseAPI customPayments(ApiRequest& req)
{
    auto s = req.db().session();
    const qint64 propertyId = residentProperty(req, s);
    return customPaymentsAnswer(s, propertyId, QStringLiteral("Pagos personalizados"));
}

// idUser, PropertyId, IdPaymentAssoc, Month, Year, Amount: the concept's amount that month. An
// open charge of that month not paid in part takes the amount at once.
ResponseAPI saveCustomPayment(ApiRequest& req)
{
    auto s = req.db().session();
    const qint64 propertyId = residentProperty(req, s);
    const qint64 conceptId = req.integer(QStringLiteral("IdPaymentAssoc"));
    const qint64 month = req.integer(QStringLiteral("Month"));
    const qint64 year = req.integer(QStringLiteral("Year"));
    const auto cents = Cents::read(req.text(QStringLiteral("Amount")));
    // Ties the concept to the association of this property, so an amount cannot be saved against
    // another association's concept.
    Statement known = s.prepare("SELECT 1 FROM payment_concepts WHERE id = ?1 AND association_id = ?2");
    known.bindAll(conceptId, Payments::associationOf(s, propertyId));
    if (!known.step())
        throw Refusal::warning(QStringLiteral("Debes seleccionar un pago de asociación"));
    if (month < 1 || month > 12 || year < 2000 || year > 2100)
        throw Refusal::warning(QStringLiteral("Debes escribir seleccionar el periodo del pago personalizado"));
    // The missing value is tested first, because reading through an empty optional is not allowed.
    // Zero is refused here, and the top limit is itself accepted.
    if (!cents || *cents <= 0 || *cents > kLargestCharge)
        throw Refusal::warning(QStringLiteral("El monto debe ser mayor a 0"));
    Transaction tx(s);
    // There is one row for each property, concept, year and month. Saving the same month again
    // replaces the amount and the author but keeps the row and its id. The ON CONFLICT clause
    // needs a unique index on exactly these four columns.
    s.prepare("INSERT INTO custom_payments (property_id, concept_id, year, month, amount_cents, created_by)"
              " VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (property_id, concept_id, year, month)"
              " DO UPDATE SET amount_cents = excluded.amount_cents, created_by = excluded.created_by")
        .bindAll(propertyId, conceptId, year, month, *cents, req.user()->id)
        .run();
    // Pending equal to amount is what tells that nothing has been paid yet. With a new amount of
    // 45000, a charge of 50000 with 50000 pending becomes 45000 in both columns, while one with
    // 20000 pending is left alone. Both columns must change together to keep that test true.
    s.prepare("UPDATE charges SET amount_cents = ?5, pending_cents = ?5 WHERE property_id = ?1 AND concept_id = ?2"
              " AND year = ?3 AND month = ?4 AND status IN ('NoPay', 'ChargePending') AND pending_cents = amount_cents")
        .bindAll(propertyId, conceptId, year, month, *cents)
        .run();
    Payments::refreshFinancialStatus(s, propertyId, todayUtc());
    tx.commit();
    return customPaymentsAnswer(s, propertyId, QStringLiteral("Se guardó el pago personalizado"));
}

// CustomPaymentId, idUser, PropertyId: the open charge of that month goes back to the concept's amount.
ResponseAPI deleteCustomPayment(ApiRequest& req)
{
    auto s = req.db().session();
    const qint64 propertyId = residentProperty(req, s);
    const qint64 id = req.integer(QStringLiteral("CustomPaymentId"));
    // Concept, year and month are read before the delete, because they are the only way to find
    // the charge that took this amount.
    Statement st = s.prepare("SELECT concept_id, year, month FROM custom_payments WHERE id = ?1 AND property_id = ?2");
    st.bindAll(id, propertyId);
    if (!st.step())
        throw Refusal::warning(QStringLiteral("El pago personalizado no pertenece a la propiedad"));
    const qint64 conceptId = st.integer(0);
    const qint64 year = st.integer(1);
    const qint64 month = st.integer(2);
    Transaction tx(s);
    s.prepare("DELETE FROM custom_payments WHERE id = ?1").bind(1, id).run();
    // The amount comes from the concept as it is now, not from what the charge had before the
    // custom payment. Charges under review, paid or paid in part keep their figures.
    s.prepare("UPDATE charges SET amount_cents = (SELECT amount_cents FROM payment_concepts WHERE id = ?2),"
              " pending_cents = (SELECT amount_cents FROM payment_concepts WHERE id = ?2)"
              " WHERE property_id = ?1 AND concept_id = ?2 AND year = ?3 AND month = ?4"
              " AND status IN ('NoPay', 'ChargePending') AND pending_cents = amount_cents")
        .bindAll(propertyId, conceptId, year, month)
        .run();
    Payments::refreshFinancialStatus(s, propertyId, todayUtc());
    tx.commit();
    return customPaymentsAnswer(s, propertyId, QStringLiteral("Se eliminó el pago personalizado"));
}

// idUser (the caller), PropertyId (the resident's), PaymentId, IdPaymentAssociation, MonthPay,
// YearPay, CurrentRegister, Amount, file service (PNG, optional): a metered charge's reading and
// the amount it charges. A picture that is not one keeps the reading and answers "Warnning".
ResponseAPI registerService(ApiRequest& req)
{
    auto s = req.db().session();
    const qint64 propertyId = req.integer(QStringLiteral("PropertyId"));
    requireStaff(req, s, propertyId);
    const MediaStore& media = req.context().media;
    // The concept and period sent must match the stored charge as well as its id, so a reading
    // meant for another month is refused instead of landing on the wrong charge.
    const auto held = Payments::charge(s, propertyId, req.integer(QStringLiteral("PaymentId")), media);
    if (!held || held->IdPaymentAssociation != req.integer(QStringLiteral("IdPaymentAssociation"))
        || held->MonthPay != req.integer(QStringLiteral("MonthPay"))
        || held->YearPay != req.integer(QStringLiteral("YearPay")))
        throw Refusal::error(QStringLiteral("El pago no pertenece a la propiedad"));
    if (held->Type != QLatin1String("Servicio"))
        throw Refusal::error(QStringLiteral("El pago no es de un servicio"));
    // A charge paid in part is refused too: the update below sets the pending amount to the full
    // new amount and would wipe out what was already paid.
    if (!Payments::isOwed(held->Status) || held->Status == Payments::kPartial)
        throw Refusal::error(QStringLiteral("El pago ya fue registrado"));
    bool okReading = false;
    // Only whole numbers parse. With a previous reading of 1200, 1200 is accepted as no
    // consumption, while 1199 and "1200.5" are refused.
    const qint64 reading = req.text(QStringLiteral("CurrentRegister")).trimmed().toLongLong(&okReading);
    if (!okReading || reading < held->ServiceQuantityPrevious)
        throw Refusal::error(QStringLiteral("La lectura debe ser mayor o igual a la anterior"));
    const auto amount = Cents::read(req.text(QStringLiteral("Amount")));
    // Unlike a custom payment, a metered charge may be zero.
    if (!amount || *amount < 0 || *amount > kLargestCharge)
        throw Refusal::error(QStringLiteral("El monto del servicio no es válido"));
    const qint64 cents = *amount;
    // A zero amount leaves nothing to collect, so the charge becomes "Pay" at once. Any other
    // amount is owed in full as "NoPay".
    s.prepare("UPDATE charges SET service_quantity = ?2, amount_cents = ?3, pending_cents = ?3,"
              " status = CASE WHEN ?3 = 0 THEN 'Pay' ELSE 'NoPay' END WHERE id = ?1")
        .bindAll(held->Id, reading, cents)
        .run();
    Payments::refreshFinancialStatus(s, propertyId, todayUtc());
    // The picture is looked at only after the reading is stored, and this method opens no
    // Transaction around the two, so the refusal below does not undo the reading.
    if (const UploadedFile* picture = req.file(QStringLiteral("service"))) {
        if (!isAcceptablePng(picture->content))
            throw Refusal::warning(QStringLiteral("Se registró la lectura, pero la imagen no es válida"));
        // The file is stored first and the value storePicture returns goes into the charge, so the
        // row does not point to a picture that failed to be stored.
        const QString stored
            = media.storePicture(QStringLiteral("services"), QString::number(propertyId), picture->content);
        s.prepare("UPDATE charges SET service_image = ?2 WHERE id = ?1").bindAll(held->Id, stored).run();
    }
    return Envelope::success(QStringLiteral("Se ha registrado la lectura del servicio"));
}

} // namespace

// The handlers under OnBehalf are those whose idUser names the resident, not the caller; under
// User, idUser is the caller. Each handler still checks the staff role itself, so a new one must
// call requireStaff or residentProperty.
void addValidationEndpoints(ApiRegistry& api)
{
    api.add(QStringLiteral("UpdateValidatedPayment"), Access::OnBehalf, &registerPayments);
    api.add(QStringLiteral("UpdateStatusPaymentValidation"), Access::User, &reviewReceipt);
    api.add(QStringLiteral("GetCustomPayments"), Access::OnBehalf, &customPayments);
    api.add(QStringLiteral("SaveCustomPayment"), Access::OnBehalf, &saveCustomPayment);
    api.add(QStringLiteral("DeleteCustomPayment"), Access::OnBehalf, &deleteCustomPayment);
    api.add(QStringLiteral("UploadRegisterService"), Access::User, &registerService);
}

} // namespace velmora::devserver
