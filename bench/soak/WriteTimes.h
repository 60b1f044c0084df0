#pragma once

#include <QElapsedTimer>
#include <QMap>
#include <QString>

#include <functional>

namespace velmora::soak {

// How long the interface thread spends in each kind of write: the count, the median and the
// worst, in milliseconds.
class WriteTimes {
public:
    // Runs the write and notes its time under this name.
    void time(const QString& kind, const std::function<void()>& write);
    // "gate queue (entry)  200 writes  median 0.41 ms  worst 2.10 ms" per kind.
    QStringList report() const;
    double worstMs() const;

private:
    QMap<QString, QList<double>> m_ms;
};

} // namespace velmora::soak
