#pragma once

#include "Database.h"
#include "Media.h"
#include "money/records/PaymentRecords.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace velmora::devserver {

// The money rules of the server: charges per property and month, the statement of a period,
// discounts per concept, which charges an amount settles, payments and the property's
// financial standing. Amounts are kept in cents and leave as doubles.
namespace Payments {

// Charge statuses, as the client spells them.
inline const QString kNoPay = QStringLiteral("NoPay");
inline const QString kChargePending = QStringLiteral("ChargePending");
inline const QString kStandby = QStringLiteral("Standby");
inline const QString kPay = QStringLiteral("Pay");
inline const QString kPartial = QStringLiteral("Partial");
inline const QString kPayInitial = QStringLiteral("PayInitial");
inline const QString kReject = QStringLiteral("Reject");

inline const QString kDebtor = QStringLiteral("Debtor");
// The subfolder of the payment receipts residents upload.
inline const QString kReceiptFolder = QStringLiteral("payments");

// A charge still owed: not paid, not settled in the opening balance, not under review.
bool isOwed(const QString& status);
bool isKnownStatus(const QString& status);

// An amount held or received as a double, in cents (Cents::read: its decimal digits, rounded
// half away from zero); 0 for one that is not finite or beyond the largest amount.
qint64 toCents(double amount);
double fromCents(qint64 cents);

// The day a charge falls due; a day past the month's end means its last day.
QDate dueDate(int year, int month, int dayOfMonth);
// Whether that due day is before today: from the day after it, the charge is owed.
bool isPastDue(int year, int month, int dayOfMonth, QDate today);

qint64 associationOf(Database::Session& s, qint64 propertyId);
// Whether the user holds "Administrador" or "Finanzas" in a property of the association.
bool isStaffOf(Database::Session& s, qint64 userId, qint64 associationId);
// The user may see and pay the property's charges: linked to it as owner, admitted with the area
// "Payments", or holding a staff role there. Refuses ("Error") otherwise.
void requirePaymentAccess(Database::Session& s, qint64 userId, qint64 propertyId);

// The property's charges of the months from..to (first days of months), oldest first.
QList<PaymentUser> charges(Database::Session& s, qint64 propertyId, QDate from, QDate to, const MediaStore& media);
// Every charge of the property still owed, oldest first (year, month, due day, concept).
QList<PaymentUser> owedCharges(Database::Session& s, qint64 propertyId, const MediaStore& media);
// One charge, when it is the property's.
std::optional<PaymentUser> charge(Database::Session& s, qint64 propertyId, qint64 chargeId, const MediaStore& media);
// The charge of a concept in a month, when the property has it.
std::optional<PaymentUser> chargeOf(
    Database::Session& s, qint64 propertyId, int conceptId, int year, int month, const MediaStore& media);
// The property a charge belongs to.
std::optional<qint64> propertyOfCharge(Database::Session& s, qint64 chargeId);

// The statement of the months from..to; with a charge type, only the charges of that type (the
// metered services' statement holds only "Servicio" charges). Its summary is what the property
// owes on `now`'s day: the charges of an owed status past their due day, of every year (those not
// yet due are upcoming and left out), with the part of it from the years before `from`'s. Each
// month's amount is what is left to pay of it, due or not.
PaymentData statement(Database::Session& s, qint64 propertyId, QDate from, QDate to, const MediaStore& media,
    const QDateTime& now, const QString& onlyType = QString());

// The part of a charge that a payment sent for it covers: its PendingAmountPayment, in cents,
// above zero and at most what the charge still owes; refused ("Warnning") otherwise.
qint64 paidPart(const PaymentUser& sent, const PaymentUser& held);

// The charges an amount settles, oldest first: each one it covers whole, then the one it covers
// in part, with that part as its pending amount and the status "Partial".
QList<PaymentUser> settleOldestFirst(const QList<PaymentUser>& owed, qint64 amountCents);

// The discount of paying these charges together, in cents: per concept (ascending), the
// discounts of its first charge by NumPeriod, highest first; the first one the number of the
// concept's charges reaches applies ("Monto" its amount, "Porcentaje" that share of the first
// NumPeriod amounts owed), any other type nothing.
qint64 discountCents(const QList<PaymentUser>& selection);

// One payment: who, how, and the part of each charge it covers.
struct NewPayment {
    qint64 userId = 0;
    qint64 propertyId = 0;
    QString channel; // "Receipt", "Online", "Notice" (a status set by the resident), "Validation"
    QString method;
    QString status; // "Standby" (waits for validation) or "Pay"
    qint64 discountCents = 0;
    QString receipt; // stored picture name
    QString note;
    QList<std::pair<qint64, qint64>> parts; // charge id, cents
};
qint64 recordPayment(Database::Session& s, const NewPayment& payment);
// Whether a payment under review still waits for a decision on this charge.
bool isUnderReview(Database::Session& s, qint64 chargeId);

// A receipt or a notice for these charges: they wait for validation.
void markStandby(Database::Session& s, const QList<qint64>& chargeIds, const QString& receipt);
// The part paid comes off each charge: settled ones become "Pay", the rest "Partial".
void applyPaidParts(Database::Session& s, const QList<std::pair<qint64, qint64>>& parts);
void setStatus(Database::Session& s, qint64 chargeId, const QString& status);

// The history of a charge: one entry per payment that covered part of it, newest first, with the
// decision taken on this charge ("Standby" while under review, "Pay", "Reject").
QList<PaymentUser> history(Database::Session& s, qint64 chargeId, const MediaStore& media);

// "Debtor" while the property owes a charge whose due day has passed, "Pay" otherwise; only for
// properties that have charges (the others keep their standing).
void refreshFinancialStatus(Database::Session& s, qint64 propertyId, QDate today);
void refreshAllFinancialStatuses(Database::Session& s, QDate today);

} // namespace Payments

} // namespace velmora::devserver
