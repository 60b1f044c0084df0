/*
 * Fetches one picture from an image file or the camera and answers through a callback. A gallery
 * request parks its callback in m_pendingPick and emits pickRequested(); the dialog's reply takes
 * it out again, so each callback is answered once. A camera request tries the camera, then the
 * next picture of a folder, then becomes a gallery request.
 */
#include "platform/PhotoPickerDesktop.h"

#include "platform/FileCameraFeed.h"
#include "platform/MultimediaBackend.h"
#include "platform/QtCameraFeed.h"

#include <QDir>
#include <QImageReader>
#include <QMetaMethod>
#include <QStandardPaths>
#include <QTimer>

#include <utility>

namespace velmora {

namespace {

const QString kCancelled = QStringLiteral("cancelled");

} // namespace

DesktopPhotoPicker::DesktopPhotoPicker(QObject* parent)
    : QObject(parent)
{
}

DesktopPhotoPicker::~DesktopPhotoPicker()
{
    // Only this picker's own registration is cleared; one installed in its place stays.
    if (PhotoPicker::current() == this)
        PhotoPicker::install(nullptr);
}

QImage DesktopPhotoPicker::ReadPicture(const QString& path, int maxSize, QString* error)
{
    QImageReader reader(path);
    // Must be set before read(), or the stored orientation is not applied.
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        if (error)
            *error = reader.errorString();
        return {};
    }
    return ScaledWithin(picture, maxSize);
}

void DesktopPhotoPicker::answerLater(Done done, const QImage& picture, const QString& error)
{
    // Passing this as context drops the answer if the picker is destroyed before the timer fires.
    QTimer::singleShot(0, this, [done = std::move(done), picture, error] {
        if (done)
            done(picture, error);
    });
}

void DesktopPhotoPicker::PickImage(int maxSize, Done done)
{
    const QString scripted = qEnvironmentVariable("VELMORA_PICK_IMAGE");
    if (!scripted.isEmpty()) {
        QString error;
        const QImage picture = ReadPicture(scripted, maxSize, &error);
        answerLater(std::move(done), picture, error);
        return;
    }
    // With nobody connected the signal would reach no dialog and the callback would wait for ever,
    // so the request fails at once.
    if (!isSignalConnected(QMetaMethod::fromSignal(&DesktopPhotoPicker::pickRequested))) {
        answerLater(std::move(done), {}, QStringLiteral("no file dialog to pick a picture with"));
        return;
    }
    // A new pick replaces one still waiting: the earlier caller hears of a cancel.
    if (m_pendingPick)
        answerLater(std::exchange(m_pendingPick, {}), {}, kCancelled);
    // Stored before the signal, because a directly connected slot may call picked() while emit is
    // still running.
    m_pendingPick = std::move(done);
    m_pendingPickSize = maxSize;
    emit pickRequested();
}

QUrl DesktopPhotoPicker::startFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QUrl::fromLocalFile(QDir(pictures).exists() ? pictures : QDir::homePath());
}

void DesktopPhotoPicker::picked(const QUrl& file)
{
    // Taking the callback out first makes a repeated or unexpected answer find nothing and return.
    Done done = std::exchange(m_pendingPick, {});
    if (!done)
        return;
    QString error;
    const QImage picture
        = ReadPicture(file.isLocalFile() ? file.toLocalFile() : file.toString(), m_pendingPickSize, &error);
    answerLater(std::move(done), picture, error);
}

void DesktopPhotoPicker::cancelled()
{
    if (Done done = std::exchange(m_pendingPick, {}))
        answerLater(std::move(done), {}, kCancelled);
}

void DesktopPhotoPicker::dialogUnavailable()
{
    if (Done done = std::exchange(m_pendingPick, {}))
        answerLater(std::move(done), {},
            QStringLiteral("the file dialog cannot open here; VELMORA_PICK_IMAGE can name the picture instead"));
}

bool DesktopPhotoPicker::HasCamera() const
{
    return true;
}

void DesktopPhotoPicker::TakePicture(int maxSize, Done done)
{
    if (QtCameraFeed::available()) {
        captureWithCamera(maxSize, std::move(done));
        return;
    }
    const QString frame = nextCameraFrame();
    if (!frame.isEmpty()) {
        QString error;
        const QImage picture = ReadPicture(frame, maxSize, &error);
        answerLater(std::move(done), picture, error);
        return;
    }
    PickImage(maxSize, std::move(done));
}

QString DesktopPhotoPicker::nextCameraFrame()
{
    const QString folder = CameraFramesFolder();
    if (folder.isEmpty())
        return {};
    const QStringList frames = PicturesInFolder(folder);
    if (frames.isEmpty())
        return {};
    // The folder is listed anew each time and may have shrunk, so the index is wrapped before use:
    // with 3 pictures, an index of 5 becomes 2, and 3 becomes 0.
    m_nextFrame %= int(frames.size());
    return frames.at(m_nextFrame++);
}

void DesktopPhotoPicker::captureWithCamera(int maxSize, Done done)
{
    // A request during a capture is refused, not queued.
    if (m_capturing) {
        answerLater(std::move(done), {}, QStringLiteral("the camera is taking another picture"));
        return;
    }
    m_capturing = true;
    Multimedia()->takePicture(
        this, [this, maxSize, done = std::move(done)](const QImage& picture, const QString& error) {
            // Cleared before the callback runs, so that the callback can ask for another picture.
            m_capturing = false;
            done(picture.isNull() ? picture : ScaledWithin(picture, maxSize), error);
        });
}

} // namespace velmora
