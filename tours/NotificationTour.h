#pragma once

#include "app/Navigator.h"

#include <QString>

#include <functional>

namespace velmora {

// The dashboard's notification centre with a few kept pushes, and the guard station's red alert
// banner over the dashboard, filled in-process (no server; the pushes are kept in a folder of
// their own that goes with the visit). `visit(name)` runs once each view is open and returns
// false to stop.
bool visitNotificationViews(Navigator& navigator, const std::function<bool(const QString& name)>& visit);

} // namespace velmora
