#pragma once

#include <QByteArray>

namespace velmora {

// The short sound of a verdict at the gate: a bright rising pair of tones when a visitor may go
// in, a low buzz when not. One player is installed for the run; screens reach it through
// current(). Without one installed, the first call of current() makes one from the multimedia
// plug-in; where there is no audio output it plays nothing.
class VerdictSound {
public:
    virtual ~VerdictSound() = default;
    virtual void play(bool allowed) = 0;

    static VerdictSound* current();
    // Installs a player for the run (a test double); null goes back to the plug-in's.
    static void install(VerdictSound* sound);
};

// The two sounds, synthesised as WAV files (PCM, 16 bits, mono, 22050 Hz), each a short cue
// followed by silence so that a player that loops never sounds it twice before it is stopped.
namespace VerdictCue {
inline constexpr int kSampleRate = 22050;
inline constexpr int kCueMs = 450; // what is heard
inline constexpr int kLengthMs = 2000; // the file, silence included
QByteArray wav(bool allowed);
} // namespace VerdictCue

} // namespace velmora
