#pragma once

#include <QImage>

#include <functional>

namespace velmora {

// A picture of the whole screen as the user sees it, taken once the frame being drawn is done.
// One capture is installed for the run (the window's by the app, a double by the tests);
// screens reach it through current(). A failed capture hands on a null picture.
class ScreenCapture {
public:
    using Done = std::function<void(const QImage& picture)>;

    virtual ~ScreenCapture() = default;

    virtual void Capture(Done done) = 0;

    static ScreenCapture* current();
    static void install(ScreenCapture* capture);
};

} // namespace velmora
