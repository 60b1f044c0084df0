#include "platform/ScreenCaptureWindow.h"

#include <QQuickWindow>
#include <QTimer>

namespace velmora {

WindowScreenCapture::WindowScreenCapture(QQuickWindow* window, QObject* parent)
    : QObject(parent)
    , m_window(window)
{
}

WindowScreenCapture::~WindowScreenCapture()
{
    if (ScreenCapture::current() == this)
        ScreenCapture::install(nullptr);
}

void WindowScreenCapture::Capture(Done done)
{
    // On a later turn of the event loop, once the frame under way has been drawn.
    QTimer::singleShot(0, this, [this, done = std::move(done)] {
        const QImage picture = m_window ? m_window->grabWindow() : QImage();
        if (done)
            done(picture);
    });
}

} // namespace velmora
