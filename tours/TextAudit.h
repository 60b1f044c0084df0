#pragma once

#include <QStringList>

#include <functional>

class QObject;
class QQuickItem;
class QQuickWindow;

namespace velmora {

// The texts a window draws. A name, a notice or a comment holds whatever its author typed:
// read as markup, "Casa <b>12</b>" would restyle the screen and an <img> tag would load a
// picture from anywhere. The faults: a text item that reads its text as markup while the text
// holds any, save a label that says its markup is the app's own around escaped texts
// (`markupEscaped`). Each fault is one readable line.
QStringList auditPlainText(QQuickWindow* window);

// Puts `markup` before the text of every widget a screen's controller hands its view: its
// own, its panels', every row of its lists, and those of the parts it exposes. Answers how
// many of them held a text (or choices) before.
int markEveryText(QObject* controller, const QString& markup);

// Every text item the window draws with a text in it, depth first; hidden items are left out
// with all they contain.
void forEachDrawnText(QQuickWindow* window, const std::function<void(QQuickItem*, const QString&)>& visit);

// Whether some text item drawn in the window shows `text` among its characters.
bool showsText(QQuickWindow* window, const QString& text);

// "Label "Casa 12" in home/Dashboard.qml": the item's kind, its text and the file it was made in.
QString describeTextItem(const QQuickItem* item, const QString& text);

} // namespace velmora
