#pragma once

#include <QString>

#include <functional>

namespace velmora {

// The platform's own message box: a title, a text and one button. A few screens use it instead
// of their alert for a transport failure. One dialog is installed for the run (the desktop one
// by the app, a recording double by the tests); screens reach it through current(). `pressed`
// runs once the user has pressed the button.
class NativeDialog {
public:
    using Pressed = std::function<void()>;

    virtual ~NativeDialog() = default;

    virtual void Show(const QString& title, const QString& text, const QString& button, Pressed pressed) = 0;

    static NativeDialog* current();
    static void install(NativeDialog* dialog);
};

} // namespace velmora
