#pragma once

#include "app/Navigator.h"

namespace velmora {

// The screens built so far, by name, with their views and controllers.
QList<ScreenEntry> builtScreens();

} // namespace velmora
