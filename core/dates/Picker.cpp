/*
 * Keeps the selection as a position, from which value and text are derived, and emits changed()
 * when the range or position is set anew.
 */
#include "dates/Picker.h"

#include <algorithm>

namespace velmora {

Picker::Picker(const QString& name, QObject* parent)
    : QObject(parent)
{
    setObjectName(name);
}

void Picker::setRange(int minimum, int step, int count)
{
    m_minimum = minimum;
    m_step = std::max(step, 1);
    m_count = std::max(count, 1);
    // A shorter range pulls the selection back: position 30 with a new count of 12 becomes 11.
    m_index = std::clamp(m_index, 0, m_count - 1);
    emit changed();
}

void Picker::setOptions(const QStringList& options)
{
    m_options = options;
    setRange(m_minimum, m_step, int(options.size()));
}

void Picker::setIndex(int index)
{
    if (index < 0 || index >= m_count || index == m_index)
        return;
    m_index = index;
    emit changed();
}

QString Picker::textAt(int index) const
{
    if (index >= 0 && index < m_options.size())
        return m_options.at(index);
    return QString::number(valueAt(index));
}

bool Picker::SelectValue(int value)
{
    const int offset = value - m_minimum;
    // With minimum 0, step 5 and count 4, 15 selects position 3, while 7 and 20 are refused.
    if (offset < 0 || offset % m_step != 0 || offset / m_step >= m_count)
        return false;
    setIndex(offset / m_step);
    return true;
}

} // namespace velmora
