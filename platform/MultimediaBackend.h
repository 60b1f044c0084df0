#pragma once

#include "platform/AlarmPlayer.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

namespace velmora {

// A running session of the device camera, as the backend films it. Used on the interface thread.
class CameraDevice {
public:
    virtual ~CameraDevice() = default;
    virtual bool isPlaying() const = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
    // The size of the latest frame; empty before the first one.
    virtual QSize size() const = 0;
    virtual QImage currentFrame() const = 0;
    virtual void setTorch(bool on) = 0;
};

// Everything of the client that needs Qt Multimedia lives in one plug-in, loaded the first time a
// screen asks for a camera, so that the process does not map the multimedia libraries (and their
// own plug-ins) at start-up just in case. The client reaches it through plain interfaces
// declared here, never through the plug-in's classes.
//
// A further service backed by Qt Multimedia (an alarm sound, say) joins the same plug-in: declare
// its session interface here beside CameraDevice, add a factory to MultimediaBackend (raising
// the version in the interface id), implement both in platform/multimedia/, and give the client
// a small adapter in platform/ that calls Multimedia() on first use.
class MultimediaBackend {
public:
    // picture is null on failure, and then error says why.
    using PictureDone = std::function<void(const QImage& picture, const QString& error)>;

    virtual ~MultimediaBackend() = default;

    // Whether the device has a camera at all.
    virtual bool hasCamera() const = 0;
    // The default camera, stopped; null without one.
    virtual std::unique_ptr<CameraDevice> openCamera() = 0;
    // One still picture from the default camera, which runs only for that picture. `done` runs
    // once, on a later turn of the event loop, unless `context` is destroyed first.
    virtual void takePicture(QObject* context, PictureDone done) = 0;
    // A player that loops the given WAV sound from start() to stop(). Without an audio output it
    // logs that once and plays nothing, while isPlaying() still tells whether the alarm is on.
    virtual std::unique_ptr<AlarmPlayer> openAlarm(const QByteArray& wav) = 0;
};

// The multimedia plug-in, loaded on the first call; null when it cannot be loaded (the reason is
// logged once). It is looked for beside the executable, then in the build's output folder.
MultimediaBackend* Multimedia();
// Whether the plug-in was loaded in this process, without loading it.
bool MultimediaLoaded();
// Replaces the backend for tests; null goes back to the plug-in.
void InstallMultimedia(MultimediaBackend* backend);

} // namespace velmora

#define VELMORA_MULTIMEDIA_BACKEND_IID "org.velmora.MultimediaBackend/1.1"
Q_DECLARE_INTERFACE(velmora::MultimediaBackend, VELMORA_MULTIMEDIA_BACKEND_IID)
