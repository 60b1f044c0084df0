#pragma once

#include <QStringList>

class QQuickWindow;

namespace velmora {

// What a phone-sized window draws cut or piled up, as a user sees it. The faults, each one
// readable line:
// - a text drawn cut that no tap shows whole: elided or stopped at its line limit, wider than
//   its box without wrapping (a list's shown choice in a style's text field), its lines taller
//   than its box, or running past the window's side, a clipping view's or the side of the row
//   or column that holds it. A text whose tap shows it whole (WidgetText, a list's shown choice,
//   a row whose tap opens the whole entry) says so with `showsWholeOnTap`. Only what the view
//   shows is looked at: texts scrolled out of sight, and rows a list keeps ready beyond its
//   edges, are not;
// - a text drawn over another with nothing opaque between them (a busy overlay's words over a
//   button's caption);
// - two controls a reader reaches (buttons, fields, switches, choices...) drawn partly one over
//   the other; one wholly inside the other is laid on it on purpose (a button on a row that
//   takes taps, a sheet's controls on the backdrop that closes it);
// - a control that cannot be brought wholly on screen: cut at the window's edge, or past the end
//   of what its scrolling view scrolls through.
// What lies under an opaque panel (a card, a sheet) drawn over it is not seen, and not looked at.
QStringList auditLayout(QQuickWindow* window);

} // namespace velmora
