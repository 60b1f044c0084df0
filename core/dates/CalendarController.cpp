/*
 * Drives a month calendar made of a fixed row of day cells, and turns the checked cell into a
 * date. Opening it resets the view to today's month and fills the month names; stepping by a month
 * then moves the month and year counters behind the header together with the first-of-month date
 * behind the grid. Choosing a day takes two steps: a cell is checked first, then the date is read
 * from the checked cell and written to the target widget, if one is set.
 */
#include "dates/CalendarController.h"

#include "dates/DateText.h"
#include "text/DisplayText.h"
#include "time/Clock.h"

namespace velmora {

CalendarController::CalendarController(QObject* parent)
    : QObject(parent)
    , m_days(this)
{
    for (int n = 1; n <= CellCount; ++n)
        m_cells.append(m_days.widget(QStringLiteral("Day_%1").arg(n)));
    const QDate today = Clock::now().date();
    m_curDisplay = today;
    m_monthCounter = today.month() - 1;
    m_iMonth = QDate(today.year(), today.month(), 1);
}

Widget& CalendarController::Day(int n)
{
    return *m_cells.at(n - 1);
}

void CalendarController::setDateTarget(Widget* target)
{
    if (m_dateTarget == target)
        return;
    m_dateTarget = target;
    emit dateTargetChanged();
}

QStringList CalendarController::WeekdayHeaders()
{
    return display::WeekdayHeaders();
}

void CalendarController::Open()
{
    const QDate today = Clock::now().date();
    m_months.clear();
    for (int month = 1; month <= 12; ++month)
        m_months.append(display::MonthName(month));
    m_curDisplay = today;
    m_monthCounter = today.month() - 1;
    m_yearCounter = 0;
    m_iMonth = QDate(today.year(), today.month(), 1);
    showHeader();
    clearLabels();
    draw();
    emit shownMonthChanged();
}

void CalendarController::nextMonth()
{
    move(1);
}

void CalendarController::previousMonth()
{
    move(-1);
}

// Wraps by resetting the counter, so it handles steps of one month only. From December 2024, 11 +
// 1 becomes 0 and the year counter rises to 1, giving 2025; m_curDisplay stays at the day of
// opening.
void CalendarController::move(int months)
{
    m_monthCounter += months;
    if (m_monthCounter > 11) {
        m_monthCounter = 0;
        ++m_yearCounter;
    } else if (m_monthCounter < 0) {
        m_monthCounter = 11;
        --m_yearCounter;
    }
    showHeader();
    clearLabels();
    m_iMonth = m_iMonth.addMonths(months);
    draw();
    emit shownMonthChanged();
}

void CalendarController::showHeader()
{
    m_header.setText(
        m_months.value(m_monthCounter) + QLatin1Char(' ') + QString::number(m_curDisplay.year() + m_yearCounter));
}

void CalendarController::clearLabels()
{
    for (Widget* cell : std::as_const(m_cells))
        cell->setText(QString());
}

// Writes only the month's own cells, so the labels must be cleared first or old numbers remain.
// With 3 blanks before it, day 1 lands at index 3, which is Day(4).
void CalendarController::draw()
{
    const int before = firstWeekday();
    for (int day = 1; day <= m_iMonth.daysInMonth(); ++day)
        m_cells.at(before + day - 1)->setText(QString::number(day));
}

void CalendarController::SetDate()
{
    for (int n = 1; n <= CellCount; ++n) {
        if (!Day(n).checked())
            continue;
        // Reverses draw's layout: Day(4) with 3 blanks before the month is day 1.
        const int day = n - firstWeekday();
        const QDate date = ReadDateText(DateText(QString::number(m_curDisplay.year() + m_yearCounter),
            QString::number(m_monthCounter + 1), QString::number(day)));
        if (date.isValid()) {
            m_selected = date;
            m_validDate = true;
            if (m_dateTarget)
                m_dateTarget->setText(display::DayAndDate(date));
        } else {
            // m_selected keeps the previous date here; m_validDate tells that the last choice gave
            // none.
            m_validDate = false;
            if (m_dateTarget)
                m_dateTarget->setText(QString());
        }
        emit selectionChanged();
    }
}

// Leaves at most one cell checked, so SetDate reports one selection; a number outside the grid
// unchecks them all.
void CalendarController::Toggle(int n)
{
    for (int i = 1; i <= CellCount; ++i)
        Day(i).setChecked(i == n);
}

// Changes the selected date alone: the shown month, the checked cells and the target's text stay
// as they are.
void CalendarController::SelectDate(const QDate& date)
{
    if (m_selected == date)
        return;
    m_selected = date;
    emit selectionChanged();
}

} // namespace velmora
