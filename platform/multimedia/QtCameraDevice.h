#pragma once

#include "platform/MultimediaBackend.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QVideoFrame>
#include <QVideoSink>

namespace velmora {

// A camera previewed through a video sink whose latest frame is kept and turned into a picture
// when someone asks for it.
class QtCameraDevice : public CameraDevice {
public:
    explicit QtCameraDevice(const QCameraDevice& device);

    bool isPlaying() const override;
    void play() override;
    void stop() override;
    QSize size() const override;
    QImage currentFrame() const override;
    void setTorch(bool on) override;

private:
    QCamera m_camera;
    QVideoSink m_sink;
    QMediaCaptureSession m_session; // after the camera and the sink, so that it ends first
    QVideoFrame m_frame;
    // The picture of m_frame, made on the first request: converting every frame would cost the
    // preview more than it shows.
    mutable QImage m_picture;
    mutable bool m_pictureCurrent = false;
};

} // namespace velmora
