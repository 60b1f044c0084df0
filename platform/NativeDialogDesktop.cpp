/*
 * Keeps one request for the view, announces it, and runs its callback on the press.
 */
#include "platform/NativeDialogDesktop.h"

namespace velmora {

DesktopNativeDialog::~DesktopNativeDialog()
{
    if (NativeDialog::current() == this)
        NativeDialog::install(nullptr);
}

void DesktopNativeDialog::Show(const QString& title, const QString& text, const QString& button, Pressed pressed)
{
    m_title = title;
    m_text = text;
    m_button = button;
    m_pressed = std::move(pressed);
    emit requestChanged();
    emit showRequested();
}

void DesktopNativeDialog::press()
{
    // Emptied before the call, so a Show() made inside the callback keeps its own callback.
    Pressed pressed = std::move(m_pressed);
    m_pressed = nullptr;
    if (pressed)
        pressed();
}

} // namespace velmora
