/*
 * Judges how long a thread was kept from its event loop by comparing wall-clock time with the
 * processor time the thread got since the last tick. restart(), tick() and endOwnWork() set both
 * marks together, and stallSinceTick() reads them. The worst values are kept as maxima, and the
 * readers also weigh the gap still open. slowness() uses none of this state.
 */
#include "FrameWatchdog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <ctime>

namespace velmora::test {

namespace {

// The baseline: a 1 MB answer of a thousand texts parsed and each text made a QString, as the
// client does with a large answer. Measured where the budgets were set: about 3.2 ms.
constexpr double kBaselineMs = 3.2;

QByteArray baselineAnswer()
{
    QByteArray text = "{\"Type\":\"Success\",\"Data\":[";
    const QByteArray item = "{\"Name\":\"" + QByteArray(1000, 'x') + "\",\"Id\":7},";
    for (int i = 0; i < 1000; ++i)
        text += item;
    text.chop(1);
    return text + "]}";
}

// The clock is that of the calling thread, so two readings compare only when both are taken on the
// watched thread.
qint64 threadCpuNs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

FrameWatchdog::FrameWatchdog(int tickMs, QObject* parent)
    : QObject(parent)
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

// A 100 ms gap in which the thread ran 30 ms counts as 30; had it run 60 ms, the whole 100 would
// count.
qint64 FrameWatchdog::stallSinceTick() const
{
    const qint64 gapMs = m_sinceTick.elapsed();
    const qint64 ranMs = (threadCpuNs() - m_cpuAtTickNs) / 1000000;
    return ranMs * 2 < gapMs ? ranMs : gapMs;
}

qint64 FrameWatchdog::worstStallMs() const
{
    return std::max(m_worstMs, stallSinceTick());
}

qint64 FrameWatchdog::worstGapMs() const
{
    return std::max(m_worstGapMs, m_sinceTick.elapsed());
}

void FrameWatchdog::beginOwnWork()
{
    m_worstMs = std::max(m_worstMs, stallSinceTick());
}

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

// The median of five runs keeps one odd run from deciding. A median of 6.4 ms gives 2.0; one of
// 1.6 ms gives 1.0, so budgets are never tightened.
double FrameWatchdog::slowness()
{
    const QByteArray answer = baselineAnswer();
    QList<qint64> runs;
    for (int run = 0; run < 5; ++run) {
        const qint64 start = threadCpuNs();
        const QJsonArray items = QJsonDocument::fromJson(answer).object().value(QLatin1String("Data")).toArray();
        qsizetype chars = 0;
        for (const QJsonValue& item : items)
            chars += item.toObject().value(QLatin1String("Name")).toString().size();
        // Letting the result depend on chars keeps the parsing from being dropped as unused work.
        runs.append(threadCpuNs() - start + (chars == 0 ? 1 : 0));
    }
    std::sort(runs.begin(), runs.end());
    return std::max(1.0, double(runs.at(runs.size() / 2)) / 1e6 / kBaselineMs);
}

} // namespace velmora::test
