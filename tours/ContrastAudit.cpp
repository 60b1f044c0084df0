/*
 * Finds texts whose colour is too close to what lies behind them. The window's items are listed in
 * paint order, and for each readable text the audit walks back through the items painted before
 * it, at the centre of its letters. It collects translucent rectangles until it meets an opaque
 * one, blends them in order and compares the result with the text's colour.
 */
#include "tours/ContrastAudit.h"

#include "tours/AccessibilityAudit.h"
#include "ui/Contrast.h"

#include <QColor>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>

namespace velmora {

namespace {

// A ratio of exactly 3.0 passes; only lower ones are reported.
constexpr double kLeast = 3.0;

// Opacity multiplies down the item tree: an item at 0.5 inside a parent at 0.5 is drawn at 0.25.
qreal opacityOf(const QQuickItem* item)
{
    qreal opacity = 1;
    for (; item; item = item->parentItem())
        opacity *= item->opacity();
    return opacity;
}

// Containing the point is not enough: an ancestor that clips hides whatever falls outside it, such
// as a row scrolled out of a list.
bool covers(const QQuickItem* item, const QPointF& scenePoint)
{
    if (!item->contains(item->mapFromScene(scenePoint)))
        return false;
    for (const QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
        if (up->clip() && !up->contains(up->mapFromScene(scenePoint)))
            return false;
    }
    return true;
}

bool isText(const QQuickItem* item)
{
    // Matched by class name, which also accepts types derived from these.
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput");
}
bool isPicture(const QQuickItem* item)
{
    return item->inherits("QQuickImageBase") || item->inherits("QQuickShaderEffectSource");
}

// The middle of the drawn letters, not of the item: a left-aligned text item may be wider than
// what holds it.
QPointF inkCentre(const QQuickItem* text)
{
    const qreal inkWidth = text->property("contentWidth").toReal();
    const qreal inkHeight = text->property("contentHeight").toReal();
    const bool fromLeft = text->property("effectiveHorizontalAlignment").toInt() == Qt::AlignLeft;
    const qreal left = text->property("leftPadding").toReal();
    const qreal room = text->width() - left - text->property("rightPadding").toReal();
    // A left-aligned text 200 wide without padding, whose letters take 60, gives x = 30 instead of
    // 100. Other alignments use the middle of the room between the paddings.
    const qreal x = left + (fromLeft && inkWidth > 0 ? qMin(room, inkWidth) : room) / 2;
    const qreal y = inkHeight > 0 ? qMin(text->height(), inkHeight) / 2 : text->height() / 2;
    return { x, y };
}

// Drawn past the edge of a rectangle it sits in (a layout's fault, not a colour's).
bool overflows(const QQuickItem* text, const QPointF& scenePoint)
{
    for (const QQuickItem* up = text->parentItem(); up; up = up->parentItem()) {
        if (up->inherits("QQuickRectangle") && !up->contains(up->mapFromScene(scenePoint)))
            return true;
    }
    return false;
}

QString describe(const QQuickItem* text, const QColor& ink, const QColor& behind, double ratio)
{
    const QString words = text->property("text").toString().left(30);
    const QQmlContext* context = qmlContext(text);
    const QString view = context ? context->baseUrl().fileName() : QString();
    return QStringLiteral("\"%1\" (%2) in %3 on %4: %5:1")
        .arg(words, view, ink.name(), behind.name())
        .arg(ratio, 0, 'f', 2);
}

} // namespace

QStringList auditContrast(QQuickWindow* window)
{
    QList<QQuickItem*> painted;
    inPaintOrder(window->contentItem(), painted);
    QStringList faults;
    for (qsizetype i = 0; i < painted.size(); ++i) {
        const QQuickItem* text = painted.at(i);
        const QColor ink = text->property("color").value<QColor>();
        if (!isText(text) || text->property("text").toString().trimmed().isEmpty() || ink.alpha() < 255
            || opacityOf(text) < 0.999 || !text->isEnabled())
            continue;
        const QPointF centre = text->mapToScene(inkCentre(text));
        if (!QRectF(QPointF(0, 0), window->size()).contains(centre) || !covers(text, centre) || overflows(text, centre))
            continue; // off the window, scrolled away, or past its own box
        // The layers under the text's centre, from the top down to the first opaque one.
        QList<QPair<QColor, qreal>> layers;
        QColor behind = window->color();
        bool overPicture = false;
        // Lower indexes were painted earlier, so counting down from the text goes from the nearest
        // layer to the deepest.
        for (qsizetype j = i - 1; j >= 0 && !overPicture; --j) {
            const QQuickItem* below = painted.at(j);
            // An ancestor counts only when it is a rectangle.
            if (!covers(below, centre) || (below->isAncestorOf(text) && !below->inherits("QQuickRectangle")))
                continue;
            // A picture ends the search and drops the text from the audit, unless an opaque
            // rectangle above it has already ended the loop.
            overPicture = isPicture(below);
            if (!below->inherits("QQuickRectangle"))
                continue;
            const QColor fill = below->property("color").value<QColor>();
            const qreal alpha = fill.alphaF() * opacityOf(below);
            if (alpha >= 0.999) {
                behind = fill;
                break;
            }
            // The walk runs from top to bottom, so prepending leaves the deepest layer first. The
            // blending below needs that order, as each result is the backdrop of the next layer.
            if (alpha > 0)
                layers.prepend({ fill, alpha });
        }
        for (const auto& [fill, alpha] : layers)
            behind = Contrast::over(fill, alpha, behind);
        const double ratio = Contrast::ratio(ink, behind);
        if (!overPicture && ratio < kLeast)
            faults << describe(text, ink, behind, ratio);
    }
    return faults;
}

} // namespace velmora
