#pragma once

namespace velmora {

// The one way into a screen controller's private records from outside it: the tour fills a
// screen with demo records, and a test sets up or reads a state, through the specialisation for
// that controller (tours/<Screen>Demo.h), which the controller befriends. The screens' own code
// and the views never use it.
template <class Screen>
struct DemoAccess;

} // namespace velmora
