#pragma once

#include <QObject>

#include <functional>

namespace velmora {

// The seconds between raising an alert and sending it, in which the person can take it back
// or send it at once. It runs on the client's Clock, so a test moves through it with advance().
class AlertCountdown : public QObject {
    Q_OBJECT

public:
    static constexpr int kSeconds = 5;

    explicit AlertCountdown(QObject* parent = nullptr);

    // Counts down to `send`; refused (false) while another countdown runs.
    bool Start(std::function<void()> send);
    // Nothing is sent.
    void Cancel();
    // Sends now instead of at the end; nothing when no countdown runs.
    void SendNow();

    bool running() const { return m_secondsLeft > 0; }
    int secondsLeft() const { return m_secondsLeft; }

signals:
    void changed();

private:
    void ScheduleTick();
    void Finish(bool send);

    std::function<void()> m_send;
    int m_secondsLeft = 0;
    quint64 m_run = 0; // ticks of an earlier run are stale
};

} // namespace velmora
