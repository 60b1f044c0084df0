#pragma once

#include "dates/DateField.h"
#include "dates/Picker.h"

#include <QDate>
#include <QDateTime>

namespace velmora {

// A date field of three scrolling pickers: day (1 to 31), month (the twelve month names) and
// year (FirstYear to LastYear). The view calls SetDatetime() whenever a picker moves (at most
// once per turn of the event loop); a screen listens to onDateTimeSelected.
//
//   DatetimeInput birthday;
//   birthday.Open();                        // today, since setCurrentDate is on
//   birthday.SetCustomDate(QDate(1990, 3, 15));
//   birthday.SetDatetime();                 // dateTimeValue: 15 March 1990, 00:00
class DatetimeInput : public DateField {
    Q_OBJECT
    Q_PROPERTY(velmora::Picker* dayPicker READ dayPicker CONSTANT)
    Q_PROPERTY(velmora::Picker* monthPicker READ monthPicker CONSTANT)
    Q_PROPERTY(velmora::Picker* yearPicker READ yearPicker CONSTANT)

public:
    static constexpr int FirstYear = 1900;
    static constexpr int LastYear = 2100;

    explicit DatetimeInput(QObject* parent = nullptr);

    Picker* dayPicker() { return &m_day; }
    Picker* monthPicker() { return &m_month; }
    Picker* yearPicker() { return &m_year; }

    // With setCurrentDate: the pickers show today, the value is now.
    Q_INVOKABLE void Open();
    // Reads the pickers; raises onDateTimeSelected when the value changed.
    Q_INVOKABLE void SetDatetime();
    // Moves each picker to the date's day, month and year. A picker that has no such value
    // stays where it was, and "value out of picker range" is logged.
    Q_INVOKABLE void SetCustomDate(const QDate& date);

signals:
    void onDateTimeSelected(const QDateTime& date);

private:
    Picker m_day { QStringLiteral("dayPicker"), this };
    Picker m_month { QStringLiteral("monthPicker"), this };
    Picker m_year { QStringLiteral("yearPicker"), this };
};

} // namespace velmora
