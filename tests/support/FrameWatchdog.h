#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace velmora::test {

// Measures how long the interface thread goes without turning its event loop: a short timer
// ticks on it and each tick notes the gap since the one before. A gap well above the tick is a
// stall (a frame the window could not draw). Real time, measured only: it never waits.
//
// On a busy machine the thread may also be taken off the processor for a while, which is no
// fault of the code under test: a gap in which the thread itself ran for less than half of it
// counts for the time it ran.
class FrameWatchdog : public QObject {
public:
    explicit FrameWatchdog(int tickMs = 4, QObject* parent = nullptr);

    // How much slower than the machine the stall budgets were set on this one runs a fixed
    // piece of interface work (reading a 1 MB answer), in the thread's own processor time:
    // 1.0 there, 2.0 on a machine that takes twice as long. Budgets are scaled by it, so a
    // budget stays a ratio to the same run's baseline and a slow machine is no fault of the
    // code.
    static double slowness();

    // Forgets the gaps seen so far and starts measuring from now.
    void restart();
    // The longest stall since restart(), the time up to now included.
    qint64 worstStallMs() const;
    // The longest gap in wall-clock time, whoever caused it.
    qint64 worstGapMs() const;
    // Work of the test's own on the same thread (a loopback server answering) is no stall of
    // the code under test: the gap so far is noted when it begins and starts anew when it ends.
    void beginOwnWork();
    void endOwnWork();

private:
    void tick();
    qint64 stallSinceTick() const;

    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_cpuAtTickNs = 0;
    qint64 m_worstMs = 0;
    qint64 m_worstGapMs = 0;
};

} // namespace velmora::test
