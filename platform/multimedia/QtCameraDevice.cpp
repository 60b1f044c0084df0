/*
 * Runs a camera into a video sink, keeping the newest frame. Each arriving frame marks the cached
 * picture stale, and currentFrame() converts it at most once, however often it is asked.
 */
#include "QtCameraDevice.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCamera, "velmora.camera")

namespace velmora {

QtCameraDevice::QtCameraDevice(const QCameraDevice& device)
    : m_camera(device)
{
    m_session.setCamera(&m_camera);
    m_session.setVideoSink(&m_sink);
    QObject::connect(&m_sink, &QVideoSink::videoFrameChanged, &m_sink, [this](const QVideoFrame& frame) {
        m_frame = frame;
        m_pictureCurrent = false;
    });
    QObject::connect(&m_camera, &QCamera::errorOccurred, &m_camera,
        [](QCamera::Error, const QString& text) { qCWarning(lcCamera) << "camera error:" << text; });
}

bool QtCameraDevice::isPlaying() const
{
    return m_camera.isActive();
}

void QtCameraDevice::play()
{
    m_camera.start();
}

void QtCameraDevice::stop()
{
    m_camera.stop();
    // Drops the last frame so that size() and currentFrame() come back empty after a stop.
    m_frame = QVideoFrame();
    m_picture = QImage();
    // The null picture already matches the empty frame, so there is nothing to convert.
    m_pictureCurrent = true;
}

QSize QtCameraDevice::size() const
{
    return m_frame.isValid() ? m_frame.size() : QSize();
}

QImage QtCameraDevice::currentFrame() const
{
    if (!m_pictureCurrent) {
        m_picture = m_frame.isValid() ? m_frame.toImage() : QImage();
        m_pictureCurrent = true;
    }
    return m_picture;
}

void QtCameraDevice::setTorch(bool on)
{
    const QCamera::TorchMode mode = on ? QCamera::TorchOn : QCamera::TorchOff;
    // A camera without this torch mode ignores the request.
    if (m_camera.isTorchModeSupported(mode))
        m_camera.setTorchMode(mode);
}

} // namespace velmora
