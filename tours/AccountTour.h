#pragma once

#include "tours/CommunityTour.h"

namespace velmora {

// The login's forgotten-password and forced-change panels, registration, property registration by
// token and the user profile, beyond their first look.
QList<TourView> accountTourViews();

} // namespace velmora
