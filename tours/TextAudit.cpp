#include "tours/TextAudit.h"

#include "ui/ViewState.h"

#include <QAbstractItemModel>
#include <QMetaProperty>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTextDocument>

#include <functional>

namespace velmora {

namespace {

// Text.PlainText and Text.AutoText, the same numbers in TextEdit; a text input has none.
constexpr int kPlainText = 0;
constexpr int kAutoText = 2;

// A text input has no format: it always shows its characters.
bool isTextItem(const QQuickItem* item)
{
    return item->inherits("QQuickText") || item->inherits("QQuickTextEdit") || item->inherits("QQuickTextInput");
}

// Every drawn text item in the window that has a text, depth first; hidden items are left out
// with all they contain.
void forEachDrawnText(QQuickItem* root, const std::function<void(QQuickItem*, const QString&)>& visit)
{
    for (QQuickItem* child : root->childItems()) {
        if (!child->isVisible())
            continue;
        if (isTextItem(child)) {
            const QString text = child->property("text").toString();
            if (!text.isEmpty())
                visit(child, text);
        }
        forEachDrawnText(child, visit);
    }
}

// Read as markup: any format but plain text, and the automatic one as soon as the text looks
// like markup (the test it runs is Qt::mightBeRichText).
bool drawsAsMarkup(const QQuickItem* item, const QString& text)
{
    const int format = item->property("textFormat").toInt();
    return format != kPlainText && (format != kAutoText || Qt::mightBeRichText(text));
}

bool escapesItsMarkup(const QQuickItem* item)
{
    return item->property("markupEscaped").toBool();
}

// "Label "Casa 12" in home/Dashboard.qml": the item's kind, its text and the file it was made in.
QString describe(const QQuickItem* item, const QString& text)
{
    const QQuickItem* made = item; // a control's own label was made by the style, not a view
    while (made && !qmlContext(made))
        made = made->parentItem();
    const QString file = made ? qmlContext(made)->baseUrl().path() : QString();
    QString kind = QString::fromLatin1(item->metaObject()->className());
    kind = kind.left(kind.indexOf(QLatin1Char('_'))).remove(QStringLiteral("QQuick"));
    return QStringLiteral("%1 \"%2\" in %3").arg(kind, text.left(48), file.isEmpty() ? QStringLiteral("?") : file);
}

int markWidgets(ViewState& widgets, const QString& markup)
{
    int filled = 0;
    for (Widget* widget : widgets.findChildren<Widget*>(Qt::FindDirectChildrenOnly)) {
        QStringList options = widget->options();
        filled += widget->text().isEmpty() && options.isEmpty() ? 0 : 1;
        widget->setText(markup + widget->text());
        for (QString& option : options)
            option.prepend(markup);
        widget->setOptions(options);
    }
    return filled;
}

// Every row's widgets of a list handed to the view under its "item" role.
void markRows(QAbstractItemModel& list, const std::function<void(QObject*)>& mark)
{
    const int role = list.roleNames().key(QByteArrayLiteral("item"), -1);
    if (role < 0)
        return;
    for (int row = 0; row < list.rowCount(); ++row)
        mark(list.data(list.index(row, 0), role).value<QObject*>());
}

// The parts an object hands the view: its properties that hold objects, and its panels.
QList<QObject*> partsOf(QObject* object)
{
    QList<QObject*> parts;
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.metaType().flags().testFlag(QMetaType::PointerToQObject))
            parts.append(property.read(object).value<QObject*>());
    }
    for (ViewState* panel : object->findChildren<ViewState*>(Qt::FindDirectChildrenOnly))
        parts.append(panel);
    return parts;
}

} // namespace

void forEachDrawnText(QQuickWindow* window, const std::function<void(QQuickItem*, const QString&)>& visit)
{
    if (window)
        forEachDrawnText(window->contentItem(), visit);
}

QStringList auditPlainText(QQuickWindow* window)
{
    QStringList faults;
    forEachDrawnText(window, [&](QQuickItem* item, const QString& text) {
        if (drawsAsMarkup(item, text) && !escapesItsMarkup(item))
            faults.append(describe(item, text) + QStringLiteral(" is drawn as markup"));
    });
    return faults;
}

int markEveryText(QObject* controller, const QString& markup)
{
    QSet<QObject*> marked;
    int filled = 0;
    std::function<void(QObject*)> mark = [&](QObject* object) {
        if (!object || marked.contains(object) || qobject_cast<QQuickItem*>(object)
            || qobject_cast<QQuickWindow*>(object))
            return;
        marked.insert(object);
        if (auto* widgets = qobject_cast<ViewState*>(object))
            filled += markWidgets(*widgets, markup);
        else if (auto* list = qobject_cast<QAbstractItemModel*>(object))
            markRows(*list, mark);
        else if (!qobject_cast<Widget*>(object))
            for (QObject* part : partsOf(object))
                mark(part);
    };
    mark(controller);
    return filled;
}

bool showsText(QQuickWindow* window, const QString& text)
{
    bool shown = false;
    forEachDrawnText(window, [&](QQuickItem*, const QString& drawn) { shown = shown || drawn.contains(text); });
    return shown;
}

QString describeTextItem(const QQuickItem* item, const QString& text)
{
    return describe(item, text);
}

} // namespace velmora
