#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTime>

namespace velmora::display {

// The one way the screens write a date, a time, a time left and an amount. Dates and times
// are Mexican Spanish whatever the device's language; amounts take the device's separators.
// None of these texts goes to the server: what is sent keeps its own fixed patterns.

// "3 ene 2027": the day without zero, the short month name, the year.
QString Date(const QDate& date);
// "10:02", 24 hours.
QString Time(const QTime& time);
// "3 ene 2027, 10:02", the date-time as it is given (no zone conversion).
QString DateTime(const QDateTime& value);
QString DateTime(const QDate& date, const QTime& time);
// "domingo 3 ene 2027": a day the user picked.
QString DayAndDate(const QDate& date);
// "enero 2027": a calendar's header.
QString MonthAndYear(int month, int year);
// "enero" .. "diciembre" for 1 .. 12.
QString MonthName(int month);
// "lun" .. "dom": a calendar's weekday headers, Monday first.
const QStringList& WeekdayHeaders();
// "2 d 05:07:09" for a time left in seconds; under a day "05:07:09"; nothing left "00:00:00".
QString Countdown(qint64 seconds);

// "1,657.00": two decimals, halves away from zero, the locale's group and decimal separators,
// "0.00" for zero, "-1,657.00" below zero.
QString AmountNumber(double amount, const QLocale& locale = QLocale());
// "$1,657.00", "$0.00", "-$1,657.00".
QString Amount(double amount, const QLocale& locale = QLocale());
// "$ 1,657.00", "-$ 1,657.00": where a screen writes the sign with a space after it.
QString SpacedAmount(double amount, const QLocale& locale = QLocale());

} // namespace velmora::display

namespace velmora {

// The same texts for the views, registered as the QML singleton "Format".
class DisplayFormat : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList weekdayHeaders READ weekdayHeaders CONSTANT)

public:
    using QObject::QObject;

    Q_INVOKABLE QString date(const QDate& date) const { return display::Date(date); }
    Q_INVOKABLE QString time(const QDateTime& value) const { return display::Time(value.time()); }
    Q_INVOKABLE QString dateTime(const QDateTime& value) const { return display::DateTime(value); }
    Q_INVOKABLE QString dayAndDate(const QDate& date) const { return display::DayAndDate(date); }
    Q_INVOKABLE QString monthAndYear(int month, int year) const { return display::MonthAndYear(month, year); }
    Q_INVOKABLE QString countdown(double seconds) const { return display::Countdown(qint64(seconds)); }
    Q_INVOKABLE QString amount(double amount) const { return display::Amount(amount); }
    QStringList weekdayHeaders() const { return display::WeekdayHeaders(); }
};

} // namespace velmora
