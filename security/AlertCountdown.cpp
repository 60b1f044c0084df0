/*
 * Delays a send so that it can be cancelled or hurried. Every ending goes through Finish(), which
 * takes the callback and clears the state before running it, so the callback may start a new
 * countdown.
 */
#include "security/AlertCountdown.h"

#include "time/Clock.h"

namespace velmora {

AlertCountdown::AlertCountdown(QObject* parent)
    : QObject(parent)
{
}

bool AlertCountdown::Start(std::function<void()> send)
{
    if (running())
        return false;
    m_send = std::move(send);
    m_secondsLeft = kSeconds;
    ++m_run;
    ScheduleTick();
    emit changed();
    return true;
}

void AlertCountdown::ScheduleTick()
{
    const quint64 run = m_run;
    Clock::singleShot(this, 1000, [this, run] {
        if (run != m_run || !running())
            return;
        // From 5 the count shows 4, 3, 2 and 1; the fifth tick sends.
        if (m_secondsLeft == 1) {
            Finish(true);
            return;
        }
        --m_secondsLeft;
        ScheduleTick();
        emit changed();
    });
}

void AlertCountdown::Cancel()
{
    if (running())
        Finish(false);
}

void AlertCountdown::SendNow()
{
    if (running())
        Finish(true);
}

void AlertCountdown::Finish(bool send)
{
    std::function<void()> pending = std::move(m_send);
    m_send = {};
    m_secondsLeft = 0;
    ++m_run;
    emit changed();
    if (send && pending)
        pending();
}

} // namespace velmora
