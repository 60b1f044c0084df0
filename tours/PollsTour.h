#pragma once

#include "tours/CommunityTour.h"

namespace velmora {

// The voting and facilities screens, filled without a server.
QList<TourView> pollsTourViews();

} // namespace velmora
