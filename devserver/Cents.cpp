/*
 * Reads money amounts into whole cents using decimal digits only, so binary fractions never affect
 * the rounding. Both read() overloads meet in the text one, which splits the number by pattern and
 * hands its digits and a power of ten to roundedMagnitude().
 */
#include "Cents.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace velmora::devserver::Cents {

namespace {

// Sign, whole digits, decimals, exponent: at least one digit, no grouping, no spaces inside.
const QRegularExpression kNumber(QStringLiteral("^([+-]?)([0-9]*)(?:\\.([0-9]*))?(?:[eE]([+-]?[0-9]{1,4}))?$"));

// The magnitude of digits x 10^shift, rounded half away from zero to a whole number of cents.
std::optional<qint64> roundedMagnitude(QString digits, int shift)
{
    while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
        digits.remove(0, 1);
    bool roundUp = false;
    if (shift < 0) {
        // Index of the first digit dropped. "1.005" arrives as "1005" with shift -1: keep is 3,
        // the digit there is 5, so "100" rounds up to 101. When keep is negative, the amount is
        // below a tenth of a cent and becomes 0.
        const qsizetype keep = digits.size() + shift;
        roundUp = keep >= 0 && keep < digits.size() && digits.at(keep) >= QLatin1Char('5');
        digits = keep > 0 ? digits.left(keep) : QStringLiteral("0");
        shift = 0;
    }
    // At most 15 digits go on, so neither the conversion nor the multiplication below can
    // overflow. Zero is let through with any exponent.
    if (digits != QLatin1String("0") && digits.size() + shift > 15)
        return std::nullopt;
    qint64 cents = digits.toLongLong();
    for (int i = 0; i < shift; ++i)
        cents *= 10;
    cents += roundUp ? 1 : 0;
    if (cents > kLargest)
        return std::nullopt;
    return cents;
}

} // namespace

std::optional<qint64> read(const QString& text)
{
    const QRegularExpressionMatch m = kNumber.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QString whole = m.captured(2);
    const QString decimals = m.captured(3);
    if (whole.isEmpty() && decimals.isEmpty())
        return std::nullopt;
    const int exponent = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    // The decimals join the whole digits, which shifts the point by their count; the 2 turns pesos
    // into cents.
    const auto magnitude = roundedMagnitude(whole + decimals, exponent - int(decimals.size()) + 2);
    if (!magnitude)
        return std::nullopt;
    return m.captured(1) == QLatin1String("-") ? -*magnitude : *magnitude;
}

std::optional<qint64> read(double amount)
{
    if (!std::isfinite(amount))
        return std::nullopt;
    return read(QString::number(amount, 'g', QLocale::FloatingPointShortest));
}

} // namespace velmora::devserver::Cents
