#pragma once

#include <QImage>
#include <QObject>

#include <functional>

namespace velmora {

// Picture acquisition as every screen uses it: one picture from the installed PhotoPicker, of
// at most AppDataConfig::maxThumbnailSize pixels a side, scaled down to that bound (aspect kept,
// shorter side truncated: 3000 x 2000 gives 1024 x 682) even when the platform returned a larger
// one. A failure or a cancel writes "failed to take a picture: " + the picker's error text to
// the log and onPicture is not called.
//
// The answer is bound to `owner`: once it is destroyed nothing runs, not even the log line. A
// null owner never hears back.
namespace Pictures {
void FromGallery(QObject* owner, std::function<void(const QImage&)> onPicture);
void FromCamera(QObject* owner, std::function<void(const QImage&)> onPicture);
// From the camera when `fromCamera`, else from the gallery.
void Take(QObject* owner, bool fromCamera, std::function<void(const QImage&)> onPicture);
// Whether the installed PhotoPicker can take a picture with a camera (none installed: no).
bool HasCamera();
} // namespace Pictures

} // namespace velmora
