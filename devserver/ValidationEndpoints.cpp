// The association's staff ("Administrador", "Finanzas") on a resident's payments: registering
// charges as paid, in full or in part, and approving or rejecting an uploaded receipt.

#include "Accounts.h"
#include "ApiRegistry.h"
#include "Endpoints.h"
#include "Envelope.h"
#include "Payments.h"
#include "Schema.h"
#include "ServerContext.h"

#include <QDateTime>
#include <QSet>

#include <cmath>

namespace velmora::devserver {

namespace {

const QString kNotStaff = QStringLiteral("Solo la administración puede validar pagos");

QDate todayUtc()
{
    return QDateTime::currentDateTimeUtc().date();
}

// The caller, who must hold a staff role in the association of that property.
qint64 requireStaff(const ApiRequest& req, Database::Session& s, qint64 propertyId)
{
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
    auto s = req.db().session();
    const qint64 residentId = req.integer(QStringLiteral("idUser"));
    const qint64 propertyId = req.integer(QStringLiteral("PropertyId"));
    const qint64 caller = requireStaff(req, s, propertyId);
    if (req.integer(QStringLiteral("idUserValidator")) != caller)
        throw Refusal::error(QStringLiteral("El token de autorización no corresponde al usuario"));
    if (!Accounts::isLinked(s, residentId, propertyId))
        throw Refusal::error(QStringLiteral("La propiedad no pertenece al usuario"));
    const QDate date = QDate::fromString(req.text(QStringLiteral("DateValidation")).trimmed(), QStringLiteral("yyyy-MM-dd"));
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
    QList<std::pair<qint64, qint64>> parts;
    QSet<qint64> seen;
    for (const PaymentUser& wanted : *sent) {
        const auto held = Payments::charge(s, propertyId, wanted.Id, media);
        if (!held)
            throw Refusal::error(QStringLiteral("El pago no pertenece a la propiedad"));
        if (seen.contains(held->Id) || !Payments::isOwed(held->Status))
            continue;
        seen.insert(held->Id);
        if (!std::isfinite(wanted.PendingAmountPayment) || std::abs(wanted.PendingAmountPayment) > 1e10)
            throw Refusal::warning(QStringLiteral("El monto del pago no es válido"));
        const qint64 cents = Payments::toCents(wanted.PendingAmountPayment);
        if (cents <= 0)
            throw Refusal::warning(QStringLiteral("El monto del pago no es válido"));
        parts.append({ held->Id, std::min(cents, Payments::toCents(held->PendingAmountPayment)) });
    }
    if (parts.isEmpty())
        throw Refusal::warning(QStringLiteral("Los pagos seleccionados ya fueron pagados o están en revisión"));

    Transaction tx(s);
    const qint64 paymentId = Payments::recordPayment(s,
        { residentId, propertyId, QStringLiteral("Validation"), method, Payments::kPay, 0, {},
            req.text(QStringLiteral("AditionalInfo")).trimmed(), parts });
    s.prepare("UPDATE payments SET validated_by = ?2, validated_at = ?3, paid_at = ?4 WHERE id = ?1")
        .bindAll(paymentId, caller, utcNow(), date.toString(Qt::ISODate))
        .run();
    Payments::applyPaidParts(s, parts);
    Payments::refreshFinancialStatus(s, propertyId, todayUtc());
    tx.commit();
    return Envelope::success(QStringLiteral("Se ha registrado el pago"));
}

// idUser (the caller), PropertyId (the caller's own), Status ("Pay" or "Reject"), PaymentId (a
// charge under review in the same association), AditionalInfo (the reason).
ResponseAPI reviewReceipt(ApiRequest& req)
{
    auto s = req.db().session();
    const qint64 callerProperty = req.integer(QStringLiteral("PropertyId"));
    if (!Accounts::isLinked(s, req.user()->id, callerProperty))
        throw Refusal::error(QStringLiteral("La propiedad no pertenece al usuario"));
    const qint64 caller = requireStaff(req, s, callerProperty);
    const qint64 chargeId = req.integer(QStringLiteral("PaymentId"));
    const auto propertyId = Payments::propertyOfCharge(s, chargeId);
    if (!propertyId || Payments::associationOf(s, *propertyId) != Payments::associationOf(s, callerProperty))
        throw Refusal::error(QStringLiteral("El pago no pertenece a la asociación"));
    const QString status = req.text(QStringLiteral("Status")).trimmed();
    const QString reason = req.text(QStringLiteral("AditionalInfo")).trimmed();
    if (status != Payments::kPay && status != Payments::kReject)
        throw Refusal::warning(QStringLiteral("El estatus del pago no es válido"));
    if (status == Payments::kReject && reason.isEmpty())
        throw Refusal::warning(QStringLiteral("Debes escribir una razón por la cual se rechaza el pago"));
    const auto held = Payments::charge(s, *propertyId, chargeId, req.context().media);
    if (!held || held->Status != Payments::kStandby)
        throw Refusal::warning(QStringLiteral("El pago no está pendiente de aprobación"));

    Transaction tx(s);
    // The latest payment under review that covers the charge, with the part it covers.
    Statement st = s.prepare("SELECT pc.payment_id, pc.amount_cents FROM payment_charges pc"
                             " JOIN payments p ON p.id = pc.payment_id WHERE pc.charge_id = ?1"
                             " AND p.status = 'Standby' ORDER BY p.registered_at DESC, p.id DESC LIMIT 1");
    st.bind(1, chargeId);
    const bool found = st.step();
    const qint64 paymentId = found ? st.integer(0) : 0;
    const qint64 part = found ? st.integer(1) : Payments::toCents(held->PendingAmountPayment);
    if (status == Payments::kPay) {
        // Set back to owed, then the part comes off: whole parts settle it, smaller ones leave it "Partial".
        s.prepare("UPDATE charges SET status = 'NoPay' WHERE id = ?1").bind(1, chargeId).run();
        Payments::applyPaidParts(s, { { chargeId, part } });
    } else {
        s.prepare("UPDATE charges SET status = 'Reject', description = ?2 WHERE id = ?1")
            .bindAll(chargeId, reason)
            .run();
    }
    if (found) {
        // The payment takes the decision once none of its charges waits any more.
        Statement waiting = s.prepare("SELECT 1 FROM payment_charges pc JOIN charges c ON c.id = pc.charge_id"
                                      " WHERE pc.payment_id = ?1 AND c.status = 'Standby'");
        waiting.bind(1, paymentId);
        if (!waiting.step() || status == Payments::kReject) {
            s.prepare("UPDATE payments SET status = ?2, validated_by = ?3, validated_at = ?4,"
                      " note = CASE WHEN ?5 = '' THEN note ELSE ?5 END WHERE id = ?1")
                .bindAll(paymentId, status, caller, utcNow(), reason)
                .run();
        }
    }
    Payments::refreshFinancialStatus(s, *propertyId, todayUtc());
    tx.commit();
    return Envelope::success(QStringLiteral("Se ha actualizado el estatus del pago"));
}

} // namespace

void addValidationEndpoints(ApiRegistry& api)
{
    api.add(QStringLiteral("UpdateValidatedPayment"), Access::OnBehalf, &registerPayments);
    api.add(QStringLiteral("UpdateStatusPaymentValidation"), Access::User, &reviewReceipt);
}

} // namespace velmora::devserver
