#include "platform/VerdictSound.h"

#include "platform/MultimediaBackend.h"

#include <QObject>
#include <QTimer>
#include <QtEndian>

#include <cmath>
#include <memory>
#include <numbers>

namespace velmora {

namespace {

VerdictSound* g_installed = nullptr;
// Kept for the whole run, never destroyed, for the same reason as the alarm: its code may live
// in the multimedia plug-in.
VerdictSound* g_made = nullptr;

void appendLittle(QByteArray& bytes, quint32 value, int size)
{
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, size);
}

// The tone at a moment of the cue: allowed rises from 880 to 1320 Hz halfway; refused is a
// 220 Hz buzz (a square-ish wave) throughout. A short fade at both ends avoids clicks.
double cueSample(bool allowed, double seconds, double& phase)
{
    const double cue = VerdictCue::kCueMs / 1000.0;
    if (seconds >= cue)
        return 0;
    const double frequency = allowed ? (seconds < cue / 2 ? 880.0 : 1320.0) : 220.0;
    phase += 2 * std::numbers::pi * frequency / VerdictCue::kSampleRate;
    const double fade = std::min({ 1.0, seconds / 0.01, (cue - seconds) / 0.01 });
    const double wave = allowed ? std::sin(phase) : std::tanh(4 * std::sin(phase)) * 0.8;
    return 0.6 * fade * wave;
}

// Plays a cue through an alarm player of the multimedia plug-in, stopped once the cue is over.
class PluginVerdictSound : public VerdictSound {
public:
    PluginVerdictSound()
    {
        m_stop.setSingleShot(true);
        m_stop.setInterval(VerdictCue::kCueMs + 200);
        QObject::connect(&m_stop, &QTimer::timeout, &m_stop, [this] { stopBoth(); });
    }
    void play(bool allowed) override
    {
        open();
        stopBoth();
        if (AlarmPlayer* player = allowed ? m_allowed.get() : m_refused.get())
            player->start();
        m_stop.start();
    }

private:
    // The players, made on the first verdict: the plug-in is not loaded before a sound is needed.
    void open()
    {
        if (m_opened)
            return;
        m_opened = true;
        if (MultimediaBackend* backend = Multimedia()) {
            m_allowed = backend->openAlarm(VerdictCue::wav(true));
            m_refused = backend->openAlarm(VerdictCue::wav(false));
        }
    }
    void stopBoth()
    {
        for (AlarmPlayer* player : { m_allowed.get(), m_refused.get() }) {
            if (player && player->isPlaying())
                player->stop();
        }
    }
    std::unique_ptr<AlarmPlayer> m_allowed;
    std::unique_ptr<AlarmPlayer> m_refused;
    QTimer m_stop;
    bool m_opened = false;
};

} // namespace

VerdictSound* VerdictSound::current()
{
    if (g_installed)
        return g_installed;
    if (!g_made)
        g_made = new PluginVerdictSound;
    return g_made;
}

void VerdictSound::install(VerdictSound* sound)
{
    g_installed = sound;
}

QByteArray VerdictCue::wav(bool allowed)
{
    const int count = kSampleRate * kLengthMs / 1000;
    QByteArray samples;
    samples.reserve(count * 2);
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double value = cueSample(allowed, double(i) / kSampleRate, phase);
        appendLittle(samples, quint16(qint16(std::lround(value * 32767))), 2);
    }
    QByteArray wav("RIFF");
    appendLittle(wav, quint32(36 + samples.size()), 4);
    wav.append("WAVEfmt ");
    appendLittle(wav, 16, 4); // format chunk size
    appendLittle(wav, 1, 2); // PCM
    appendLittle(wav, 1, 2); // mono
    appendLittle(wav, kSampleRate, 4);
    appendLittle(wav, kSampleRate * 2, 4); // bytes per second
    appendLittle(wav, 2, 2); // bytes per frame
    appendLittle(wav, 16, 2); // bits per sample
    wav.append("data");
    appendLittle(wav, quint32(samples.size()), 4);
    wav.append(samples);
    return wav;
}

} // namespace velmora
