#include "QtCameraFeed.h"

#include "MultimediaBackend.h"

namespace velmora {

QtCameraFeed::QtCameraFeed(QObject* parent)
    : CameraFeed(parent)
{
    if (MultimediaBackend* media = Multimedia())
        m_device = media->openCamera();
}

QtCameraFeed::~QtCameraFeed() = default;

bool QtCameraFeed::available()
{
    MultimediaBackend* media = Multimedia();
    return media && media->hasCamera();
}

bool QtCameraFeed::isPlaying() const
{
    return m_device && m_device->isPlaying();
}

void QtCameraFeed::play()
{
    if (m_device)
        m_device->play();
}

void QtCameraFeed::stop()
{
    if (m_device)
        m_device->stop();
}

QSize QtCameraFeed::size() const
{
    return m_device ? m_device->size() : QSize();
}

QImage QtCameraFeed::currentFrame() const
{
    return m_device ? m_device->currentFrame() : QImage();
}

void QtCameraFeed::setTorch(bool on)
{
    if (m_device)
        m_device->setTorch(on);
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
