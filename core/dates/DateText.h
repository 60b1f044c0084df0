#pragma once

#include <QDate>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

// velmora.dates: the date fields and the calendar.
Q_DECLARE_LOGGING_CATEGORY(lcDates)

namespace velmora {

// The date fields build the text "year-month-day" from what their widgets show, without zero
// padding ("1990-3-15"), and read it back as a date. Reading is strict: one to four digits of
// year, one or two of month and day, nothing else, and a real calendar date (no 31 April, 29
// February only in leap years). Anything else gives a null QDate.
QString DateText(const QString& year, const QString& month, const QString& day);
QDate ReadDateText(const QString& text);

// The month names of the date fields, January first.
const QStringList& MonthNames();

} // namespace velmora
