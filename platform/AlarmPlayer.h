#pragma once

#include <QByteArray>

namespace velmora {

// The alarm sound of the guard station: it repeats from start() until stop(). One player is
// installed for the run; the screens reach it through current(). Without one installed, the
// first call of current() asks the multimedia plug-in for its player, so Qt Multimedia is only
// loaded once an alert screen needs the alarm, never at start-up.
class AlarmPlayer {
public:
    virtual ~AlarmPlayer() = default;

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;

    static AlarmPlayer* current();
    // Installs a player for the run (a test double); null drops the installed one, and the next
    // current() makes the Qt one again.
    static void install(AlarmPlayer* player);
};

// An alarm that is on or off without a sound: where there is no audio output, and for views
// that show the alarm without sounding it.
class SilentAlarm : public AlarmPlayer {
public:
    void start() override { m_on = true; }
    void stop() override { m_on = false; }
    bool isPlaying() const override { return m_on; }

private:
    bool m_on = false;
};

// The alarm tone, synthesised: a WAV file (PCM, 16 bits, mono, 22050 Hz) of one siren sweep
// between 660 and 990 Hz, about a second long, that loops without a click.
namespace AlarmSound {
inline constexpr int kSampleRate = 22050;
QByteArray wav();
} // namespace AlarmSound

} // namespace velmora
