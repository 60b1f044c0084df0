#pragma once

#include <QStringList>

class QQuickWindow;

namespace velmora {

// Texts a person cannot read on what is drawn behind them: each visible, fully opaque text
// against the last opaque rectangle drawn under its centre (the window's colour where there is
// none), below 3:1 by WCAG's relative luminance. Texts over a picture are left out: what is
// behind them is not known. One readable line per fault.
QStringList auditContrast(QQuickWindow* window);

} // namespace velmora
