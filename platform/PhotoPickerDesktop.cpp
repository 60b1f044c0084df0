#include "platform/PhotoPickerDesktop.h"

#include <QCamera>
#include <QImageCapture>
#include <QImageReader>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMetaMethod>
#include <QTimer>

#include <utility>

namespace velmora {

namespace {

const QString kCancelled = QStringLiteral("cancelled");
constexpr int kCameraTimeoutMs = 15000;

} // namespace

DesktopPhotoPicker::DesktopPhotoPicker(QObject* parent)
    : QObject(parent)
{
}

DesktopPhotoPicker::~DesktopPhotoPicker()
{
    if (PhotoPicker::current() == this)
        PhotoPicker::install(nullptr);
}

QImage DesktopPhotoPicker::ReadPicture(const QString& path, int maxSize, QString* error)
{
    QImageReader reader(path);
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
    if (!isSignalConnected(QMetaMethod::fromSignal(&DesktopPhotoPicker::pickRequested))) {
        answerLater(std::move(done), {}, QStringLiteral("no file dialog to pick a picture with"));
        return;
    }
    // A new pick replaces one still waiting: the earlier caller hears of a cancel.
    if (m_pendingPick)
        answerLater(std::exchange(m_pendingPick, {}), {}, kCancelled);
    m_pendingPick = std::move(done);
    m_pendingPickSize = maxSize;
    emit pickRequested();
}

void DesktopPhotoPicker::picked(const QUrl& file)
{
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
    return !QMediaDevices::videoInputs().isEmpty();
}

void DesktopPhotoPicker::TakePicture(int maxSize, Done done)
{
    const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
    if (inputs.isEmpty()) {
        answerLater(std::move(done), {}, QStringLiteral("no camera"));
        return;
    }
    if (m_capture) {
        answerLater(std::move(done), {}, QStringLiteral("the camera is taking another picture"));
        return;
    }
    m_pendingCapture = std::move(done);
    m_pendingCaptureSize = maxSize;

    // One session per picture: the camera runs only while a picture is being taken.
    auto* holder = new QObject(this);
    m_capture = holder;
    auto* session = new QMediaCaptureSession(holder);
    auto* camera = new QCamera(inputs.first(), holder);
    auto* capture = new QImageCapture(holder);
    session->setCamera(camera);
    session->setImageCapture(capture);

    auto shoot = [capture](bool ready) {
        if (ready && capture->property("velmoraShot").isNull()) {
            capture->setProperty("velmoraShot", true);
            capture->capture();
        }
    };
    connect(capture, &QImageCapture::readyForCaptureChanged, holder, shoot);
    connect(capture, &QImageCapture::imageCaptured, holder,
        [this](int, const QImage& picture) { finishCapture(picture, {}); });
    connect(capture, &QImageCapture::errorOccurred, holder,
        [this](int, QImageCapture::Error, const QString& error) { finishCapture({}, error); });
    connect(camera, &QCamera::errorOccurred, holder,
        [this](QCamera::Error, const QString& error) { finishCapture({}, error); });
    QTimer::singleShot(
        kCameraTimeoutMs, holder, [this] { finishCapture({}, QStringLiteral("the camera did not answer")); });

    camera->start();
    shoot(capture->isReadyForCapture());
}

void DesktopPhotoPicker::finishCapture(const QImage& picture, const QString& error)
{
    Done done = std::exchange(m_pendingCapture, {});
    if (QObject* holder = m_capture.data()) {
        m_capture.clear();
        if (auto* camera = holder->findChild<QCamera*>())
            camera->stop();
        holder->deleteLater();
    }
    if (!done)
        return;
    if (picture.isNull() && error.isEmpty())
        answerLater(std::move(done), {}, QStringLiteral("the camera gave no picture"));
    else
        answerLater(std::move(done), picture.isNull() ? picture : ScaledWithin(picture, m_pendingCaptureSize), error);
}

} // namespace velmora
