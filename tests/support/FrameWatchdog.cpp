#include "FrameWatchdog.h"

#include <algorithm>
#include <ctime>

namespace velmora::test {

namespace {

qint64 threadCpuNs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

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
    m_worstGapMs = 0;
    m_sinceTick.start();
    m_cpuAtTickNs = threadCpuNs();
}

qint64 FrameWatchdog::stallSinceTick() const
{
    const qint64 gapMs = m_sinceTick.elapsed();
    const qint64 ranMs = (threadCpuNs() - m_cpuAtTickNs) / 1000000;
    return ranMs * 2 < gapMs ? ranMs : gapMs;
}

qint64 FrameWatchdog::worstStallMs() const { return std::max(m_worstMs, stallSinceTick()); }

qint64 FrameWatchdog::worstGapMs() const { return std::max(m_worstGapMs, m_sinceTick.elapsed()); }

void FrameWatchdog::beginOwnWork() { m_worstMs = std::max(m_worstMs, stallSinceTick()); }

void FrameWatchdog::endOwnWork()
{
    m_sinceTick.start();
    m_cpuAtTickNs = threadCpuNs();
}

void FrameWatchdog::tick()
{
    m_worstMs = std::max(m_worstMs, stallSinceTick());
    m_worstGapMs = std::max(m_worstGapMs, m_sinceTick.elapsed());
    m_sinceTick.start();
    m_cpuAtTickNs = threadCpuNs();
}

} // namespace velmora::test
