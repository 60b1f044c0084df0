/*
 * Filters a window's key events and hands typed text to a sink while capturing is on. Keys that
 * only command, and keys meant for another text field, pass through untouched. Only one window is
 * watched at a time.
 */
#include "ui/KeyboardWedge.h"

#include <QCoreApplication>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QWindow>

namespace velmora {

namespace {

// The text a key press types, or nothing for keys that only command (Esc, back, shortcuts).
QString typedText(const QKeyEvent& key)
{
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    const QString text = key.text();
    for (const QChar c : text) {
        // Line ends and tabs are not printable but still count as text.
        const bool lineEnd = c == u'\r' || c == u'\n' || c == u'\t';
        if (!lineEnd && !c.isPrint())
            return {};
    }
    return text;
}

// Whether the focused item is a text field of its own, one that is not the wedge's target.
bool focusEditsOtherText(const QObject* watched)
{
    const auto* window = qobject_cast<const QWindow*>(watched);
    QObject* focus = window ? window->focusObject() : nullptr;
    // An item that never set this property reads as false and goes on to the next test.
    if (!focus || focus->property("keyboardWedgeTarget").toBool())
        return false;
    // An item that does not answer the query leaves the value invalid, which reads as false.
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(focus, &query);
    return query.value(Qt::ImEnabled).toBool();
}

} // namespace

KeyboardWedge::KeyboardWedge(std::function<bool()> capturing, std::function<void(const QString&)> sink, QObject* parent)
    : QObject(parent)
    , m_capturing(std::move(capturing))
    , m_sink(std::move(sink))
{
}

void KeyboardWedge::watch(QObject* window)
{
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    // Null or an object that is not a window ends the watching.
    m_window = qobject_cast<QWindow*>(window);
    if (m_window)
        m_window->installEventFilter(this);
}

bool KeyboardWedge::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) || !m_capturing()
        || focusEditsOtherText(watched))
        return QObject::eventFilter(watched, event);
    const QString text = typedText(*static_cast<QKeyEvent*>(event));
    if (text.isEmpty())
        return QObject::eventFilter(watched, event);
    // One key sends several events; only the press reaches the sink, so each character arrives
    // once, while the others are swallowed too.
    if (type == QEvent::KeyPress)
        m_sink(text);
    return true;
}

} // namespace velmora
