#pragma once

#include "app/Navigator.h"

#include <QString>

#include <functional>

namespace velmora {

// The views of the two alert screens beyond their first look, filled in-process (no server):
// the neighbour-watch form, the guard station with an active alert and its report, the SOS
// form, a resident's own SOS, and both histories. `visit(name)` runs once each view is open
// (a screenshot, a warning count) and returns false to stop.
bool visitAlertScreens(Navigator& navigator, const std::function<bool(const QString& name)>& visit);

} // namespace velmora
