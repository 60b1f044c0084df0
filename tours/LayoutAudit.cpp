#include "tours/LayoutAudit.h"

#include "tours/AccessibilityAudit.h"
#include "tours/TextAudit.h"

#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

namespace velmora {

namespace {

// Less than this is a border shared, or antialiasing, not an overlap or a cut.
constexpr qreal kSlack = 2;

// The part of the item drawn in the scene: inside the window and inside every clipping view
// that holds it.
QRectF drawnRect(const QQuickItem* item)
{
    QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    rect &= QRectF(QPointF(0, 0), item->window()->size());
    for (const QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
        if (up->clip())
            rect &= up->mapRectToScene(up->clipRect());
    }
    return rect;
}

bool isDrawn(const QQuickItem* item)
{
    return item->width() > 0 && item->height() > 0 && drawnOpacity(item) > 0.01;
}

// An opaque panel lies over the item's centre, drawn after it: nothing of it is seen there.
bool isCovered(const QQuickItem* item, const QList<QQuickItem*>& painted)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    return onScreen(item, centre) && opaqueItemOver(item, centre, painted);
}

// A text cut that a tap shows whole (WidgetText, a list's shown choice) says so.
bool showsWholeOnTap(const QQuickItem* text)
{
    for (const QQuickItem* up = text; up; up = up->parentItem()) {
        if (up->property("showsWholeOnTap").toBool())
            return true;
    }
    return false;
}

// Whether a text input shows its text as a label does: it does not scroll along it as a field
// being typed in does (the shown choice of a list, a disabled field).
bool inputDrawsAsLabel(const QQuickItem* input)
{
    return !input->isEnabled() || !input->property("autoScroll").toBool();
}

// Why the text's lines run above or below the box they belong in, over what lies there (a
// wrapped text in a cell of fixed height), or empty. A control's caption may take the
// control's padding: its box is the control.
QString whyTooTall(const QQuickItem* text)
{
    const QQuickItem* up = text->parentItem();
    const bool caption
        = up && up->inherits("QQuickControl") && up->property("contentItem").value<QQuickItem*>() == text;
    const QQuickItem* box = caption ? up : text;
    const qreal height = text->property("contentHeight").toReal();
    const int vertical = text->property("verticalAlignment").toInt();
    const qreal top = vertical & Qt::AlignBottom ? text->height() - height
        : vertical & Qt::AlignVCenter            ? (text->height() - height) / 2
                                                 : 0;
    const QRectF lines = text->mapRectToScene(QRectF(0, top, text->width(), height));
    const QRectF room = box->mapRectToScene(QRectF(0, 0, box->width(), box->height()));
    if (lines.top() >= room.top() - kSlack && lines.bottom() <= room.bottom() + kSlack)
        return {};
    return QStringLiteral("is %1 px tall in a box of %2 px").arg(qRound(height)).arg(qRound(box->height()));
}

// Why the text is not drawn whole, or empty: elided or stopped at its line limit, or wider or
// taller than its box (lines wider than a wrapping box are words that fit no line: those wrap
// anywhere).
QString whyCut(const QQuickItem* text)
{
    if (text->inherits("QQuickText") && text->property("truncated").toBool())
        return QStringLiteral("is cut short (elided or past its line limit)");
    const bool unwrapped
        = text->inherits("QQuickText") ? text->property("wrapMode").toInt() == 0 : inputDrawsAsLabel(text);
    const qreal drawnWidth = text->property("contentWidth").toReal();
    if (unwrapped && drawnWidth > text->width() + kSlack)
        return QStringLiteral("is %1 px wide in a box of %2 px").arg(qRound(drawnWidth)).arg(qRound(text->width()));
    if (text->inherits("QQuickText") && !text->clip())
        return whyTooTall(text);
    return {};
}

// Why the text is drawn past what holds it, or empty: past the window's side or a clipping
// view's (cut there), or past the side of a row or column that holds it (the row is wider
// than its place, and the text runs over its card's edge).
QString whyClipped(const QQuickItem* text)
{
    const qreal drawnWidth = std::min(text->property("contentWidth").toReal(), text->width());
    const QRectF box = text->mapRectToScene(QRectF(0, 0, drawnWidth, text->height()));
    const QRectF seen = drawnRect(text);
    if (box.width() > seen.width() + kSlack)
        return QStringLiteral("shows %1 of its %2 px across").arg(qRound(seen.width())).arg(qRound(box.width()));
    // Up to the nearest scrolling view: past it, a page of a swiped view lies beside the others.
    for (const QQuickItem* up = text->parentItem(); up && !up->inherits("QQuickFlickable"); up = up->parentItem()) {
        if (!up->inherits("QQuickLayout"))
            continue;
        const QRectF row = up->mapRectToScene(QRectF(0, 0, up->width(), up->height()));
        if (box.left() < row.left() - kSlack || box.right() > row.right() + kSlack)
            return QStringLiteral("runs %1 px past the side of its %2")
                .arg(qRound(std::max(row.left() - box.left(), box.right() - row.right())))
                .arg(QString::fromLatin1(up->metaObject()->className()).remove(QStringLiteral("QQuick")));
    }
    return {};
}

QStringList cutTexts(const QList<QQuickItem*>& painted)
{
    QStringList faults;
    for (const QQuickItem* item : painted) {
        const bool text = item->inherits("QQuickText") || item->inherits("QQuickTextInput");
        const QString shown = text ? item->property("text").toString() : QString();
        // Only what the view shows: a row a list keeps ready beyond its edges is not laid out yet.
        if (shown.isEmpty() || !isDrawn(item) || drawnRect(item).isEmpty() || showsWholeOnTap(item)
            || isCovered(item, painted))
            continue;
        QString why = whyCut(item);
        if (why.isEmpty())
            why = whyClipped(item);
        if (!why.isEmpty())
            faults << describeTextItem(item, shown) + QStringLiteral(" ") + why
                    + QStringLiteral(", and no tap shows it whole");
    }
    return faults;
}

// The pop-up the item is part of (a menu, a dialog), or null for the screen itself.
const QQuickItem* popupOf(const QQuickItem* item)
{
    for (; item && item->parentItem(); item = item->parentItem()) {
        if (item->parentItem()->inherits("QQuickOverlay"))
            return item;
    }
    return nullptr;
}

struct Control {
    QQuickItem* item;
    QString name;
    QRectF rect;
    qsizetype paintedAt;
};

QString describe(const Control& control)
{
    const QQuickItem* made = control.item;
    while (made && !qmlContext(made))
        made = made->parentItem();
    const QString file = made ? qmlContext(made)->baseUrl().path() : QStringLiteral("?");
    return QStringLiteral("\"%1\" (%2)").arg(control.name, file);
}

// One control drawn wholly inside the other is laid on it on purpose: a button on a row that
// takes taps, a sheet's controls on the backdrop that closes it, or that backdrop over the
// screen's controls. What a layout gone wrong makes is a partial overlap: a row wider than the
// screen running into its neighbour, a sheet spilling over a bar.
bool oneHoldsTheOther(const QRectF& a, const QRectF& b)
{
    const QMarginsF slack(kSlack, kSlack, kSlack, kSlack);
    return a.marginsAdded(slack).contains(b) || b.marginsAdded(slack).contains(a);
}

// Whether what the two controls share is seen as both: neither hides under a panel there.
bool bothSeenAt(
    const QQuickItem* lower, const QQuickItem* upper, const QPointF& point, const QList<QQuickItem*>& painted)
{
    const QQuickItem* over = opaqueItemOver(lower, point, painted);
    // The upper control's own background over the lower one is the overlap itself.
    if (over && over != upper && !upper->isAncestorOf(over))
        return false;
    return !opaqueItemOver(upper, point, painted);
}

QStringList overlappingControls(QQuickWindow* window, const QList<QQuickItem*>& painted)
{
    QList<Control> controls;
    forEachExposedControl(window, [&](QAccessibleInterface* control) {
        auto* item = qobject_cast<QQuickItem*>(control->object());
        if (!item || !isDrawn(item))
            return;
        const QRectF rect = drawnRect(item);
        if (!rect.isEmpty())
            controls.append({ item, control->text(QAccessible::Name), rect, painted.indexOf(item) });
    });
    QStringList faults;
    for (qsizetype i = 0; i < controls.size(); ++i) {
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const Control& a = controls.at(i);
            const Control& b = controls.at(j);
            const QRectF shared = a.rect & b.rect;
            if (shared.width() <= kSlack || shared.height() <= kSlack || a.item->isAncestorOf(b.item)
                || b.item->isAncestorOf(a.item) || popupOf(a.item) != popupOf(b.item)
                || oneHoldsTheOther(a.rect, b.rect))
                continue;
            const bool aFirst = a.paintedAt < b.paintedAt;
            if (!bothSeenAt((aFirst ? a : b).item, (aFirst ? b : a).item, shared.center(), painted))
                continue;
            faults << QStringLiteral("%1 and %2 overlap by %3 x %4 px")
                          .arg(describe(a), describe(b))
                          .arg(qRound(shared.width()))
                          .arg(qRound(shared.height()));
        }
    }
    return faults;
}

// Where the text's characters are drawn in the scene: its lines, placed in its box as its
// alignment puts them.
QRectF glyphRect(const QQuickItem* text)
{
    const qreal width = std::min(text->property("contentWidth").toReal(), text->width());
    const qreal height = std::min(text->property("contentHeight").toReal(), text->height());
    const int horizontal = text->property("horizontalAlignment").toInt();
    const int vertical = text->property("verticalAlignment").toInt();
    const qreal x = horizontal & Qt::AlignRight ? text->width() - width
        : horizontal & Qt::AlignHCenter         ? (text->width() - width) / 2
                                                : 0;
    const qreal y = vertical & Qt::AlignBottom ? text->height() - height
        : vertical & Qt::AlignVCenter          ? (text->height() - height) / 2
                                               : 0;
    return text->mapRectToScene(QRectF(x, y, width, height)) & drawnRect(text);
}

// Two texts drawn one over the other, nothing opaque between them (a busy overlay's words
// over a button's caption).
QStringList overlappingTexts(const QList<QQuickItem*>& painted)
{
    QList<std::pair<const QQuickItem*, QRectF>> texts;
    for (const QQuickItem* item : painted) {
        if (item->inherits("QQuickText") && isDrawn(item) && !item->property("text").toString().trimmed().isEmpty())
            texts.append({ item, glyphRect(item) });
    }
    QStringList faults;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        for (qsizetype j = i + 1; j < texts.size(); ++j) {
            const auto& [lower, lowerRect] = texts.at(i);
            const auto& [upper, upperRect] = texts.at(j);
            const QRectF shared = lowerRect & upperRect;
            if (shared.width() <= kSlack || shared.height() <= kSlack || lower->isAncestorOf(upper)
                || upper->isAncestorOf(lower) || popupOf(lower) != popupOf(upper)
                || !bothSeenAt(lower, upper, shared.center(), painted))
                continue;
            faults << describeTextItem(upper, upper->property("text").toString()) + QStringLiteral(" is drawn over ")
                    + describeTextItem(lower, lower->property("text").toString());
        }
    }
    return faults;
}

// Why a user cannot bring the whole control on screen, or empty: it runs past the window or a
// view that clips it and does not scroll, or past the end of what its scrolling view scrolls
// through, or that view itself runs past the window.
QString whyOutOfReach(const QQuickItem* item)
{
    const QRectF whole = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const QRectF seen = drawnRect(item);
    if (whole.width() <= seen.width() + kSlack && whole.height() <= seen.height() + kSlack)
        return {};
    const QQuickItem* view = item->parentItem();
    while (view && !view->inherits("QQuickFlickable"))
        view = view->parentItem();
    if (!view)
        return QStringLiteral("is cut at the window's edge");
    const auto* content = view->property("contentItem").value<QQuickItem*>();
    const QRectF inContent
        = content ? content->mapRectFromItem(item, QRectF(0, 0, item->width(), item->height())) : QRectF();
    const qreal contentWidth = std::max(view->property("contentWidth").toReal(), view->width());
    const qreal contentHeight = std::max(view->property("contentHeight").toReal(), view->height());
    if (content && (inContent.right() > contentWidth + kSlack || inContent.bottom() > contentHeight + kSlack))
        return QStringLiteral("lies past the end of its scrolling view");
    const QRectF viewRect = view->mapRectToScene(QRectF(0, 0, view->width(), view->height()));
    if (!QRectF(QPointF(0, 0), item->window()->size())
             .marginsAdded(QMarginsF(kSlack, kSlack, kSlack, kSlack))
             .contains(viewRect))
        return QStringLiteral("is in a scrolling view that runs past the window's edge");
    return {};
}

QStringList controlsOutOfReach(QQuickWindow* window)
{
    QStringList faults;
    forEachExposedControl(window, [&](QAccessibleInterface* control) {
        auto* item = qobject_cast<QQuickItem*>(control->object());
        if (!item || !isDrawn(item) || drawnRect(item).isEmpty() || partOfPopup(item))
            return;
        const QString why = whyOutOfReach(item);
        if (!why.isEmpty())
            faults << describe({ item, control->text(QAccessible::Name), {}, 0 }) + QStringLiteral(" ") + why;
    });
    return faults;
}

} // namespace

QStringList auditLayout(QQuickWindow* window)
{
    if (!window)
        return { QStringLiteral("no window") };
    const QList<QQuickItem*> painted = itemsInPaintOrder(window);
    return cutTexts(painted) + overlappingTexts(painted) + overlappingControls(window, painted)
        + controlsOutOfReach(window);
}

} // namespace velmora
