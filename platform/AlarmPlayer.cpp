#include "platform/AlarmPlayer.h"

#include "platform/MultimediaBackend.h"

#include <QtEndian>

#include <cmath>
#include <memory>
#include <numbers>

namespace velmora {

namespace {

AlarmPlayer* g_installed = nullptr;
// Made once and kept for the whole run, never destroyed: its code may live in the multimedia
// plug-in, which must not be called into after the application object is gone.
AlarmPlayer* g_made = nullptr;

void appendLittle32(QByteArray& bytes, quint32 value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

void appendLittle16(QByteArray& bytes, quint16 value)
{
    char raw[2];
    qToLittleEndian(value, raw);
    bytes.append(raw, 2);
}

// One sweep up and down: the frequency follows a raised cosine, so the end joins the start.
QByteArray sirenSamples()
{
    const int count = AlarmSound::kSampleRate; // one second
    QByteArray samples;
    samples.reserve(count * 2);
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / count;
        const double frequency = 825.0 - 165.0 * std::cos(2 * std::numbers::pi * t);
        phase += 2 * std::numbers::pi * frequency / AlarmSound::kSampleRate;
        const double value = 0.6 * std::sin(phase);
        appendLittle16(samples, quint16(qint16(std::lround(value * 32767))));
    }
    return samples;
}

} // namespace

AlarmPlayer* AlarmPlayer::current()
{
    if (g_installed)
        return g_installed;
    if (!g_made) {
        MultimediaBackend* backend = Multimedia();
        std::unique_ptr<AlarmPlayer> made = backend ? backend->openAlarm(AlarmSound::wav()) : nullptr;
        // Without the plug-in there is no sound; the alarm is still on or off, so the screen
        // shows it. The plug-in's loader has already logged why it is missing.
        g_made = made ? made.release() : new SilentAlarm;
    }
    return g_made;
}

void AlarmPlayer::install(AlarmPlayer* player)
{
    g_installed = player;
}

QByteArray AlarmSound::wav()
{
    const QByteArray samples = sirenSamples();
    QByteArray wav;
    wav.append("RIFF");
    appendLittle32(wav, quint32(36 + samples.size()));
    wav.append("WAVEfmt ");
    appendLittle32(wav, 16); // format chunk size
    appendLittle16(wav, 1); // PCM
    appendLittle16(wav, 1); // mono
    appendLittle32(wav, kSampleRate);
    appendLittle32(wav, kSampleRate * 2); // bytes per second
    appendLittle16(wav, 2); // bytes per frame
    appendLittle16(wav, 16); // bits per sample
    wav.append("data");
    appendLittle32(wav, quint32(samples.size()));
    wav.append(samples);
    return wav;
}

} // namespace velmora
