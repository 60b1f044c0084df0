#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

namespace velmora {

// The one source of time and timers of the client. In a run it follows the system clock and
// Qt timers; a test switches it to manual mode and moves time forward with advance(), which
// fires every wait that falls due, in order, without sleeping.
class Clock {
public:
    static QDateTime now();
    static QDateTime nowUtc();

    // Calls fn once after ms milliseconds, unless the owner is destroyed first.
    static void singleShot(QObject* owner, int ms, std::function<void()> fn);

    // Manual time for tests.
    static void useManualTime(const QDateTime& start);
    // The system clock moved to another moment, with real timers: for runs against a server
    // that was started on another day.
    static void useShiftedTime(const QDateTime& start);
    static void useSystemTime();
    static bool isManual();
    static void advance(qint64 ms);
    static int pendingWaits();

private:
    struct Wait {
        qint64 dueMs;
        quint64 order;
        QPointer<QObject> owner;
        std::function<void()> fn;
    };
    struct State {
        bool manual = false;
        qint64 nowMs = 0; // manual time since the epoch
        qint64 shiftMs = 0; // added to the system clock outside manual mode
        quint64 nextOrder = 0;
        std::vector<Wait> waits;
    };
    static State& state();
};

} // namespace velmora
