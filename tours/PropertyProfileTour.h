#pragma once

#include "tours/CommunityTour.h"

namespace velmora {

// Views of the property profile for the self-test and the screenshot tour: the owner's home
// with its address and position, the location panel, the subtokens and the subtoken form,
// filled in memory (no server).
QList<TourView> propertyProfileTourViews();

} // namespace velmora
