#pragma once

#include "CameraFeed.h"

#include <QList>
#include <QStringList>
#include <QTimer>

namespace velmora {

// A camera that plays pictures instead of filming: for demos on a machine without a camera and
// for tests. While it plays, every interval (or every advance()) shows the next picture, and
// after the last one the first again. It can start "not ready", reporting a tiny blank frame
// for a number of frames, as a real camera does while it starts, and its permission and the
// user's answer to the permission request are scripted.
class FileCameraFeed : public CameraFeed {
    Q_OBJECT

public:
    // intervalMs <= 0: frames move only through advance().
    explicit FileCameraFeed(QList<QImage> frames, int intervalMs = 0, QObject* parent = nullptr);
    // Pictures that cannot be read are left out with a warning.
    explicit FileCameraFeed(const QStringList& paths, int intervalMs = 0, QObject* parent = nullptr);

    // The pictures of a folder in name order; null when it holds none.
    static std::unique_ptr<FileCameraFeed> fromFolder(const QString& folder, int intervalMs = 33);

    // After each play(), the first `frames` frames are blank ones of `tinySize`.
    void setWarmUp(QSize tinySize, int frames);
    // The permission as it stands, and what the user answers when asked.
    void setPermission(Permission current, bool answerGranted);
    // Shows the next frame; nothing while stopped.
    void advance();

    int frameCount() const { return int(m_frames.size()); }
    int frameIndex() const { return m_index; }
    bool torch() const { return m_torch; }
    int permissionRequests() const { return m_requests; }

    bool isPlaying() const override { return m_playing; }
    void play() override;
    void stop() override;
    QSize size() const override;
    QImage currentFrame() const override;
    void setTorch(bool on) override { m_torch = on; }
    Permission permission() const override { return m_permission; }
    void requestPermission() override;

private:
    QList<QImage> m_frames;
    QTimer m_timer;
    int m_index = 0;
    bool m_playing = false;
    bool m_torch = false;
    QSize m_warmUpSize;
    int m_warmUpFrames = 0;
    int m_warmUpLeft = 0;
    QImage m_warmUpFrame;
    Permission m_permission = Permission::Granted;
    bool m_answer = true;
    int m_requests = 0;
};

// The folder named by VELMORA_CAMERA_FRAMES, whose pictures stand in for the camera on a machine
// without one; empty when unset.
QString CameraFramesFolder();
// The pictures of a folder (files of a format this machine reads), in name order.
QStringList PicturesInFolder(const QString& folder);

} // namespace velmora
