#pragma once

#include <QString>

#include <functional>

namespace velmora {

// The desktop's notification service: a notice outside the window, with a title and a plain
// text, that brings the user back when clicked. Where the desktop has no such service nothing
// is shown and nothing fails.
class DesktopNotifier {
public:
    using Clicked = std::function<void()>;

    virtual ~DesktopNotifier() = default;
    // `clicked` runs on the interface thread when the user clicks the notice, at most once.
    virtual void Notify(const QString& title, const QString& text, Clicked clicked) = 0;
};

} // namespace velmora
