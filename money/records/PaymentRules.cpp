/*
 * Turns payment records into what a payment screen shows and sends: month labels, day counts,
 * status texts and colours, discounts and the web payment address. Money passes through Cents and
 * FromCents, so sums are made on whole cents instead of fractional doubles. Dates become a day
 * count first, and separate functions turn that count into text, colour or bar fill. Selected
 * charges go to DiscountCents for the reduction and to PayData, whose result WebPaymentAddress
 * puts in a query. No state is kept between calls, and the current time is an argument wherever it
 * matters.
 */
#include "money/records/PaymentRules.h"

#include "text/Rounding.h"

#include <QLocale>
#include <QMap>

#include <algorithm>
#include <cmath>

namespace velmora::PaymentRules {

namespace {

const char* const kShortMonths[]
    = { "Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic" };
const char* const kLongMonths[] = { "Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto",
    "Septiembre", "Octubre", "Noviembre", "Diciembre" };

constexpr qint64 kMsPerDay = 24LL * 3600 * 1000;

// Both tables must hold twelve entries, January first, since only the month number is checked
// before indexing. Month 3 reads entry 2, while 0 or 13 comes back as digits.
QString monthName(const char* const* table, int month)
{
    if (month < 1 || month > 12)
        return QString::number(month);
    return QString::fromLatin1(table[month - 1]);
}

// At noon UTC on 10 March, 12 March is 1.5 days ahead and gives 1, while 10 March is half a day
// behind and gives 0. A count turns negative only once a full 24 hours have passed since the day's
// midnight.
std::optional<int> countTo(const QDate& day, const QDateTime& nowUtc)
{
    if (!day.isValid())
        return std::nullopt;
    const QDateTime midnight(day, QTime(0, 0), Qt::UTC);
    const double days = double(nowUtc.msecsTo(midnight)) / double(kMsPerDay);
    return int(std::trunc(days));
}

} // namespace

QString ShortMonth(int month)
{
    return monthName(kShortMonths, month);
}
QString LongMonth(int month)
{
    return monthName(kLongMonths, month);
}

QString ListPeriod(int month, int year)
{
    return ShortMonth(month) + QLatin1Char(' ') + QString::number(year);
}
QString DetailPeriod(int month, int year)
{
    return ShortMonth(month) + QLatin1Char('-') + QString::number(year);
}

QString PlainNumberText(double amount)
{
    // The 'f' format avoids exponents: the default format would write 1500000 as 1.5e+06. The
    // shortest precision keeps just the digits needed to read the same double back.
    return QString::number(amount, 'f', QLocale::FloatingPointShortest);
}

std::optional<double> ReadAmount(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    double value = QLocale().toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale::c().toDouble(trimmed, &ok);
    // The parser accepts words such as "inf" and "nan", so a successful parse alone does not prove
    // a usable number.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return RoundHalfAwayFromZero(value, 2);
}

qint64 Cents(double amount)
{
    // The product can fall just under a whole number: 0.29 * 100 is 28.999999999999996 as a
    // double. A plain cast would give 28; llround gives 29.
    return std::llround(RoundHalfAwayFromZero(amount, 2) * 100);
}

double FromCents(qint64 cents)
{
    return double(cents) / 100;
}

// A money field added to PaymentUser must be added to this list too. The amounts inside
// DiscountsPayment stay as received; DiscountCents rounds what it takes from them.
void RoundToCents(PaymentUser& charge)
{
    for (double* amount : { &charge.Payment, &charge.PendingAmountPayment, &charge.Subtotal, &charge.Surcharge })
        *amount = FromCents(Cents(*amount));
}

// Charges are held both in the flat list and under each month, so both are walked. Totals are
// rounded as received, not summed again from the charges.
void RoundToCents(PaymentData& statement)
{
    statement.PendingAmount = FromCents(Cents(statement.PendingAmount));
    statement.PendingAmountPreviousYears = FromCents(Cents(statement.PendingAmountPreviousYears));
    for (PaymentUser& charge : statement.PaymentsUser)
        RoundToCents(charge);
    for (DetailPaymentsUser& month : statement.PaymentsDetails) {
        month.Amount = FromCents(Cents(month.Amount));
        for (PaymentUser& charge : month.Payments)
            RoundToCents(charge);
    }
}

std::optional<int> DueDayCount(int year, int month, int day, const QDateTime& nowUtc)
{
    return countTo(QDate(year, month, day), nowUtc);
}

std::optional<int> DueDayCount(const PaymentUser& charge, const QDateTime& nowUtc)
{
    return DueDayCount(charge.YearPay, charge.MonthPay, charge.DayMonth, nowUtc);
}

QString DueDayText(std::optional<int> count)
{
    // A missing day reads as 0 days left here, although DueDayColor gives it the no-pay colour.
    const int n = count.value_or(0);
    if (n < 0)
        return QStringLiteral("%1 dias retrasado").arg(-n);
    return QStringLiteral("%1 dias restantes").arg(n);
}

QColor DueDayColor(std::optional<int> count)
{
    if (!count || *count < 4)
        return PaymentColors::NoPay;
    if (*count <= 10)
        return PaymentColors::StandbyPay;
    return PaymentColors::validatedPay;
}

QString StatusText(const QString& status)
{
    if (status == PaymentStatus::Standby)
        return QStringLiteral("PAGO PENDIENTE DE APROBACIÓN");
    if (status == PaymentStatus::Pay)
        return QStringLiteral("PAGO VALIDADO");
    if (status == PaymentStatus::Partial)
        return QStringLiteral("PAGO PARCIAL");
    if (status == PaymentStatus::PayInitial)
        return QStringLiteral("PAGO BALANCE INICIAL (PBISIA)");
    if (status == PaymentStatus::Reject)
        return QStringLiteral("PAGO RECHAZADO");
    return {};
}

// NoPay and ChargePending get a colour here even though StatusText has no text for them. Only a
// status missing from all three tests yields an invalid colour.
QColor StatusColor(const QString& status)
{
    if (status == PaymentStatus::NoPay || status == PaymentStatus::ChargePending || status == PaymentStatus::Reject)
        return PaymentColors::NoPay;
    if (status == PaymentStatus::Standby || status == PaymentStatus::Partial)
        return PaymentColors::StandbyPay;
    if (status == PaymentStatus::Pay || status == PaymentStatus::PayInitial)
        return PaymentColors::validatedPay;
    return {};
}

bool IsPayable(const PaymentUser& charge)
{
    return IsSelectable(charge.Status);
}

bool IsPastDue(const PaymentUser& charge, const QDateTime& nowUtc)
{
    const QDate first(charge.YearPay, charge.MonthPay, 1);
    // The validity test must come before the clamp: an invalid date has 0 days in its month, and
    // std::clamp is undefined when its upper bound is below its lower one.
    if (!IsPayable(charge) || !first.isValid())
        return false;
    // A due day past the month's end is its last day, as the server reckons it.
    const QDate due = first.addDays(std::clamp(charge.DayMonth, 1, first.daysInMonth()) - 1);
    // With DayMonth 31 in April the due day is 30 April, so the charge is past due from 1 May.
    // DueDayCount does not clamp and gives no count for that same charge.
    return due < nowUtc.toUTC().date();
}

bool IsSelectable(const QString& status)
{
    return status == PaymentStatus::NoPay || status == PaymentStatus::ChargePending || status == PaymentStatus::Partial
        || status == PaymentStatus::Reject;
}

qint64 DiscountCents(const QList<const PaymentUser*>& charges)
{
    QMap<int, QList<const PaymentUser*>> groups; // ordered by concept, each in the list's order
    for (const PaymentUser* charge : charges)
        groups[charge->IdPaymentAssociation].append(charge);
    qint64 total = 0;
    for (const QList<const PaymentUser*>& group : std::as_const(groups)) {
        // A group exists only once a charge was appended, so first() is valid. Discounts carried
        // by the concept's later charges are ignored.
        QList<DiscountPayment> discounts = group.first()->DiscountsPayment;
        std::stable_sort(discounts.begin(), discounts.end(),
            [](const DiscountPayment& a, const DiscountPayment& b) { return a.NumPeriod > b.NumPeriod; });
        for (const DiscountPayment& discount : std::as_const(discounts)) {
            // With discounts for 6 and 3 periods and four charges chosen, 6 is skipped and 3
            // decides. This test also keeps the index below within the group.
            if (discount.NumPeriod > group.size())
                continue;
            if (discount.Type == DiscountType::Amount) {
                total += Cents(discount.Discount);
            } else if (discount.Type == DiscountType::Percentage) {
                // Only the first NumPeriod charges count. For 10 percent over 3 periods and four
                // charges of 50.00, the base is 15000 cents and the discount 1500; the fourth
                // charge adds nothing.
                qint64 paid = 0;
                for (qsizetype i = 0; i < std::max(0, discount.NumPeriod); ++i)
                    paid += Cents(group.at(i)->PendingAmountPayment);
                total += std::llround(double(paid) * discount.Discount / 100);
            }
            // The first discount reached ends the search even if its Type is neither kind, in
            // which case the concept gets no discount.
            break;
        }
    }
    return total;
}

double Discount(const QList<const PaymentUser*>& charges)
{
    return FromCents(DiscountCents(charges));
}

double Discount(const QList<PaymentUser>& charges)
{
    // The pointers refer to the caller's elements and are used only during this call.
    QList<const PaymentUser*> pointers;
    pointers.reserve(charges.size());
    for (const PaymentUser& charge : charges)
        pointers.append(&charge);
    return Discount(pointers);
}

QString PayData(const QList<const PaymentUser*>& charges)
{
    JsonList<PaymentUserShort> list;
    list.setPresent(true);
    // The values are positional and must follow the field order of PaymentUserShort. Its Payment
    // receives the amount still pending, not the charge's full Payment.
    for (const PaymentUser* charge : charges)
        list.append({ charge->IdPaymentAssociation, charge->PendingAmountPayment, charge->MonthPay, charge->YearPay });
    return QString::fromLatin1(json::toJson(list).toBase64());
}

QUrl WebPaymentAddress(const QString& webBase, int userId, int propertyId, const QString& payData)
{
    // Base64 can contain '+', '/' and '=', which have meanings of their own in a query; a bare '+'
    // is often read as a space.
    const auto encoded = [](const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); };
    // The path is appended directly, so webBase has to end with a slash.
    const QString address = webBase + QStringLiteral("Association/UserPayment?userId=")
        + encoded(QString::number(userId)) + QStringLiteral("&PropertyId=") + encoded(QString::number(propertyId))
        + QStringLiteral("&PayData=") + encoded(payData);
    return QUrl::fromEncoded(address.toUtf8(), QUrl::StrictMode);
}

// The count never rolls over to next month: a day already gone by stays at zero or below until the
// UTC month changes.
std::optional<int> ReminderDayCount(int dayOfMonth, const QDateTime& nowUtc)
{
    const QDate today = nowUtc.toUTC().date();
    return countTo(QDate(today.year(), today.month(), dayOfMonth), nowUtc);
}

double ReminderBarFill(std::optional<int> count)
{
    if (!count)
        return 0;
    if (*count < 0)
        return 1;
    // The division is between integers, so a count of 10 gives 1000 / 30 = 33 and a fill of 0.33.
    // Counts above 30 would exceed 1, but ReminderDayCount cannot return more than 30.
    return (*count * 100 / 30) * 0.01;
}

QColor ReminderBarColor(std::optional<int> count)
{
    if (!count || *count <= 3)
        return PaymentColors::NoPay;
    if (*count <= 10)
        return PaymentColors::StandbyPay;
    return PaymentColors::validatedPay;
}

namespace {
const std::pair<double, const char*> kRepetitions[]
    = { { 0, "Nunca" }, { 0.25, "Semanal" }, { 0.5, "Quincenal" }, { 0.75, "Mensual" }, { 1, "Semestral" } };
}

QString RepetitionForSlider(double value)
{
    // Exact comparison works because these quarter steps have exact binary forms. A value between
    // two positions, such as 0.3, matches none and gives an empty string.
    for (const auto& [position, type] : kRepetitions)
        if (value == position)
            return QString::fromLatin1(type);
    return {};
}

std::optional<double> SliderForRepetition(const QString& type)
{
    for (const auto& [position, name] : kRepetitions)
        if (type == QLatin1String(name))
            return position;
    return std::nullopt;
}

} // namespace velmora::PaymentRules
