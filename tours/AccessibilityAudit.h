#pragma once

#include <QAccessible>
#include <QStringList>

#include <functional>

class QQuickWindow;

namespace velmora {

// What a screen reader meets in a window, read through the platform's accessibility
// interface the way an assistive tool reads it.
//
// The faults found: an interactive control (button, switch, field, choice, menu entry)
// exposed without a name; a control exposed where nothing of it is drawn (faded out, covered
// by an opaque panel drawn over it); a tap target that is exposed to no one (a bare
// MouseArea reacting to taps outside any named control, or a control of Qt Quick's kit that
// carries no role of its own: Qt Quick exposes those only when a reader was already active as
// they were made). Each fault is one readable line.
QStringList auditAccessibility(QQuickWindow* window);

// Every interface the window exposes to a reader, depth first; invisible ones are left out
// with all they contain.
void forEachExposed(QQuickWindow* window, const std::function<void(QAccessibleInterface*)>& visit);

// The exposed control with that name (and role, unless QAccessible::NoRole), or null.
QAccessibleInterface* findAccessible(
    QQuickWindow* window, const QString& name, QAccessible::Role role = QAccessible::NoRole);

// Presses (or, for a switch, toggles) the exposed control with that name through the
// accessibility interface, as a screen reader does. False when no such control is exposed.
bool pressAccessible(QQuickWindow* window, const QString& name, QAccessible::Role role = QAccessible::NoRole);

} // namespace velmora
