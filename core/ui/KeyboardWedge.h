#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace velmora {

// Takes the characters typed on a hardware keyboard into a window and hands them to a sink
// while the owner wants them, wherever the focus is: on a button, on nothing, or on a text
// field that carries the property `keyboardWedgeTarget` (the field the sink fills anyway). A
// barcode scanner that types like a keyboard is read this way without any text field taking
// focus, so no on-screen keyboard opens. What passes: keys without text (arrows, back, Esc),
// chords with Ctrl/Alt/Meta, keys typed into another text field the user put the focus in
// (so typing plates never turns into a code), and text from an input method (an on-screen
// keyboard), which is not a key press.
class KeyboardWedge : public QObject {
    Q_OBJECT

public:
    // capturing: whether typed text is taken now; sink: receives each key press's text.
    KeyboardWedge(std::function<bool()> capturing, std::function<void(const QString&)> sink, QObject* parent = nullptr);

    // Starts reading the given window's key presses (a QWindow); watching a new window stops
    // watching the previous one, and null (or anything not a window) stops watching.
    void watch(QObject* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> m_capturing;
    std::function<void(const QString&)> m_sink;
    QPointer<QObject> m_window;
};

} // namespace velmora
