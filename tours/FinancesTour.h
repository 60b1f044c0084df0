#pragma once

#include "tours/CommunityTour.h"

namespace velmora {

// Views of the finances screen for the self-test and the screenshot tour, filled with demo books
// in place of the server's answers.
QList<TourView> financesTourViews();

} // namespace velmora
