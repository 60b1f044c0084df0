#pragma once

#include "CameraFeed.h"

#include <memory>

namespace velmora {

class CameraDevice;

// The platform's camera through Qt Multimedia, reached through the multimedia plug-in, which
// this loads on first use (platform/MultimediaBackend.h).
class QtCameraFeed : public CameraFeed {
    Q_OBJECT

public:
    explicit QtCameraFeed(QObject* parent = nullptr);
    ~QtCameraFeed() override;

    // Whether this device has a camera at all (loads the plug-in).
    static bool available();

    bool isPlaying() const override;
    void play() override;
    void stop() override;
    QSize size() const override;
    QImage currentFrame() const override;
    void setTorch(bool on) override;
    Permission permission() const override;
    void requestPermission() override;

private:
    std::unique_ptr<CameraDevice> m_device;
};

} // namespace velmora
