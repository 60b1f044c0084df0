/*
 * Apply() parses the text, settles flag and background through setValid(), and only for a real
 * date that differs from the stored value goes on to SetValue(), which renews the short text and
 * signals.
 */
#include "dates/DateField.h"

#include "dates/DateText.h"
#include "text/DisplayText.h"

#include <QLocale>

namespace velmora {

DateField::DateField(QObject* parent)
    : QObject(parent)
{
    m_background.setColor(m_colorValid);
}

void DateField::setColorValid(const QColor& color)
{
    if (color == m_colorValid)
        return;
    m_colorValid = color;
    if (m_valid)
        m_background.setColor(color);
    emit colorsChanged();
}

void DateField::setColorError(const QColor& color)
{
    if (color == m_colorError)
        return;
    m_colorError = color;
    if (!m_valid)
        m_background.setColor(color);
    emit colorsChanged();
}

QString DateField::PickedDayText(const QDate& date)
{
    return display::DayAndDate(date);
}

bool DateField::Apply(const QString& text)
{
    const QDate date = ReadDateText(text);
    if (!date.isValid()) {
        setValid(false);
        return false;
    }
    setValid(true);
    // Where summer time skips midnight, startOfDay() gives the day's first existing moment, such
    // as 01:00, so the value stays valid.
    const QDateTime value = date.startOfDay();
    // Entering the stored day again after an error restores the valid colour above but reports no
    // change.
    if (value == m_value)
        return false;
    SetValue(value);
    return true;
}

void DateField::SetValue(const QDateTime& value)
{
    m_value = value;
    m_text = PickedDayText(value.date());
    emit valueChanged();
}

void DateField::setValid(bool valid)
{
    m_background.setColor(valid ? m_colorValid : m_colorError);
    if (valid == m_valid)
        return;
    m_valid = valid;
    emit validityChanged();
}

} // namespace velmora
