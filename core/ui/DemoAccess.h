#pragma once

namespace velmora {

// The one way into a screen controller's private records from outside it: the tour fills a
// screen with demo records, and a test sets up or reads a state, through the specialisation for
// that controller (tours/<Screen>Demo.h), which the controller befriends. The screens' own code
// and the views never use it.
template <class Screen> struct DemoAccess;

// A list's records kept by the screen and drawn by its fill, as the list's answer leaves them.
template <class Screen, class Records>
void keepAndFill(Screen& screen, Records& kept, const Records& records, void (Screen::*fill)(const Records&))
{
    kept = records;
    (screen.*fill)(kept);
}

} // namespace velmora
