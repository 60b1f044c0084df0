/*
 * Times each write, keeps the durations by kind, and leaves sorting to report() so that time()
 * adds little to the thread it measures.
 */
#include "WriteTimes.h"

#include <algorithm>

namespace velmora::soak {

void WriteTimes::time(const QString& kind, const std::function<void()>& write)
{
    QElapsedTimer timer;
    timer.start();
    write();
    m_ms[kind].append(double(timer.nsecsElapsed()) / 1e6);
}

QStringList WriteTimes::report() const
{
    QStringList lines;
    for (auto it = m_ms.cbegin(); it != m_ms.cend(); ++it) {
        QList<double> ms = it.value();
        // Sorts a copy. A kind exists only once time() has added a value, so the list is not
        // empty; of four values the third is the median.
        std::sort(ms.begin(), ms.end());
        lines.append(QStringLiteral("%1  %2 writes  median %3 ms  worst %4 ms")
                         .arg(it.key(), -34)
                         .arg(ms.size(), 5)
                         .arg(ms.at(ms.size() / 2), 0, 'f', 2)
                         .arg(ms.last(), 0, 'f', 2));
    }
    return lines;
}

double WriteTimes::worstMs() const
{
    double worst = 0;
    for (const QList<double>& ms : m_ms)
        worst = std::max(worst, *std::max_element(ms.cbegin(), ms.cend()));
    return worst;
}

} // namespace velmora::soak
