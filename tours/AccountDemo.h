#pragma once

#include "account/TokenPropertyController.h"

namespace velmora {

// The home registration screen's state, read by the tests.
template <> struct DemoAccess<TokenPropertyController> {
    static bool pictureChosen(const TokenPropertyController& s) { return s.imageSelected; }
};

} // namespace velmora
