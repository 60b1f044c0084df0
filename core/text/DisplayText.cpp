/*
 * Builds the Spanish date texts from fixed name tables and the amounts from a locale. The longer
 * date forms are put together from Date and Time, and an invalid date gives an empty text. Both
 * amount forms go through AmountNumber, which rounds first, and then place the symbol after the
 * minus sign.
 */
#include "text/DisplayText.h"

#include "text/Rounding.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velmora::display {

namespace {

constexpr std::array<const char16_t*, 12> kShortMonths { u"ene", u"feb", u"mar", u"abr", u"may", u"jun", u"jul", u"ago",
    u"sep", u"oct", u"nov", u"dic" };
constexpr std::array<const char16_t*, 12> kMonths { u"enero", u"febrero", u"marzo", u"abril", u"mayo", u"junio",
    u"julio", u"agosto", u"septiembre", u"octubre", u"noviembre", u"diciembre" };
constexpr std::array<const char16_t*, 7> kWeekdays { u"lunes", u"martes", u"miércoles", u"jueves", u"viernes",
    u"sábado", u"domingo" };

// Takes the numbering of QDate, where January and Monday are 1; 0 or 13 gives an empty text
// instead of reading outside the table.
QString pick(const auto& names, int oneBased)
{
    if (oneBased < 1 || oneBased > int(names.size()))
        return {};
    return QString::fromUtf16(names[oneBased - 1]);
}

QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString Date(const QDate& date)
{
    if (!date.isValid())
        return {};
    return QStringLiteral("%1 %2 %3")
        .arg(QString::number(date.day()), pick(kShortMonths, date.month()), QString::number(date.year()));
}

QString Time(const QTime& time)
{
    return time.isValid() ? twoDigits(time.hour()) + QLatin1Char(':') + twoDigits(time.minute()) : QString();
}

QString DateTime(const QDate& date, const QTime& time)
{
    if (!date.isValid())
        return {};
    // A valid date with an invalid time reads as midnight, "3 ene 2027, 00:00", so the text never
    // ends in a bare comma.
    return Date(date) + QStringLiteral(", ") + Time(time.isValid() ? time : QTime(0, 0));
}

QString DateTime(const QDateTime& value)
{
    return value.isValid() ? DateTime(value.date(), value.time()) : QString();
}

QString DayAndDate(const QDate& date)
{
    return date.isValid() ? pick(kWeekdays, date.dayOfWeek()) + QLatin1Char(' ') + Date(date) : QString();
}

QString MonthName(int month)
{
    return pick(kMonths, month);
}

QString MonthAndYear(int month, int year)
{
    return MonthName(month) + QLatin1Char(' ') + QString::number(year);
}

const QStringList& WeekdayHeaders()
{
    static const QStringList headers = [] {
        QStringList initials; // the first three letters: "lun" .. "dom"
        for (int day = 1; day <= 7; ++day)
            initials.append(pick(kWeekdays, day).left(3));
        return initials;
    }();
    return headers;
}

QString Countdown(qint64 seconds)
{
    const qint64 left = std::max<qint64>(0, seconds);
    // 191229 seconds leave 18429 after two whole days: 5 hours, 7 minutes and 9 seconds, shown as
    // "2 d 05:07:09".
    const QString clock = twoDigits(left % 86400 / 3600) + QLatin1Char(':') + twoDigits(left % 3600 / 60)
        + QLatin1Char(':') + twoDigits(left % 60);
    const qint64 days = left / 86400;
    return days > 0 ? QString::number(days) + QStringLiteral(" d ") + clock : clock;
}

QString AmountNumber(double amount, const QLocale& locale)
{
    // NaN and infinity are shown as zero.
    const double rounded = RoundHalfAwayFromZero(std::isfinite(amount) ? amount : 0.0, 2);
    QLocale grouping = locale;
    grouping.setNumberOptions(QLocale::DefaultNumberOptions); // the C locale leaves groups out
    const QString digits = grouping.toString(std::fabs(rounded), 'f', 2);
    // The sign comes from the rounded value, so -0.001 gives "0.00" and not "-0.00".
    return rounded < 0 ? grouping.negativeSign() + digits : digits;
}

namespace {

QString signedAmount(double amount, const QLocale& locale, const QString& symbol)
{
    const QString number = AmountNumber(amount, locale);
    const QString sign = locale.negativeSign();
    // Moves the symbol behind the sign: "-1,657.00" becomes "-$1,657.00". The sign is cut by its
    // own length because some locales write it with more than one character.
    if (number.startsWith(sign))
        return sign + symbol + number.mid(sign.size());
    return symbol + number;
}

} // namespace

QString Amount(double amount, const QLocale& locale)
{
    return signedAmount(amount, locale, QStringLiteral("$"));
}

QString SpacedAmount(double amount, const QLocale& locale)
{
    return signedAmount(amount, locale, QStringLiteral("$ "));
}

} // namespace velmora::display
