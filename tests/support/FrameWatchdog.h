#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace velmora::test {

// Measures how long the interface thread goes without turning its event loop: a short timer
// ticks on it and each tick notes the gap since the one before. A gap well above the tick is a
// stall (a frame the window could not draw). Real time, measured only: it never waits.
class FrameWatchdog : public QObject {
public:
    explicit FrameWatchdog(int tickMs = 4, QObject* parent = nullptr);

    // Forgets the gaps seen so far and starts measuring from now.
    void restart();
    // The longest gap since restart(), the time up to now included.
    qint64 worstStallMs() const;

private:
    void tick();

    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_worstMs = 0;
};

} // namespace velmora::test
