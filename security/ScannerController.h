#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace velmora {

class KeyboardWedge;
class Widget;

// A barcode scanner that types like a keyboard: while its toggle is on it collects the typed
// characters, submits each six-character code once, then stays blocked (toggle off) for
// timeToResetScanner seconds before listening again.
class ScannerController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool listening READ listening NOTIFY changed)

public:
    // toggle: the guard's switch; anim: the animation shown while listening; label: the last
    // scanned text; submit: hands a scanned code to the screen's validation.
    ScannerController(Widget& toggle, Widget& anim, Widget& label, std::function<void(const QString&)> submit,
        QObject* parent = nullptr);

    bool EnabledScanner = false;
    bool blockedScanner = false;
    QList<QChar> textCharEntered;
    QString textEntered;
    int timeToResetScanner = 3;

    // Copies the toggle into EnabledScanner and shows the animation exactly when it is on.
    Q_INVOKABLE void CheckStatusScanner();
    // The characters typed since the last call (one frame's input).
    Q_INVOKABLE void Input(const QString& typed);
    bool listening() const { return EnabledScanner && !blockedScanner; }
    // Reads the window's key presses, whatever has the focus there, while the scanner is on
    // or blocked after a scan (so the rest of a scan never reaches a text field).
    Q_INVOKABLE void watchKeys(QObject* window);

signals:
    void changed();

private:
    void Submit();
    void Reset();

    Widget& m_toggle;
    Widget& m_anim;
    Widget& m_label;
    std::function<void(const QString&)> m_submit;
    KeyboardWedge* m_keys = nullptr;
};

} // namespace velmora
