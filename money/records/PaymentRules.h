#pragma once

#include "money/records/PaymentRecords.h"
#include "ui/Tone.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace velmora {

// The colours of the payments screen, shared by all its views: theme roles (ui/Tone.h).
namespace PaymentColors {
inline const QColor validatedPay = Tone::success;
inline const QColor StandbyPay = Tone::warning;
inline const QColor NoPay = Tone::danger;
inline const QColor inactivePropertyColor = Tone::muted;
} // namespace PaymentColors

namespace PaymentRules {

// "Ene" .. "Dic" and "Enero" .. "Diciembre"; a month outside 1 to 12 gives its number.
QString ShortMonth(int month);
QString LongMonth(int month);
// "Mar 2024" in statement and checkout lists, "Mar-2024" in detail panels and period labels.
QString ListPeriod(int month, int year);
QString DetailPeriod(int month, int year);

// The default text of a double: no grouping, no trailing zeros, invariant marks (1500, 1500.5).
// What goes on the wire and into addresses.
QString PlainNumberText(double amount);
// Reads an amount the resident typed: the device's marks first, then the invariant ones;
// rounded to cents as every amount read.
std::optional<double> ReadAmount(const QString& text);

// Amounts are reckoned in whole cents: an amount read is rounded once, half away from zero
// (1.005 is 1.01), and sums and discounts are made of those cents.
qint64 Cents(double amount);
double FromCents(qint64 cents);
// The money fields of a record as received, each rounded to cents.
void RoundToCents(PaymentUser& charge);
void RoundToCents(PaymentData& statement);

// Days from now to midnight UTC of the day "{YearPay}-{MonthPay}-{DayMonth}", truncated toward
// zero; nullopt when that day does not exist.
std::optional<int> DueDayCount(int year, int month, int day, const QDateTime& nowUtc);
std::optional<int> DueDayCount(const PaymentUser& charge, const QDateTime& nowUtc);
// "{n} dias retrasado" for a negative count, "{n} dias restantes" otherwise (0 for no day).
QString DueDayText(std::optional<int> count);
// Below 4 or no day: no-pay; 4 to 10: standby; above 10: validated.
QColor DueDayColor(std::optional<int> count);

// The statement's texts and colours of the statuses that have their own ("PAGO VALIDADO"...);
// empty text and an invalid colour for "NoPay", "ChargePending" and unknown values.
QString StatusText(const QString& status);
QColor StatusColor(const QString& status);
// A charge of one of these statuses can be chosen by its own toggle.
bool IsSelectable(const QString& status);

// The discount of a selection, in the order it is shown: per concept (ascending identifier),
// the first charge's discounts by NumPeriod descending (stable), the first one the group's
// size reaches decides. Each concept's discount is rounded to cents on its own, as the web
// payment page rounds it.
qint64 DiscountCents(const QList<const PaymentUser*>& charges);
double Discount(const QList<const PaymentUser*>& charges);
double Discount(const QList<PaymentUser>& charges);

// Whether the charge is owed or yet to fall due and may be paid: not paid, not settled in the
// opening balance, not under review.
bool IsPayable(const PaymentUser& charge);
// Whether it is owed now: payable and its due day (the month's last for a day past it) is
// over, from the day after it (UTC).
bool IsPastDue(const PaymentUser& charge, const QDateTime& nowUtc);

// The pay data of the web payment page: the charges as PaymentUserShort, compact JSON in
// declared key order, UTF-8, standard Base64 with padding.
QString PayData(const QList<const PaymentUser*>& charges);
// "{web}Association/UserPayment?userId=..&PropertyId=..&PayData=..", each value percent-encoded.
QUrl WebPaymentAddress(const QString& webBase, int userId, int propertyId, const QString& payData);

// Reminders: the count to DayOfMonth of the current UTC month (nullopt when that day does not
// exist this month), its bar fill trunc(count * 100 / 30) * 0.01 (1 for a negative count), and
// its colour (3 or less no-pay, 4 to 10 standby, above 10 validated, no day no-pay).
std::optional<int> ReminderDayCount(int dayOfMonth, const QDateTime& nowUtc);
double ReminderBarFill(std::optional<int> count);
QColor ReminderBarColor(std::optional<int> count);

// The repetitions of a reminder by slider position (0, 0.25, 0.5, 0.75, 1); empty for another
// value, and the position of a repetition (nullopt for an unlisted one).
QString RepetitionForSlider(double value);
std::optional<double> SliderForRepetition(const QString& type);

} // namespace PaymentRules

} // namespace velmora
