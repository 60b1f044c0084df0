#pragma once

#include "platform/ScreenCapture.h"

#include <QObject>
#include <QPointer>

class QQuickWindow;

namespace velmora {

// The desktop's capture: the app's window, grabbed after its next frame has been drawn (or at
// once when nothing is being drawn).
class WindowScreenCapture : public QObject, public ScreenCapture {
    Q_OBJECT

public:
    explicit WindowScreenCapture(QQuickWindow* window, QObject* parent = nullptr);
    ~WindowScreenCapture() override;

    void Capture(Done done) override;

private:
    QPointer<QQuickWindow> m_window;
};

} // namespace velmora
