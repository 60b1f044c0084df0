#pragma once

#include <QImage>
#include <QObject>
#include <QSize>

#include <memory>

namespace velmora {

// The device camera as the QR scanner sees it: a live picture to preview and sample, a torch,
// and the runtime permission. Everything is used on the interface thread.
class CameraFeed : public QObject {
    Q_OBJECT

public:
    enum class Permission { Granted, Denied, Undetermined };
    Q_ENUM(Permission)

    explicit CameraFeed(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    virtual bool isPlaying() const = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
    // The size of the current frame; a camera that is still starting may report a tiny one.
    virtual QSize size() const = 0;
    // The latest frame, in whatever format the camera delivers it; null before the first one.
    virtual QImage currentFrame() const = 0;
    virtual void setTorch(bool on) = 0;
    virtual Permission permission() const = 0;
    // Asks the user; the answer comes later through permissionAnswered.
    virtual void requestPermission() = 0;

signals:
    void permissionAnswered(bool granted);
};

// The camera of this device: the platform's camera when there is one; otherwise, for demos on
// a machine without a camera, the pictures of the folder named by VELMORA_CAMERA_FRAMES played
// in name order; otherwise none.
std::unique_ptr<CameraFeed> makeDefaultCamera();

} // namespace velmora
