#include "FrameWatchdog.h"

#include <algorithm>

namespace velmora::test {

FrameWatchdog::FrameWatchdog(int tickMs, QObject* parent) : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(tickMs);
    connect(&m_timer, &QTimer::timeout, this, &FrameWatchdog::tick);
    m_timer.start();
    restart();
}

void FrameWatchdog::restart()
{
    m_worstMs = 0;
    m_sinceTick.start();
}

qint64 FrameWatchdog::worstStallMs() const { return std::max(m_worstMs, m_sinceTick.elapsed()); }

void FrameWatchdog::tick()
{
    m_worstMs = std::max(m_worstMs, m_sinceTick.elapsed());
    m_sinceTick.start();
}

} // namespace velmora::test
