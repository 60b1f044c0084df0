/*
 * Gives the time from one shared state, either manual or the system clock plus a shift. In manual
 * mode singleShot only queues a wait and advance() runs it; otherwise a Qt timer does. Each mode
 * switch drops the queued waits.
 */
#include "time/Clock.h"

#include <QTimer>

#include <algorithm>

namespace velmora {

Clock::State& Clock::state()
{
    static State s;
    return s;
}

QDateTime Clock::now()
{
    const State& s = state();
    return s.manual ? QDateTime::fromMSecsSinceEpoch(s.nowMs) : QDateTime::currentDateTime().addMSecs(s.shiftMs);
}

QDateTime Clock::nowUtc()
{
    return now().toUTC();
}

void Clock::singleShot(QObject* owner, int ms, std::function<void()> fn)
{
    State& s = state();
    if (!s.manual) {
        QTimer::singleShot(ms, owner, std::move(fn));
        return;
    }
    s.waits.push_back({ s.nowMs + ms, s.nextOrder++, owner, std::move(fn) });
}

void Clock::useManualTime(const QDateTime& start)
{
    State& s = state();
    s.manual = true;
    s.nowMs = start.toMSecsSinceEpoch();
    s.waits.clear();
}

void Clock::useShiftedTime(const QDateTime& start)
{
    useSystemTime();
    state().shiftMs = QDateTime::currentDateTime().msecsTo(start);
}

void Clock::useSystemTime()
{
    State& s = state();
    s.manual = false;
    s.shiftMs = 0;
    s.waits.clear();
}

bool Clock::isManual()
{
    return state().manual;
}

void Clock::advance(qint64 ms)
{
    State& s = state();
    const qint64 target = s.nowMs + ms;
    for (;;) {
        // The earliest wait comes first; equal times keep the order they were queued in.
        auto due = std::min_element(s.waits.begin(), s.waits.end(),
            [](const Wait& a, const Wait& b) { return a.dueMs != b.dueMs ? a.dueMs < b.dueMs : a.order < b.order; });
        if (due == s.waits.end() || due->dueMs > target)
            break;
        // Taken out before the call, since fn may queue another wait and move the vector's
        // elements.
        Wait wait = std::move(*due);
        s.waits.erase(due);
        // Waits queued by fn count from this moment: a 30 ms wait that requeues itself fires three
        // times in advance(100).
        s.nowMs = wait.dueMs;
        if (wait.owner)
            wait.fn();
    }
    s.nowMs = target;
}

int Clock::pendingWaits()
{
    const State& s = state();
    return int(std::count_if(s.waits.begin(), s.waits.end(), [](const Wait& w) { return !w.owner.isNull(); }));
}

} // namespace velmora
