#include "QtCameraFeed.h"

#include <QCamera>
#include <QLoggingCategory>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

Q_LOGGING_CATEGORY(lcCamera, "velmora.camera")

namespace velmora {

struct QtCameraFeed::Parts {
    QCamera camera;
    QMediaCaptureSession session;
    QVideoSink sink;
    QVideoFrame frame;
    // The picture of `frame`, made on the first request: converting every frame would cost the
    // preview more than it shows.
    mutable QImage picture;
    mutable bool pictureCurrent = false;
};

QtCameraFeed::QtCameraFeed(QObject* parent)
    : CameraFeed(parent)
    , m(std::make_unique<Parts>())
{
    m->camera.setCameraDevice(QMediaDevices::defaultVideoInput());
    m->session.setCamera(&m->camera);
    m->session.setVideoSink(&m->sink);
    connect(&m->sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        m->frame = frame;
        m->pictureCurrent = false;
    });
    connect(&m->camera, &QCamera::errorOccurred, this,
        [](QCamera::Error, const QString& text) { qCWarning(lcCamera) << "camera error:" << text; });
}

QtCameraFeed::~QtCameraFeed() = default;

bool QtCameraFeed::available()
{
    return !QMediaDevices::videoInputs().isEmpty();
}

bool QtCameraFeed::isPlaying() const
{
    return m->camera.isActive();
}

void QtCameraFeed::play()
{
    m->camera.start();
}

void QtCameraFeed::stop()
{
    m->camera.stop();
    m->frame = QVideoFrame();
    m->picture = QImage();
    m->pictureCurrent = true;
}

QSize QtCameraFeed::size() const
{
    return m->frame.isValid() ? m->frame.size() : QSize();
}

QImage QtCameraFeed::currentFrame() const
{
    if (!m->pictureCurrent) {
        m->picture = m->frame.isValid() ? m->frame.toImage() : QImage();
        m->pictureCurrent = true;
    }
    return m->picture;
}

void QtCameraFeed::setTorch(bool on)
{
    const QCamera::TorchMode mode = on ? QCamera::TorchOn : QCamera::TorchOff;
    if (m->camera.isTorchModeSupported(mode))
        m->camera.setTorchMode(mode);
}

// Qt 6.4 has no permission interface. A desktop lets any program use the camera; Android asks
// the user itself the first time the camera starts. Either way there is nothing to ask here.
CameraFeed::Permission QtCameraFeed::permission() const
{
    return Permission::Granted;
}

void QtCameraFeed::requestPermission()
{
    QMetaObject::invokeMethod(
        this, [this] { emit permissionAnswered(true); }, Qt::QueuedConnection);
}

} // namespace velmora
