#pragma once

#include "CameraFeed.h"

#include <memory>

namespace velmora {

// The platform's camera through Qt Multimedia: the default video input, previewed through a
// video sink whose latest frame is kept and turned into a picture when someone asks for it.
class QtCameraFeed : public CameraFeed {
    Q_OBJECT

public:
    explicit QtCameraFeed(QObject* parent = nullptr);
    ~QtCameraFeed() override;

    // Whether this device has a camera at all.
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
    struct Parts;
    std::unique_ptr<Parts> m;
};

} // namespace velmora
