#pragma once

#include "platform/NativeDialog.h"

#include <QObject>
#include <QString>

namespace velmora {

// The message box on the desktop: the window's NativeDialogBox shows it. The app exposes this
// object to the view (context property `nativeDialog`); Show() keeps the texts and raises
// showRequested(), and the box calls press() when its button is pressed. A second Show() while
// one is open replaces it; the replaced one's `pressed` never runs.
class DesktopNativeDialog : public QObject, public NativeDialog {
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY requestChanged)
    Q_PROPERTY(QString text READ text NOTIFY requestChanged)
    Q_PROPERTY(QString button READ button NOTIFY requestChanged)

public:
    explicit DesktopNativeDialog(QObject* parent = nullptr)
        : QObject(parent)
    {
    }
    ~DesktopNativeDialog() override;

    void Show(const QString& title, const QString& text, const QString& button, Pressed pressed) override;
    Q_INVOKABLE void press();

    QString title() const { return m_title; }
    QString text() const { return m_text; }
    QString button() const { return m_button; }

signals:
    void showRequested();
    void requestChanged();

private:
    QString m_title;
    QString m_text;
    QString m_button;
    Pressed m_pressed;
};

} // namespace velmora
