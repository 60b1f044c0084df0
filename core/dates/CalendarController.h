#pragma once

#include "ui/ViewState.h"
#include "ui/Widget.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

namespace velmora {

// A month grid of 6 rows of 7 days, Monday first, from which one day is chosen into a text
// input of the screen (DateTarget). The cells are the widgets "Day_1" .. "Day_42": a label
// (text) and a toggle (checked). The month shown is the current one moved by monthCounter and
// yearCounter; the 1st sits in the cell after as many cells as its weekday (Monday 0).
// Month and weekday names are Spanish whatever the device's language.
//
//   CalendarController calendar;
//   calendar.setDateTarget(&ui("txtDate"));
//   calendar.Open();
//   calendar.Toggle(3); calendar.SetDate();    // opened in January 2025: txtDate "miércoles 1 ene 2025"
class CalendarController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* days READ daysObject CONSTANT)
    Q_PROPERTY(velmora::Widget* HeaderLabel READ HeaderLabel CONSTANT)
    Q_PROPERTY(QStringList Months READ Months NOTIFY shownMonthChanged)
    Q_PROPERTY(QStringList WeekdayHeaders READ WeekdayHeaders CONSTANT)
    Q_PROPERTY(int monthCounter READ monthCounter NOTIFY shownMonthChanged)
    Q_PROPERTY(int yearCounter READ yearCounter NOTIFY shownMonthChanged)
    Q_PROPERTY(QDate iMonth READ iMonth NOTIFY shownMonthChanged)
    Q_PROPERTY(QDate curDisplay READ curDisplay NOTIFY shownMonthChanged)
    Q_PROPERTY(velmora::Widget* DateTarget READ DateTarget WRITE setDateTarget NOTIFY dateTargetChanged)
    Q_PROPERTY(QDate SelectedDate READ SelectedDate NOTIFY selectionChanged)
    Q_PROPERTY(bool validDate READ validDate NOTIFY selectionChanged)

public:
    static constexpr int CellCount = 42;

    explicit CalendarController(QObject* parent = nullptr);

    // Cell n, 1 to 42, as "Day_n".
    Widget& Day(int n);
    const QList<Widget*>& DaysObjects() const { return m_cells; }
    Widget* HeaderLabel() { return &m_header; }
    QStringList Months() const { return m_months; }
    // "lun" .. "dom", over the columns.
    static QStringList WeekdayHeaders();
    // 0 to 11: the month shown.
    int monthCounter() const { return m_monthCounter; }
    // Years between the shown month's year and the current year.
    int yearCounter() const { return m_yearCounter; }
    // The 1st of the shown month.
    QDate iMonth() const { return m_iMonth; }
    // Today as it was on opening; its year is the current year.
    QDate curDisplay() const { return m_curDisplay; }
    Widget* DateTarget() const { return m_dateTarget; }
    void setDateTarget(Widget* target);
    QDate SelectedDate() const { return m_selected; }
    bool validDate() const { return m_validDate; }

    // Shows the current month: header ("enero 2027"), days drawn.
    Q_INVOKABLE void Open();
    Q_INVOKABLE void nextMonth();
    Q_INVOKABLE void previousMonth();
    // Reads the chosen cell into SelectedDate and DateTarget ("domingo 3 ene 2027"); a cell without a
    // day of the month clears DateTarget and validDate.
    Q_INVOKABLE void SetDate();
    // The cells are one toggle group: cell n on, every other off.
    Q_INVOKABLE void Toggle(int n);
    // A date chosen elsewhere (a stored record's) becomes the selected date; the valid-date flag
    // stays as it is.
    void SelectDate(const QDate& date);

signals:
    void shownMonthChanged();
    void dateTargetChanged();
    void selectionChanged();

private:
    QObject* daysObject() { return &m_days; }
    // The cell before the 1st, counting from 0: the 1st's weekday with Monday 0.
    int firstWeekday() const { return m_iMonth.dayOfWeek() - 1; }
    void move(int months);
    void clearLabels();
    void draw();
    void showHeader();

    ViewState m_days;
    QList<Widget*> m_cells;
    Widget m_header { QStringLiteral("HeaderLabel"), this };
    QStringList m_months;
    int m_monthCounter = 0;
    int m_yearCounter = 0;
    QDate m_iMonth;
    QDate m_curDisplay;
    QPointer<Widget> m_dateTarget;
    QDate m_selected;
    bool m_validDate = false;
};

} // namespace velmora
