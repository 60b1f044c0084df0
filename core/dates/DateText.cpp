/*
 * Joins the three shown parts of a date into one text, reads such a text back, and holds the month
 * names whose order numbers the months.
 */
#include "dates/DateText.h"

#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcDates, "velmora.dates")

namespace velmora {

QString DateText(const QString& year, const QString& month, const QString& day)
{
    return QStringLiteral("%1-%2-%3").arg(year, month, day);
}

QDate ReadDateText(const QString& text)
{
    // At most four digits are captured, so toInt() cannot overflow.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,4})-(\\d{1,2})-(\\d{1,2})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    // The pattern checks only the shape: "2023-2-29" matches, but there is no such day, so a null
    // QDate comes back.
    return date.isValid() ? date : QDate();
}

const QStringList& MonthNames()
{
    static const QStringList names {
        QStringLiteral("Enero"),
        QStringLiteral("Febrero"),
        QStringLiteral("Marzo"),
        QStringLiteral("Abril"),
        QStringLiteral("Mayo"),
        QStringLiteral("Junio"),
        QStringLiteral("Julio"),
        QStringLiteral("Agosto"),
        QStringLiteral("Septiembre"),
        QStringLiteral("Octubre"),
        QStringLiteral("Noviembre"),
        QStringLiteral("Diciembre"),
    };
    return names;
}

} // namespace velmora
