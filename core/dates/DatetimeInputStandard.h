#pragma once

#include "dates/DateField.h"

#include <QDate>
#include <QStringList>

namespace velmora {

// A date field of two text inputs (day, year) and a month label chosen from a pop-up list of
// `months`. It has no event: screens read dateTimeValue and IsValidDate when they save.
class DatetimeInputStandard : public DateField {
    Q_OBJECT
    Q_PROPERTY(velmora::Widget* dayInput READ dayInput CONSTANT)
    Q_PROPERTY(velmora::Widget* yearInput READ yearInput CONSTANT)
    Q_PROPERTY(velmora::Widget* monthSelect READ monthSelect CONSTANT)
    Q_PROPERTY(QStringList months READ months CONSTANT)

public:
    explicit DatetimeInputStandard(QObject* parent = nullptr);

    Widget* dayInput() { return &m_dayInput; }
    Widget* yearInput() { return &m_yearInput; }
    // Its text is the chosen month's name; its options are `months`.
    Widget* monthSelect() { return &m_monthSelect; }
    QStringList months() const;

    // With setCurrentDate: the inputs show today; then SetDatetime().
    Q_INVOKABLE void Open();
    // Reads the inputs: the year's text, the month's position in `months` + 1, the day's text.
    Q_INVOKABLE void SetDatetime();
    // The day as two digits, the year and the month's name; then SetDatetime().
    Q_INVOKABLE void SetCustomDate(const QDate& date);
    // The month chosen from the list; then SetDatetime().
    Q_INVOKABLE void SetMonth(const QString& label);

private:
    Widget m_dayInput { QStringLiteral("dayInput"), this };
    Widget m_yearInput { QStringLiteral("yearInput"), this };
    Widget m_monthSelect { QStringLiteral("monthSelect"), this };
};

} // namespace velmora
