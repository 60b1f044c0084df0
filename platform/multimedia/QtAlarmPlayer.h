#pragma once

#include "platform/AlarmPlayer.h"

#include <QByteArray>

#include <memory>

namespace velmora {

// The alarm through Qt Multimedia: the sound written once to a temporary WAV file and looped by a
// QSoundEffect.
std::unique_ptr<AlarmPlayer> makeQtAlarmPlayer(const QByteArray& wav);

} // namespace velmora
