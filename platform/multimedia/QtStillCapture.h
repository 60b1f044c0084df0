#pragma once

#include "platform/MultimediaBackend.h"

#include <QCamera>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QObject>

namespace velmora {

// One still picture from the default camera: the camera runs only while it is being taken, and
// the session ends itself after answering, on an error, or when the camera does not answer.
class QtStillCapture : public QObject {
    Q_OBJECT

public:
    // The session is a child of `context`: destroying the context ends it without an answer.
    static void start(QObject* context, MultimediaBackend::PictureDone done);

private:
    QtStillCapture(QObject* context, MultimediaBackend::PictureDone done);
    void shootWhenReady(bool ready);
    void finish(const QImage& picture, const QString& error);

    QCamera m_camera;
    QImageCapture m_capture;
    QMediaCaptureSession m_session; // last, so that it ends before the camera and the capture
    MultimediaBackend::PictureDone m_done;
    bool m_shot = false;
};

} // namespace velmora
