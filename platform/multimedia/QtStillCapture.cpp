/*
 * Takes one picture and reports it once. The constructor starts the camera, readiness triggers the
 * shot, and the picture, an error or the timeout leads to finish(), which answers and disposes of
 * the object.
 */
#include "QtStillCapture.h"

#include <QMediaDevices>
#include <QTimer>

#include <utility>

namespace velmora {

namespace {
constexpr int kCameraTimeoutMs = 15000;
}

void QtStillCapture::start(QObject* context, MultimediaBackend::PictureDone done)
{
    // No pointer is kept: the context owns the object until finish() deletes it.
    new QtStillCapture(context, std::move(done));
}

QtStillCapture::QtStillCapture(QObject* context, MultimediaBackend::PictureDone done)
    : QObject(context)
    , m_camera(QMediaDevices::defaultVideoInput())
    , m_done(std::move(done))
{
    m_session.setCamera(&m_camera);
    m_session.setImageCapture(&m_capture);
    connect(&m_capture, &QImageCapture::readyForCaptureChanged, this, &QtStillCapture::shootWhenReady);
    connect(
        &m_capture, &QImageCapture::imageCaptured, this, [this](int, const QImage& picture) { finish(picture, {}); });
    connect(&m_capture, &QImageCapture::errorOccurred, this,
        [this](int, QImageCapture::Error, const QString& error) { finish({}, error); });
    connect(
        &m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error, const QString& error) { finish({}, error); });
    QTimer::singleShot(kCameraTimeoutMs, this, [this] { finish({}, QStringLiteral("the camera did not answer")); });
    m_camera.start();
    // The capture may be ready already, in which case no change signal would come.
    shootWhenReady(m_capture.isReadyForCapture());
}

void QtStillCapture::shootWhenReady(bool ready)
{
    // Readiness can come and go again, but only the first time takes a picture.
    if (ready && !m_shot) {
        m_shot = true;
        m_capture.capture();
    }
}

void QtStillCapture::finish(const QImage& picture, const QString& error)
{
    // Taking the handler out lets the first outcome win; a later error or the timeout finds it
    // empty and returns.
    MultimediaBackend::PictureDone done = std::exchange(m_done, {});
    if (!done)
        return;
    m_camera.stop();
    // Deferred because finish() can run inside a signal of its own members. The answer's timer
    // therefore hangs on the parent.
    deleteLater();
    const QString why = picture.isNull() && error.isEmpty() ? QStringLiteral("the camera gave no picture") : error;
    // The answer leaves on a later turn, never from inside a camera signal.
    QTimer::singleShot(0, parent(), [done = std::move(done), picture, why] { done(picture, why); });
}

} // namespace velmora
