/*
 * Rounds by editing the number's shortest decimal text, sign put aside, and parsing the result
 * back into a double.
 */
#include "text/Rounding.h"

#include <QLocale>
#include <QString>

#include <cmath>

namespace velmora {

namespace {

// Rounds the decimal digits of a non-negative number's text ("2.675") up at the given place.
QString roundDigits(const QString& text, int decimals)
{
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0 || text.size() - point - 1 <= decimals)
        return text;
    // The point is left out so that a carry can cross it: "2.675" at 2 keeps "267", the next digit
    // 5 makes it "268", and the point returns as "2.68".
    QString kept = text.left(point) + text.mid(point + 1, decimals);
    const bool up = text.at(point + 1 + decimals) >= QLatin1Char('5');
    if (up) {
        qsizetype i = kept.size() - 1;
        for (; i >= 0; --i) {
            if (kept.at(i) == QLatin1Char('9')) {
                kept[i] = QLatin1Char('0');
                continue;
            }
            kept[i] = QChar(kept.at(i).unicode() + 1);
            break;
        }
        // Every kept digit was 9: "9.99" at 1 keeps "99", turns it into "00", then "100", which
        // reads "10.0".
        if (i < 0)
            kept.prepend(QLatin1Char('1'));
    }
    const qsizetype whole = kept.size() - decimals;
    return decimals == 0 ? kept : kept.left(whole) + QLatin1Char('.') + kept.mid(whole);
}

} // namespace

double RoundHalfAwayFromZero(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    const QString shortest = QString::number(std::fabs(value), 'f', QLocale::FloatingPointShortest);
    const double rounded = roundDigits(shortest, decimals).toDouble();
    return value < 0 ? -rounded : rounded;
}

} // namespace velmora
