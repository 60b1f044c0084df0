#pragma once

#include "tours/CommunityTour.h"

namespace velmora {

// Views of the settings screen for the self-test and the screenshot tour: a household filled
// in memory (no server), then one section each.
QList<TourView> settingsTourViews();

} // namespace velmora
