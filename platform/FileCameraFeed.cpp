/*
 * Plays a list of still pictures as if they were camera frames. play() starts the warm-up count
 * and, with a positive interval, the timer; each tick calls advance(), which first uses up the
 * warm-up and then moves the index round the list. currentFrame() derives the picture from that
 * state on each call, and size() follows it, so both are empty while stopped.
 */
#include "FileCameraFeed.h"

#include <QDir>
#include <QImageReader>
#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcFileCamera, "velmora.camera")

namespace velmora {

namespace {

QList<QImage> readPictures(const QStringList& paths)
{
    QList<QImage> pictures;
    for (const QString& path : paths) {
        QImage picture(path);
        if (picture.isNull())
            qCWarning(lcFileCamera) << "cannot read camera frame" << path;
        else
            pictures.append(picture);
    }
    return pictures;
}

} // namespace

FileCameraFeed::FileCameraFeed(QList<QImage> frames, int intervalMs, QObject* parent)
    : CameraFeed(parent)
    , m_frames(std::move(frames))
{
    // A negative interval becomes 0, which play() takes as "no timer"; a QTimer started with 0
    // would fire on every pass of the event loop.
    m_timer.setInterval(std::max(intervalMs, 0));
    connect(&m_timer, &QTimer::timeout, this, &FileCameraFeed::advance);
}

FileCameraFeed::FileCameraFeed(const QStringList& paths, int intervalMs, QObject* parent)
    : FileCameraFeed(readPictures(paths), intervalMs, parent)
{
}

QString CameraFramesFolder()
{
    return qEnvironmentVariable("VELMORA_CAMERA_FRAMES");
}

QStringList PicturesInFolder(const QString& folder)
{
    QStringList filters;
    // A format "png" becomes the filter "*.png".
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        filters << QStringLiteral("*.") + QString::fromLatin1(format);
    const QDir dir(folder);
    QStringList paths;
    // Names are compared as text, so "10.png" comes before "2.png"; numbered frames need leading
    // zeros to play in order.
    for (const QString& name : dir.entryList(filters, QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

std::unique_ptr<FileCameraFeed> FileCameraFeed::fromFolder(const QString& folder, int intervalMs)
{
    auto feed = std::make_unique<FileCameraFeed>(PicturesInFolder(folder), intervalMs);
    // Counts the pictures that could be read, so a folder holding only damaged files also gives
    // null.
    if (feed->frameCount() == 0) {
        qCWarning(lcFileCamera) << "no camera frames in" << folder;
        return nullptr;
    }
    return feed;
}

void FileCameraFeed::setWarmUp(QSize tinySize, int frames)
{
    m_warmUpSize = tinySize;
    // The count is copied into m_warmUpLeft by play(), so a new value applies from the next start.
    m_warmUpFrames = std::max(frames, 0);
    m_warmUpFrame = QImage(tinySize, QImage::Format_RGB32);
    m_warmUpFrame.fill(Qt::black);
}

void FileCameraFeed::setPermission(Permission current, bool answerGranted)
{
    m_permission = current;
    m_answer = answerGranted;
}

void FileCameraFeed::advance()
{
    if (!m_playing)
        return;
    // The index stands still during warm-up. With 2 warm-up frames, play() shows a blank, the
    // first advance() another, the second the picture at m_index, and the third the one after it.
    if (m_warmUpLeft > 0) {
        --m_warmUpLeft;
        return;
    }
    if (!m_frames.isEmpty())
        m_index = (m_index + 1) % int(m_frames.size());
}

void FileCameraFeed::play()
{
    // A second play() while playing must not restart the warm-up. The index is not reset either,
    // so playing resumes at the picture where it stopped.
    if (m_playing)
        return;
    m_playing = true;
    m_warmUpLeft = m_warmUpFrames;
    if (m_timer.interval() > 0)
        m_timer.start();
}

void FileCameraFeed::stop()
{
    m_playing = false;
    m_timer.stop();
}

QSize FileCameraFeed::size() const
{
    return currentFrame().size();
}

QImage FileCameraFeed::currentFrame() const
{
    if (!m_playing)
        return {};
    if (m_warmUpLeft > 0)
        return m_warmUpFrame;
    return m_frames.isEmpty() ? QImage() : m_frames.at(m_index);
}

void FileCameraFeed::requestPermission()
{
    ++m_requests;
    // The user answers later, never inside the request.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Stored before the signal, so a slot that calls permission() sees the new answer.
            // m_answer is read on delivery, so a setPermission() made in between counts.
            m_permission = m_answer ? Permission::Granted : Permission::Denied;
            emit permissionAnswered(m_answer);
        },
        Qt::QueuedConnection);
}

} // namespace velmora
