#pragma once

#include "platform/MultimediaBackend.h"

#include <QObject>
#include <QtPlugin>

namespace velmora {

// The plug-in that holds the client's use of Qt Multimedia: the default video input, for the QR
// scanner's live frames and for still pictures; the guard station's alarm sound.
class QtMultimediaBackend : public QObject, public MultimediaBackend {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VELMORA_MULTIMEDIA_BACKEND_IID)
    Q_INTERFACES(velmora::MultimediaBackend)

public:
    bool hasCamera() const override;
    std::unique_ptr<CameraDevice> openCamera() override;
    void takePicture(QObject* context, PictureDone done) override;
    std::unique_ptr<AlarmPlayer> openAlarm(const QByteArray& wav) override;
};

} // namespace velmora
