/*
 * Keeps a property's charges and payments in the database: who may see them, what is owed, what a
 * payment covers, and how each charge and the property's financial status change. Charge queries
 * share one column list and go through readCharges, which turns rows into PaymentUser values with
 * their concept's discounts; statement builds the per-month answer and totals on top of that.
 * Amounts are stored and summed as integer cents and become doubles only in the PaymentUser and
 * PaymentData values. Recording a payment and changing its charges are separate steps, and
 * recordPayment has to run before applyPaidParts because it compares each part with what the
 * charge still owes.
 */
#include "Payments.h"

#include "ApiRequest.h"
#include "Cents.h"
#include "Schema.h"

#include "records/Neighbor.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>

#include <cmath>

namespace velmora::devserver::Payments {

namespace {

// The columns of a charge as PaymentUser reads them, in its field order.
#define CHARGE_COLUMNS                                                                                                 \
    " c.id, k.name, c.description, c.status, c.registered_at, c.amount_cents, c.day_month, k.type,"                    \
    " c.paid_at, c.receipt, c.month, c.year, c.concept_id, c.pending_cents, c.service_quantity,"                       \
    " k.service_fee, c.service_image, c.service_quantity_previous, k.service_unit, c.subtotal_cents,"                  \
    " c.surcharge_cents FROM charges c JOIN payment_concepts k ON k.id = c.concept_id "
// The statement builder starts a new month group whenever the month changes from one row to the
// next, so year and month must stay the leading sort keys.
#define CHARGE_ORDER " ORDER BY c.year, c.month, c.day_month, c.concept_id, c.id"

// A NULL column and text that is not an ISO date both give a null QDateTime; anything else is
// converted to UTC.
QDateTime utcTime(const Statement& st, int column)
{
    if (st.isNull(column))
        return {};
    QDateTime t = QDateTime::fromString(st.text(column), Qt::ISODate);
    return t.isValid() ? t.toUTC() : QDateTime();
}

// The discounts of each concept, read once per answer.
class DiscountCache {
public:
    explicit DiscountCache(Database::Session& s)
        : m_s(s)
    {
    }
    // The returned reference points into the hash, and a later insert may rehash and invalidate
    // it, so callers must copy the list before asking for another concept. A concept without
    // discounts is cached too, as an empty list marked present, so it is not queried again.
    const JsonList<DiscountPayment>& of(qint64 conceptId)
    {
        auto found = m_byConcept.find(conceptId);
        if (found != m_byConcept.end())
            return *found;
        JsonList<DiscountPayment> list;
        list.setPresent(true);
        Statement st = m_s.prepare(
            "SELECT num_period, discount, type FROM payment_discounts WHERE concept_id = ?1 ORDER BY position, id");
        st.bind(1, conceptId);
        while (st.step())
            list.append(DiscountPayment { int(st.integer(0)), st.text(1).toDouble(), st.text(2) });
        return *m_byConcept.insert(conceptId, list);
    }

private:
    Database::Session& m_s;
    QHash<qint64, JsonList<DiscountPayment>> m_byConcept;
};

// Columns are read by position, so a column added to or moved in CHARGE_COLUMNS must be matched
// here.
PaymentUser readCharge(const Statement& st, const MediaStore& media, DiscountCache& discounts)
{
    PaymentUser c;
    c.Id = int(st.integer(0));
    c.Name = st.text(1);
    c.Description = st.text(2);
    c.Status = st.text(3);
    c.RegisterDate = utcTime(st, 4);
    c.Payment = fromCents(st.integer(5));
    c.DayMonth = int(st.integer(6));
    c.Type = st.text(7);
    c.PaymentDate = utcTime(st, 8);
    c.Image = media.address(st.text(9));
    c.MonthPay = int(st.integer(10));
    c.YearPay = int(st.integer(11));
    c.IdPaymentAssociation = int(st.integer(12));
    c.PendingAmountPayment = fromCents(st.integer(13));
    c.ServiceQuantity = int(st.integer(14));
    c.ServiceFee = st.text(15);
    c.ServiceImage = media.address(st.text(16));
    c.ServiceQuantityPrevious = int(st.integer(17));
    c.ServiceUnit = st.text(18);
    // Looks up by the concept id assigned above, so it must stay after that assignment.
    c.DiscountsPayment = discounts.of(c.IdPaymentAssociation);
    c.Subtotal = fromCents(st.integer(19));
    c.Surcharge = fromCents(st.integer(20));
    return c;
}

// The discount queries run on the same session while the charge statement is still being stepped.
// The cache lives for one call, so a later call sees discounts changed in between.
QList<PaymentUser> readCharges(Database::Session& s, Statement& st, const MediaStore& media)
{
    DiscountCache discounts(s);
    QList<PaymentUser> list;
    while (st.step())
        list.append(readCharge(st, media, discounts));
    return list;
}

// Text that is not a JSON array gives an empty list, which the role and area checks treat as
// holding nothing. An element that is not a string becomes an empty string.
QStringList jsonTexts(const QString& json)
{
    QStringList out;
    for (const QJsonValue& v : QJsonDocument::fromJson(json.toUtf8()).array())
        out.append(v.toString());
    return out;
}

bool holdsStaffRole(const QStringList& roles)
{
    return roles.contains(Role::Administrator) || roles.contains(Role::Treasurer);
}

// Numbers months consecutively so that ranges can cross a year: December 2023 is 24287 and January
// 2024 is 24288. The query in charges() repeats this formula in SQL, and the two must agree.
int monthIndex(int year, int month)
{
    return year * 12 + month - 1;
}

// Months after the current one whose charges are all paid: periods paid in advance.
int monthsPaidInAdvance(const QList<DetailPaymentsUser>& months, const QDateTime& now)
{
    const int current = monthIndex(now.date().year(), now.date().month());
    int count = 0;
    for (const DetailPaymentsUser& m : months) {
        if (monthIndex(m.Year, m.Month) <= current || m.Payments.isEmpty())
            continue;
        // A charge waiting in Standby does not count as paid, so one such charge keeps its whole
        // month out of the count. The months counted need not follow one another.
        const bool allPaid = std::all_of(m.Payments.begin(), m.Payments.end(),
            [](const PaymentUser& c) { return c.Status == kPay || c.Status == kPayInitial; });
        count += allPaid ? 1 : 0;
    }
    return count;
}

// What the property owes: the charges of an owed status whose due day has passed, over every
// year, with the part of them that falls in the years before `fromYear`.
struct OwedTotals {
    qint64 cents = 0;
    int count = 0;
    qint64 earlierCents = 0;
    int oldestEarlierYear = 0;
};

// The status list in the SQL repeats isOwed and must change with it. The due day is checked in C++
// because isPastDue shortens it to the length of the month. An empty onlyType matches every
// concept type.
OwedTotals owedTotals(Database::Session& s, qint64 propertyId, QDate today, int fromYear, const QString& onlyType)
{
    Statement st = s.prepare("SELECT c.year, c.month, c.day_month, c.pending_cents FROM charges c"
                             " JOIN payment_concepts k ON k.id = c.concept_id WHERE c.property_id = ?1"
                             " AND c.pending_cents > 0 AND c.status IN ('NoPay', 'ChargePending', 'Partial', 'Reject')"
                             " AND (?2 = '' OR k.type = ?2)");
    st.bindAll(propertyId, onlyType);
    OwedTotals totals;
    while (st.step()) {
        const int year = int(st.integer(0));
        if (!isPastDue(year, int(st.integer(1)), int(st.integer(2)), today))
            continue;
        totals.cents += st.integer(3);
        ++totals.count;
        if (year < fromYear) {
            totals.earlierCents += st.integer(3);
            // Zero means no earlier year has been found yet, so the first one is taken as it is; a
            // plain minimum would stay at zero.
            totals.oldestEarlierYear = totals.oldestEarlierYear == 0 ? year : std::min(totals.oldestEarlierYear, year);
        }
    }
    return totals;
}

} // namespace

// Standby is left out, so a charge waiting for a decision is not counted as debt. Two queries
// here, in owedTotals and owedCharges, spell the same set out as SQL literals.
bool isOwed(const QString& status)
{
    return status == kNoPay || status == kChargePending || status == kPartial || status == kReject;
}

bool isKnownStatus(const QString& status)
{
    return isOwed(status) || status == kStandby || status == kPay || status == kPayInitial;
}

// An amount that Cents::read cannot read becomes 0. Where a bad amount must be told apart from
// zero, as in paidPart, Cents::read is called directly.
qint64 toCents(double amount)
{
    return Cents::read(amount).value_or(0);
}

double fromCents(qint64 cents)
{
    return double(cents) / 100.0;
}

// The day is clamped to the month, so day 31 in February 2023 falls on the 28th and day 0 on the
// 1st. An invalid year or month gives a null date.
QDate dueDate(int year, int month, int dayOfMonth)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return {};
    return QDate(year, month, std::clamp(dayOfMonth, 1, first.daysInMonth()));
}

// The due day itself is not late: a charge due on the 10th is past due from the 11th. A charge
// without a valid due date is never past due.
bool isPastDue(int year, int month, int dayOfMonth, QDate today)
{
    const QDate due = dueDate(year, month, dayOfMonth);
    return due.isValid() && due < today;
}

// Returns 0 when there is no such property.
qint64 associationOf(Database::Session& s, qint64 propertyId)
{
    Statement st = s.prepare("SELECT association_id FROM properties WHERE id = ?1");
    st.bind(1, propertyId);
    return st.step() ? st.integer(0) : 0;
}

// A staff role on any one of the user's properties in the association is enough; it need not be
// the property being worked on.
bool isStaffOf(Database::Session& s, qint64 userId, qint64 associationId)
{
    Statement st = s.prepare("SELECT up.roles FROM user_properties up JOIN properties p ON p.id = up.property_id"
                             " WHERE up.user_id = ?1 AND p.association_id = ?2");
    st.bindAll(userId, associationId);
    while (st.step()) {
        if (holdsStaffRole(jsonTexts(st.text(0))))
            return true;
    }
    return false;
}

// Returns quietly when access is granted and throws a Refusal otherwise, so it must be called
// before payment data is read or changed. Being the owner, holding a staff role on this property
// or having the Payments area is each enough alone.
void requirePaymentAccess(Database::Session& s, qint64 userId, qint64 propertyId)
{
    Statement st
        = s.prepare("SELECT is_owner, roles, areas FROM user_properties WHERE user_id = ?1 AND property_id = ?2");
    st.bindAll(userId, propertyId);
    if (!st.step())
        throw Refusal::error(QStringLiteral("La propiedad no pertenece al usuario"));
    if (st.integer(0) == 1 || holdsStaffRole(jsonTexts(st.text(1))) || jsonTexts(st.text(2)).contains(Area::Payments))
        return;
    throw Refusal::error(QStringLiteral("No tienes acceso a los pagos de esta propiedad"));
}

// Only the year and month of the two dates count, and both end months are included: from 20 March
// to 5 April returns all charges of March and April.
QList<PaymentUser> charges(Database::Session& s, qint64 propertyId, QDate from, QDate to, const MediaStore& media)
{
    Statement st = s.prepare("SELECT" CHARGE_COLUMNS "WHERE c.property_id = ?1"
                             " AND (c.year * 12 + c.month - 1) BETWEEN ?2 AND ?3" CHARGE_ORDER);
    st.bindAll(propertyId, monthIndex(from.year(), from.month()), monthIndex(to.year(), to.month()));
    return readCharges(s, st, media);
}

QList<PaymentUser> owedCharges(Database::Session& s, qint64 propertyId, const MediaStore& media)
{
    Statement st = s.prepare("SELECT" CHARGE_COLUMNS "WHERE c.property_id = ?1 AND c.pending_cents > 0"
                             " AND c.status IN ('NoPay', 'ChargePending', 'Partial', 'Reject')" CHARGE_ORDER);
    st.bind(1, propertyId);
    return readCharges(s, st, media);
}

// The property is part of the condition, so a charge id that belongs to another property gives
// nullopt just like an unknown one.
std::optional<PaymentUser> charge(Database::Session& s, qint64 propertyId, qint64 chargeId, const MediaStore& media)
{
    Statement st = s.prepare("SELECT" CHARGE_COLUMNS "WHERE c.property_id = ?1 AND c.id = ?2");
    st.bindAll(propertyId, chargeId);
    const QList<PaymentUser> list = readCharges(s, st, media);
    return list.isEmpty() ? std::nullopt : std::optional<PaymentUser>(list.first());
}

std::optional<PaymentUser> chargeOf(
    Database::Session& s, qint64 propertyId, int conceptId, int year, int month, const MediaStore& media)
{
    Statement st = s.prepare(
        "SELECT" CHARGE_COLUMNS "WHERE c.property_id = ?1 AND c.concept_id = ?2 AND c.year = ?3 AND c.month = ?4");
    st.bindAll(propertyId, conceptId, year, month);
    const QList<PaymentUser> list = readCharges(s, st, media);
    return list.isEmpty() ? std::nullopt : std::optional<PaymentUser>(list.first());
}

std::optional<qint64> propertyOfCharge(Database::Session& s, qint64 chargeId)
{
    Statement st = s.prepare("SELECT property_id FROM charges WHERE id = ?1");
    st.bind(1, chargeId);
    return st.step() ? std::optional<qint64>(st.integer(0)) : std::nullopt;
}

// The month list covers only the requested range, while the pending totals come from owedTotals
// and span all years, so the two need not add up to each other. onlyType narrows both.
PaymentData statement(Database::Session& s, qint64 propertyId, QDate from, QDate to, const MediaStore& media,
    const QDateTime& now, const QString& onlyType)
{
    PaymentData data;
    data.ConsultationDate = now;
    QList<PaymentUser> chosen = charges(s, propertyId, from, to, media);
    if (!onlyType.isEmpty())
        chosen.removeIf([&](const PaymentUser& c) { return c.Type != onlyType; });
    data.PaymentsUser = JsonList<PaymentUser>(chosen);
    data.PaymentsUser.setPresent(true);
    data.PaymentsDetails.setPresent(true);
    for (const PaymentUser& c : data.PaymentsUser) {
        // Comparing with the last group is enough because the charges arrive sorted by year and
        // month.
        if (data.PaymentsDetails.isEmpty() || data.PaymentsDetails.last().Month != c.MonthPay
            || data.PaymentsDetails.last().Year != c.YearPay) {
            DetailPaymentsUser month;
            month.Month = c.MonthPay;
            month.Year = c.YearPay;
            month.Payments.setPresent(true);
            data.PaymentsDetails.append(month);
        }
        DetailPaymentsUser& month = data.PaymentsDetails.last();
        month.Payments.append(c);
        // Adds owed charges even if their due day is still ahead, unlike PendingAmount, which
        // counts only those past due. The sum goes through cents so that rounding errors of
        // doubles do not build up.
        if (isOwed(c.Status))
            month.Amount = fromCents(toCents(month.Amount) + toCents(c.PendingAmountPayment));
    }
    const OwedTotals owed = owedTotals(s, propertyId, now.date(), from.year(), onlyType);
    data.PendingAmount = fromCents(owed.cents);
    data.PendingPays = owed.count;
    data.PendingAmountPreviousYears = fromCents(owed.earlierCents);
    data.OldestPendingYear = owed.oldestEarlierYear;
    // With nothing past due the field turns negative to tell how many later months are paid: -2
    // means two. Only months inside the requested range can be counted.
    if (data.PendingPays == 0)
        data.PendingPays = -monthsPaidInAdvance(data.PaymentsDetails, now);
    return data;
}

// Takes the amount from the sent charge but checks it against the stored one, so the limit does
// not depend on what the client claims is pending. Unreadable, zero and negative amounts are
// refused, and the result is in cents.
qint64 paidPart(const PaymentUser& sent, const PaymentUser& held)
{
    const auto part = Cents::read(sent.PendingAmountPayment);
    if (!part || *part <= 0)
        throw Refusal::warning(QStringLiteral("El monto del pago no es válido"));
    if (*part > toCents(held.PendingAmountPayment))
        throw Refusal::warning(QStringLiteral("El monto del pago es mayor a lo que se adeuda del cargo"));
    return *part;
}

// Follows the order of the list it is given and does not sort, so the caller must pass the oldest
// charges first, as owedCharges returns them. With 1000.00 over two charges of 600.00, the first
// is returned unchanged and the second as Partial with 400.00 as its pending amount, which here
// means the part being paid. Any amount beyond the total owed is left unused.
QList<PaymentUser> settleOldestFirst(const QList<PaymentUser>& owed, qint64 amountCents)
{
    QList<PaymentUser> settled;
    qint64 left = amountCents;
    for (PaymentUser c : owed) {
        if (left <= 0)
            break;
        const qint64 pending = toCents(c.PendingAmountPayment);
        if (left < pending) {
            c.PendingAmountPayment = fromCents(left);
            c.Status = kPartial;
        }
        left -= std::min(left, pending);
        settled.append(c);
    }
    return settled;
}

// Grants at most one discount per concept: the one for the most periods that the number of
// selected charges reaches. With offers for 3 and 6 periods, selecting 5 charges earns the
// 3-period offer.
qint64 discountCents(const QList<PaymentUser>& selection)
{
    // Holds pointers into the selection, which is why the loop below must take its elements by
    // reference.
    QMap<int, QList<const PaymentUser*>> byConcept;
    for (const PaymentUser& c : selection)
        byConcept[c.IdPaymentAssociation].append(&c);
    qint64 total = 0;
    for (const QList<const PaymentUser*>& group : std::as_const(byConcept)) {
        QList<DiscountPayment> offers = group.first()->DiscountsPayment;
        // Largest period first, so the first offer that fits is the best reached; the stable sort
        // keeps the stored position order between equal periods.
        std::stable_sort(offers.begin(), offers.end(),
            [](const DiscountPayment& a, const DiscountPayment& b) { return a.NumPeriod > b.NumPeriod; });
        for (const DiscountPayment& d : offers) {
            if (d.NumPeriod > group.size())
                continue;
            if (d.Type == QLatin1String("Monto")) {
                total += toCents(d.Discount);
            } else if (d.Type == QLatin1String("Porcentaje")) {
                qint64 base = 0;
                // The percentage applies only to the first NumPeriod charges of the concept in
                // selection order, not to further ones.
                for (int i = 0; i < d.NumPeriod; ++i)
                    base += toCents(group.at(i)->PendingAmountPayment);
                // The base is in cents and the discount in percent, so dividing by 10000 gives
                // currency units for toCents. For three charges of 500.00 at 10 percent: 150000 *
                // 10 / 10000 = 150.00, or 15000 cents.
                total += toCents(double(base) * d.Discount / 10000.0);
            }
            break;
        }
    }
    return total;
}

// Stores the payment net of its discount, while the parts keep their full amounts; the parts
// therefore add up to amount_cents plus discount_cents. The charges themselves are not changed
// here.
qint64 recordPayment(Database::Session& s, const NewPayment& p)
{
    qint64 total = 0;
    for (const auto& part : p.parts)
        total += part.second;
    // Keeps the net amount from going below zero: a discount of 30000 on parts worth 20000 is
    // stored as 20000, leaving 0 to pay.
    const qint64 discount = std::clamp<qint64>(p.discountCents, 0, total);
    const QString now = utcNow();
    s.prepare("INSERT INTO payments (user_id, property_id, channel, method, status, amount_cents, discount_cents,"
              " receipt, note, paid_at, registered_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?10)")
        .bindAll(
            p.userId, p.propertyId, p.channel, p.method, p.status, total - discount, discount, p.receipt, p.note, now)
        .run();
    // Read before the parts are inserted, since those inserts would replace the last id.
    const qint64 paymentId = s.lastInsertId();
    for (const auto& [chargeId, cents] : p.parts) {
        // Each part starts with the payment's decision; whole: it settles all the charge owes now.
        s.prepare("INSERT INTO payment_charges (payment_id, charge_id, amount_cents, decision, whole)"
                  " SELECT ?1, ?2, ?3, ?4, ?3 >= pending_cents FROM charges WHERE id = ?2")
            .bindAll(paymentId, chargeId, cents, p.status)
            .run();
    }
    return paymentId;
}

// Both the part and the payment as a whole must still be in Standby; once either is decided, the
// charge no longer counts as under review.
bool isUnderReview(Database::Session& s, qint64 chargeId)
{
    Statement st = s.prepare("SELECT 1 FROM payment_charges pc JOIN payments p ON p.id = pc.payment_id"
                             " WHERE pc.charge_id = ?1 AND pc.decision = 'Standby' AND p.status = 'Standby'");
    st.bind(1, chargeId);
    return st.step();
}

// An empty receipt keeps the one already stored. The pending amount is left as it is, but the
// charge drops out of the owed queries because Standby is not an owed status.
void markStandby(Database::Session& s, const QList<qint64>& chargeIds, const QString& receipt)
{
    for (const qint64 id : chargeIds) {
        s.prepare("UPDATE charges SET status = 'Standby', receipt = CASE WHEN ?2 = '' THEN receipt ELSE ?2 END"
                  " WHERE id = ?1")
            .bindAll(id, receipt)
            .run();
    }
}

// Both expressions see pending_cents as it was before the update. A part of 20000 on 50000 pending
// leaves Partial with 30000, and a part of 50000 or more leaves Pay with 0, never a negative
// amount.
void applyPaidParts(Database::Session& s, const QList<std::pair<qint64, qint64>>& parts)
{
    const QString now = utcNow();
    for (const auto& [chargeId, cents] : parts) {
        s.prepare("UPDATE charges SET status = CASE WHEN pending_cents <= ?2 THEN 'Pay' ELSE 'Partial' END,"
                  " pending_cents = MAX(pending_cents - ?2, 0), paid_at = ?3 WHERE id = ?1")
            .bindAll(chargeId, cents, now)
            .run();
    }
}

// Pay and PayInitial also clear the pending amount and stamp the payment date; any other status
// leaves both untouched.
void setStatus(Database::Session& s, qint64 chargeId, const QString& status)
{
    const bool settled = status == kPay || status == kPayInitial;
    s.prepare("UPDATE charges SET status = ?2, pending_cents = CASE WHEN ?3 THEN 0 ELSE pending_cents END,"
              " paid_at = CASE WHEN ?3 THEN ?4 ELSE paid_at END WHERE id = ?1")
        .bindAll(chargeId, status, settled, utcNow())
        .run();
}

// Reuses PaymentUser for payment entries, newest first: Id is the payment's id rather than the
// charge's, Status is the decision on this charge's part, and both amounts hold that part, not the
// payment's total.
QList<PaymentUser> history(Database::Session& s, qint64 chargeId, const MediaStore& media)
{
    Statement st = s.prepare(
        "SELECT p.id, k.name, p.method, p.note, pc.decision, p.registered_at, pc.amount_cents, c.day_month, k.type,"
        " p.paid_at, p.receipt, c.month, c.year, c.concept_id FROM payment_charges pc"
        " JOIN payments p ON p.id = pc.payment_id JOIN charges c ON c.id = pc.charge_id"
        " JOIN payment_concepts k ON k.id = c.concept_id WHERE pc.charge_id = ?1"
        " ORDER BY p.registered_at DESC, p.id DESC");
    st.bind(1, chargeId);
    QList<PaymentUser> list;
    while (st.step()) {
        PaymentUser e;
        e.Id = int(st.integer(0));
        e.Name = st.text(1);
        const QString note = st.text(3);
        e.Description = note.isEmpty() ? st.text(2) : st.text(2) + QStringLiteral(": ") + note;
        e.Status = st.text(4);
        e.RegisterDate = utcTime(st, 5);
        e.Payment = fromCents(st.integer(6));
        e.PendingAmountPayment = e.Payment;
        e.DayMonth = int(st.integer(7));
        e.Type = st.text(8);
        e.PaymentDate = utcTime(st, 9);
        e.Image = media.address(st.text(10));
        e.MonthPay = int(st.integer(11));
        e.YearPay = int(st.integer(12));
        e.IdPaymentAssociation = int(st.integer(13));
        list.append(e);
    }
    return list;
}

// One owed charge past its due day makes the property a debtor; owed charges that are not yet due
// do not. The result depends on today, so it can go stale without any charge changing.
void refreshFinancialStatus(Database::Session& s, qint64 propertyId, QDate today)
{
    Statement st
        = s.prepare("SELECT year, month, day_month, status, pending_cents FROM charges WHERE property_id = ?1");
    st.bind(1, propertyId);
    bool hasCharges = false;
    bool overdue = false;
    while (st.step()) {
        hasCharges = true;
        overdue = overdue
            || (isOwed(st.text(3)) && st.integer(4) > 0
                && isPastDue(int(st.integer(0)), int(st.integer(1)), int(st.integer(2)), today));
    }
    // A property without charges keeps whatever status it already has.
    if (!hasCharges)
        return;
    s.prepare("UPDATE properties SET financial_status = ?2 WHERE id = ?1")
        .bindAll(propertyId, overdue ? kDebtor : kPay)
        .run();
}

// Collects the ids first so that the updates start only after the select has been read to its end.
// Properties without charges are not in the list.
void refreshAllFinancialStatuses(Database::Session& s, QDate today)
{
    QList<qint64> ids;
    Statement st = s.prepare("SELECT DISTINCT property_id FROM charges");
    while (st.step())
        ids.append(st.integer(0));
    for (const qint64 id : ids)
        refreshFinancialStatus(s, id, today);
}

} // namespace velmora::devserver::Payments
