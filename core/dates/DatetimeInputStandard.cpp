/*
 * Fills the two inputs and the month label, then has SetDatetime() join their texts for Apply() to
 * judge. Each method here that changes an input ends in that call, so value and validity follow
 * the inputs.
 */
#include "dates/DatetimeInputStandard.h"

#include "dates/DateText.h"
#include "time/Clock.h"

namespace velmora {

DatetimeInputStandard::DatetimeInputStandard(QObject* parent)
    : DateField(parent)
{
    m_monthSelect.setOptions(MonthNames());
}

QStringList DatetimeInputStandard::months() const
{
    return MonthNames();
}

void DatetimeInputStandard::Open()
{
    if (!setCurrentDate)
        return;
    const QDate today = Clock::now().date();
    m_dayInput.setText(QString::number(today.day()));
    m_yearInput.setText(QString::number(today.year()));
    m_monthSelect.setText(MonthNames().at(today.month() - 1));
    SetDatetime();
}

void DatetimeInputStandard::SetDatetime()
{
    // An unknown or empty label has indexOf() -1, which gives month 0 and therefore no real date.
    const int month = int(MonthNames().indexOf(m_monthSelect.text())) + 1;
    Apply(DateText(m_yearInput.text(), QString::number(month), m_dayInput.text()));
}

void DatetimeInputStandard::SetCustomDate(const QDate& date)
{
    m_dayInput.setText(date.toString(QStringLiteral("dd")));
    m_yearInput.setText(QString::number(date.year()));
    // value() gives an empty label for a null date (position -1), where at() would be out of
    // range.
    m_monthSelect.setText(MonthNames().value(date.month() - 1));
    SetDatetime();
}

void DatetimeInputStandard::SetMonth(const QString& label)
{
    m_monthSelect.setText(label);
    SetDatetime();
}

} // namespace velmora
