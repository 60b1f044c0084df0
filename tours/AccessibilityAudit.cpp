#include "tours/AccessibilityAudit.h"

#include <QColor>
#include <QHash>
#include <QMetaMethod>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <functional>

namespace velmora {

namespace {

// Controls a reader acts on with a press (or a toggle).
bool isPressable(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::MenuItem:
    case QAccessible::Link:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::PageTab:
    case QAccessible::ListItem:
        return true;
    default:
        return false;
    }
}

bool isInteractive(QAccessible::Role role)
{
    return isPressable(role) || role == QAccessible::EditableText || role == QAccessible::Slider
        || role == QAccessible::SpinBox;
}

struct Receivers : QObject {
    static bool connected(QObject* object, const char* signal)
    {
        return static_cast<Receivers*>(object)->receivers(signal) > 0;
    }
};

// What QML attached to the item as its `Accessible` properties (a child object of it).
QObject* accessibleProperties(const QObject* item)
{
    for (QObject* child : item->children()) {
        if (child->inherits("QQuickAccessibleAttached"))
            return child;
    }
    return nullptr;
}

// Whether a press (or toggle) through the accessibility interface reaches anything: Qt Quick's
// own controls report such a press and do nothing more, unless the view handles it.
bool forwardsPress(QObject* object)
{
    QObject* properties = object ? accessibleProperties(object) : nullptr;
    return properties
        && (Receivers::connected(properties, SIGNAL(pressAction()))
            || Receivers::connected(properties, SIGNAL(toggleAction())));
}

QString describe(QAccessibleInterface* control)
{
    const QObject* object = control->object();
    const QString name = control->text(QAccessible::Name);
    const QString role = QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(control->role()))
        + (control->state().passwordEdit ? QStringLiteral(" (password)") : QString());
    return QStringLiteral("%1 \"%2\" (%3%4)")
        .arg(role, name, QString::fromLatin1(object ? object->metaObject()->className() : "?"),
            object && !object->objectName().isEmpty() ? QStringLiteral(" ") + object->objectName() : QString());
}

// Every exposed interface below `root`, depth first; invisible ones are left out with all
// they contain.
void walk(QAccessibleInterface* root, const std::function<void(QAccessibleInterface*)>& visit)
{
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        if (!child || child->state().invisible)
            continue;
        visit(child);
        walk(child, visit);
    }
}

qreal effectiveOpacity(const QQuickItem* item)
{
    qreal opacity = 1;
    for (; item; item = item->parentItem())
        opacity *= item->opacity();
    return opacity;
}

} // namespace

void inPaintOrder(QQuickItem* item, QList<QQuickItem*>& out)
{
    if (!item->isVisible())
        return;
    QList<QQuickItem*> children = item->childItems();
    std::stable_sort(children.begin(), children.end(), [](QQuickItem* a, QQuickItem* b) { return a->z() < b->z(); });
    for (QQuickItem* child : children) {
        if (child->z() < 0)
            inPaintOrder(child, out);
    }
    out.append(item);
    for (QQuickItem* child : children) {
        if (child->z() >= 0)
            inPaintOrder(child, out);
    }
}

namespace {

// Inside the window and not scrolled away by a clipping ancestor: a reader can reach it
// without scrolling.
bool inViewport(const QQuickItem* item, const QPointF& scenePoint)
{
    const QQuickWindow* window = item->window();
    if (!QRectF(QPointF(0, 0), window->size()).contains(scenePoint))
        return false;
    for (const QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
        if (up->clip() && !up->contains(up->mapFromScene(scenePoint)))
            return false;
    }
    return true;
}

// `cardsToo`: a view's own kind of rectangle (a card, a sheet) counts as well.
bool isOpaqueRectangle(const QQuickItem* item, bool cardsToo = false)
{
    if (cardsToo ? !item->inherits("QQuickRectangle")
                 : qstrcmp(item->metaObject()->className(), "QQuickRectangle") != 0)
        return false;
    const QColor color = item->property("color").value<QColor>();
    return color.alpha() == 255 && qFuzzyCompare(effectiveOpacity(item), 1.0);
}

// The opaque rectangle drawn over the point after `item`, not part of it, if any.
// Part of a pop-up (a menu, a dialog): the pop-up takes a reader's focus while it is open and
// gives it back when it closes, so what it covers for that time is not lost to the reader.
bool inPopup(const QQuickItem* item)
{
    for (; item; item = item->parentItem()) {
        if (item->inherits("QQuickOverlay"))
            return true;
    }
    return false;
}

const QQuickItem* coveringItem(
    const QQuickItem* item, const QPointF& scenePoint, const QList<QQuickItem*>& painted, bool cardsToo = false)
{
    const bool itemInPopup = inPopup(item);
    const qsizetype at = painted.indexOf(const_cast<QQuickItem*>(item));
    for (qsizetype i = at + 1; i < painted.size(); ++i) {
        const QQuickItem* later = painted.at(i);
        if (item->isAncestorOf(later) || later->isAncestorOf(item) || !isOpaqueRectangle(later, cardsToo)
            || (!itemInPopup && inPopup(later)))
            continue;
        // A rectangle scrolled out of its clipping view draws nothing there.
        if (later->contains(later->mapFromScene(scenePoint)) && inViewport(later, scenePoint))
            return later;
    }
    return nullptr;
}

// The opaque rectangle over the item's centre when one covers each of its corners too: a tap
// target that still shows somewhere (a scrim around a sheet) takes its taps there.
const QQuickItem* coveringWhole(const QQuickItem* item, const QList<QQuickItem*>& painted)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    const QQuickItem* cover = inViewport(item, centre) ? coveringItem(item, centre, painted) : nullptr;
    if (!cover)
        return nullptr;
    const qreal in = std::min<qreal>(2, std::min(item->width(), item->height()) / 4);
    for (const QPointF corner : { QPointF(in, in), QPointF(item->width() - in, in), QPointF(in, item->height() - in),
             QPointF(item->width() - in, item->height() - in) }) {
        const QPointF at = item->mapToScene(corner);
        if (inViewport(item, at) && !coveringItem(item, at, painted))
            return nullptr;
    }
    return cover;
}

// Why nothing of the control is drawn where it is reported, or empty.
QString undrawnReason(const QQuickItem* item, const QList<QQuickItem*>& painted)
{
    if (item->width() <= 0 || item->height() <= 0)
        return QStringLiteral("has no size");
    if (effectiveOpacity(item) < 0.01)
        return QStringLiteral("is fully transparent");
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    if (!inViewport(item, centre))
        return {}; // scrolled away: reported off screen, reachable by scrolling
    if (const QQuickItem* cover = coveringItem(item, centre, painted)) {
        QString what = QString::fromLatin1(cover->metaObject()->className());
        for (const QQuickItem* up = cover->parentItem(); up; up = up->parentItem()) {
            const QString kind = QString::fromLatin1(up->metaObject()->className());
            if (!up->objectName().isEmpty() || kind.contains(QLatin1String("_QML"))) {
                what += QStringLiteral(" in ")
                    + (up->objectName().isEmpty() ? kind.section(QLatin1Char('_'), 0, 0) : up->objectName());
                break;
            }
        }
        return QStringLiteral("is covered by ") + what;
    }
    return {};
}

// The objectName of the item or of its nearest ancestor that has one.
QString namedAncestor(const QQuickItem* item)
{
    while (item && item->objectName().isEmpty())
        item = item->parentItem();
    return item ? item->objectName() : QStringLiteral("the window");
}

bool reactsToTaps(QQuickItem* item)
{
    if (qstrcmp(item->metaObject()->className(), "QQuickMouseArea") != 0 || !item->isEnabled())
        return false;
    return Receivers::connected(item, SIGNAL(clicked(QQuickMouseEvent*)));
}

// A control of Qt Quick's kit (button, switch, choice, text input, pop-up list, list entry).
bool isKitControl(const QQuickItem* item)
{
    for (const char* kind : { "QQuickAbstractButton", "QQuickTextInput", "QQuickComboBox" }) {
        if (item->inherits(kind))
            return true;
    }
    return false;
}

// A disabled control the view keeps from readers on purpose (a blank day of a calendar).
bool leftOutOnPurpose(const QQuickItem* item)
{
    const QObject* properties = accessibleProperties(item);
    return !item->isEnabled() && properties && properties->property("ignored").toBool();
}

// An accessible, named control that holds the item (a tap target inside a button is fine).
bool insideNamedControl(QQuickItem* item)
{
    for (QQuickItem* up = item; up; up = up->parentItem()) {
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(up);
        if (control && (isInteractive(control->role()) || control->role() == QAccessible::AlertMessage)
            && !control->text(QAccessible::Name).isEmpty())
            return true;
    }
    return false;
}

} // namespace

void forEachExposed(QQuickWindow* window, const std::function<void(QAccessibleInterface*)>& visit)
{
    if (QAccessibleInterface* root = window ? QAccessible::queryAccessibleInterface(window) : nullptr)
        walk(root, visit);
}

QStringList auditAccessibility(QQuickWindow* window)
{
    QStringList faults;
    QAccessibleInterface* root = window ? QAccessible::queryAccessibleInterface(window) : nullptr;
    if (!root)
        return { QStringLiteral("the window exposes no accessibility interface") };
    QList<QQuickItem*> painted;
    inPaintOrder(window->contentItem(), painted);

    walk(root, [&](QAccessibleInterface* control) {
        if (!isInteractive(control->role()))
            return;
        if (control->text(QAccessible::Name).trimmed().isEmpty())
            faults << describe(control) + QStringLiteral(" has no accessible name");
        if (isPressable(control->role()) && !forwardsPress(control->object()))
            faults << describe(control) + QStringLiteral(" does nothing on an accessibility press");
        if (const auto* item = qobject_cast<const QQuickItem*>(control->object())) {
            const QString reason = undrawnReason(item, painted);
            if (!reason.isEmpty())
                faults << describe(control) + QStringLiteral(" is exposed but ") + reason;
        }
    });
    for (QQuickItem* item : std::as_const(painted)) {
        const bool drawn = effectiveOpacity(item) > 0.01
            && inViewport(item, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)));
        if (drawn && isKitControl(item) && !insideNamedControl(item) && !leftOutOnPurpose(item)) {
            faults << QStringLiteral("a %1 \"%2\" is drawn but exposed to no one without a role and a name")
                          .arg(QString::fromLatin1(item->metaObject()->className()), item->property("text").toString());
            continue;
        }
        if (!reactsToTaps(item) || effectiveOpacity(item) <= 0.01)
            continue;
        if (const QQuickItem* cover = coveringWhole(item, painted))
            faults << QStringLiteral("a tap target in %1 lies under a %2 and still takes taps")
                          .arg(namedAncestor(item), QString::fromLatin1(cover->metaObject()->className()));
        if (!insideNamedControl(item))
            faults << QStringLiteral("a tap target in %1 is no named control").arg(namedAncestor(item));
    }
    return faults;
}

QAccessibleInterface* findAccessible(QQuickWindow* window, const QString& name, QAccessible::Role role)
{
    QAccessibleInterface* root = window ? QAccessible::queryAccessibleInterface(window) : nullptr;
    if (!root)
        return nullptr;
    QAccessibleInterface* found = nullptr;
    walk(root, [&](QAccessibleInterface* control) {
        if (!found && control->text(QAccessible::Name) == name
            && (role == QAccessible::NoRole || control->role() == role))
            found = control;
    });
    return found;
}

bool pressAccessible(QQuickWindow* window, const QString& name, QAccessible::Role role)
{
    QAccessibleInterface* control = findAccessible(window, name, role);
    QAccessibleActionInterface* actions = control ? control->actionInterface() : nullptr;
    if (!actions)
        return false;
    const QStringList names = actions->actionNames();
    const QString action = names.contains(QAccessibleActionInterface::toggleAction())
        ? QAccessibleActionInterface::toggleAction()
        : QAccessibleActionInterface::pressAction();
    actions->doAction(action);
    return true;
}

void forEachExposedControl(QQuickWindow* window, const std::function<void(QAccessibleInterface*)>& visit)
{
    if (QAccessibleInterface* root = window ? QAccessible::queryAccessibleInterface(window) : nullptr)
        walk(root, [&](QAccessibleInterface* control) {
            if (isInteractive(control->role()))
                visit(control);
        });
}

QList<QQuickItem*> itemsInPaintOrder(QQuickWindow* window)
{
    QList<QQuickItem*> painted;
    if (window)
        inPaintOrder(window->contentItem(), painted);
    return painted;
}

const QQuickItem* opaqueItemOver(const QQuickItem* item, const QPointF& scenePoint, const QList<QQuickItem*>& painted)
{
    return coveringItem(item, scenePoint, painted, true);
}

bool onScreen(const QQuickItem* item, const QPointF& scenePoint)
{
    return inViewport(item, scenePoint);
}

qreal drawnOpacity(const QQuickItem* item)
{
    return effectiveOpacity(item);
}

bool partOfPopup(const QQuickItem* item)
{
    return inPopup(item);
}

} // namespace velmora
