#pragma once

#include <QStringList>

class QQuickWindow;

namespace velmora {

// What a phone-sized window draws cut or piled up, as a user sees it.
//
// The faults: a text drawn cut (elided, or stopped at its line limit) that no tap shows whole;
// two controls a reader reaches (buttons, fields, switches, choices...) drawn one over the
// other. Each fault is one readable line.
QStringList auditLayout(QQuickWindow* window);

} // namespace velmora
