#pragma once

#include <QAccessible>
#include <QStringList>

#include <functional>

class QQuickItem;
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

// The window's visible items in the order they are drawn: children below their parent
// (negative z) first, then the parent, then the others by z, each in declaration order.
void inPaintOrder(QQuickItem* item, QList<QQuickItem*>& out);

// The exposed control with that name (and role, unless QAccessible::NoRole), or null.
QAccessibleInterface* findAccessible(
    QQuickWindow* window, const QString& name, QAccessible::Role role = QAccessible::NoRole);

// Presses (or, for a switch, toggles) the exposed control with that name through the
// accessibility interface, as a screen reader does. False when no such control is exposed.
bool pressAccessible(QQuickWindow* window, const QString& name, QAccessible::Role role = QAccessible::NoRole);

// What the layout audit shares with this one: every interactive control a reader reaches
// (button, switch, field, choice, menu entry); the window's visible items in the order they
// are drawn; the opaque rectangle (a card, a sheet) drawn over a scene point after `item` and
// not part of it, or null; whether the point is on screen, not scrolled away by a clipping
// view; the opacity the item is drawn with; whether it is part of a pop-up.
void forEachExposedControl(QQuickWindow* window, const std::function<void(QAccessibleInterface*)>& visit);
QList<QQuickItem*> itemsInPaintOrder(QQuickWindow* window);
const QQuickItem* opaqueItemOver(const QQuickItem* item, const QPointF& scenePoint, const QList<QQuickItem*>& painted);
bool onScreen(const QQuickItem* item, const QPointF& scenePoint);
qreal drawnOpacity(const QQuickItem* item);
bool partOfPopup(const QQuickItem* item);

} // namespace velmora
