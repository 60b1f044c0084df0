#pragma once

#include "settings/ConfigurationController.h"

namespace velmora {

// The settings screen's switches, set by the tour and the tests.
template <> struct DemoAccess<ConfigurationController> {
    // Sharing through the share panel, as on iOS.
    static void shareThroughPanel(ConfigurationController& s, bool panel) { s.isIos = panel; }
};

} // namespace velmora
