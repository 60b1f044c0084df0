#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace velmora {

// Takes the characters typed on a hardware keyboard into a window — whatever item has the
// focus — and hands them to a sink while the owner wants them. A barcode scanner that types
// like a keyboard is read this way without any text field taking focus, so no on-screen
// keyboard opens. Keys without text (arrows, back, Esc) and chords with Ctrl/Alt/Meta pass.
// Text from an input method (an on-screen keyboard) is not a key press and passes too.
class KeyboardWedge : public QObject {
    Q_OBJECT

public:
    // capturing: whether typed text is taken now; sink: receives each key press's text.
    KeyboardWedge(std::function<bool()> capturing, std::function<void(const QString&)> sink,
                  QObject* parent = nullptr);

    // Starts reading the given window's key presses (a QWindow; anything else is ignored);
    // watching a new window stops watching the previous one.
    void watch(QObject* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool()> m_capturing;
    std::function<void(const QString&)> m_sink;
    QPointer<QObject> m_window;
};

} // namespace velmora
