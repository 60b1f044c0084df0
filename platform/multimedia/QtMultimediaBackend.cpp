/*
 * Answers multimedia requests from the system's current devices, leaving the work to the camera,
 * still and alarm classes. Devices are looked up at each call, so one plugged in later is found.
 */
#include "QtMultimediaBackend.h"

#include "QtAlarmPlayer.h"
#include "QtCameraDevice.h"
#include "QtStillCapture.h"

#include <QMediaDevices>

namespace velmora {

bool QtMultimediaBackend::hasCamera() const
{
    return !QMediaDevices::videoInputs().isEmpty();
}

std::unique_ptr<CameraDevice> QtMultimediaBackend::openCamera()
{
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    // Callers get null when there is no camera.
    if (device.isNull())
        return nullptr;
    return std::make_unique<QtCameraDevice>(device);
}

void QtMultimediaBackend::takePicture(QObject* context, PictureDone done)
{
    QtStillCapture::start(context, std::move(done));
}

std::unique_ptr<AlarmPlayer> QtMultimediaBackend::openAlarm(const QByteArray& wav)
{
    return makeQtAlarmPlayer(wav);
}

} // namespace velmora
