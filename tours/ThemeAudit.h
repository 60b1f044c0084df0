#pragma once

#include "tours/SelfTestChecks.h"

class QQuickWindow;

namespace velmora {

// The window follows the theme mode, at once and in both modes: the views' Theme, the window's
// colour and the Material style's own theme (the text fields, menus and dialogs it draws). The
// person's choice is flipped and put back.
void checkThemeFollowed(QQuickWindow* window, const SelfTestReport& report);

} // namespace velmora
