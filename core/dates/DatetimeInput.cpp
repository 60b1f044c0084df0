/*
 * Turns the positions of three pickers into the field's value. Moving a picker from here does not
 * touch the value: SetDatetime() reads the pickers and passes their text to Apply(), while Open()
 * sets the value directly.
 */
#include "dates/DatetimeInput.h"

#include "dates/DateText.h"
#include "time/Clock.h"

namespace velmora {

DatetimeInput::DatetimeInput(QObject* parent)
    : DateField(parent)
{
    m_day.setRange(1, 1, 31);
    m_month.setRange(1, 1, 12);
    m_month.setOptions(MonthNames());
    // Both end years are included: 2100 - 1900 + 1 = 201 positions.
    m_year.setRange(FirstYear, 1, LastYear - FirstYear + 1);
}

void DatetimeInput::Open()
{
    if (!setCurrentDate)
        return;
    const QDateTime now = Clock::now();
    const QDate today = now.date();
    m_day.SelectValue(today.day());
    m_year.SelectValue(today.year());
    m_month.SelectValue(today.month());
    SetValue(now);
}

void DatetimeInput::SetDatetime()
{
    // Positions start at 0, so index 2 (Marzo) gives month 3.
    const QString text = DateText(
        QString::number(m_year.value()), QString::number(m_month.index() + 1), QString::number(m_day.value()));
    if (Apply(text))
        emit onDateTimeSelected(dateTimeValue());
}

void DatetimeInput::SetCustomDate(const QDate& date)
{
    const std::pair<Picker*, int> targets[]
        = { { &m_day, date.day() }, { &m_month, date.month() }, { &m_year, date.year() } };
    // A null QDate has 0 for all three parts, so no picker moves.
    for (const auto& [picker, value] : targets) {
        if (!picker->SelectValue(value))
            qCWarning(lcDates).noquote() << QStringLiteral("value out of picker range");
    }
}

} // namespace velmora
