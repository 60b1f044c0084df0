#pragma once

#include "platform/AlarmPlayer.h"

#include <memory>

namespace velmora {

// The alarm through Qt Multimedia: the synthesised tone written once to a temporary WAV file
// and looped by a QSoundEffect. On a machine without audio output it logs that once and plays
// nothing; isPlaying() still tells whether the alarm is on, so the screen shows it.
std::unique_ptr<AlarmPlayer> makeQtAlarmPlayer();

} // namespace velmora
