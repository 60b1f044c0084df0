#pragma once

#include "tours/CommunityTour.h"

namespace velmora {

// Views of the tags screen for the self-test and the screenshot tour: the tags filled in
// memory (no server), for a home up to date with its payments and for one in arrears.
QList<TourView> tagsTourViews();

} // namespace velmora
