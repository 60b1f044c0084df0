#pragma once

#include <QImage>
#include <QString>

#include <functional>

namespace velmora {

// Where pictures come from: the device's gallery and camera. One picker is installed for the
// run (the desktop one by the app, a double by the tests); screens reach it through
// their PhotoParts (core/images), which ask Pictures::FromGallery and Pictures::FromCamera.
class PhotoPicker {
public:
    // The error is empty on success. A cancel gives a null picture and the error "cancelled".
    using Done = std::function<void(const QImage& picture, const QString& error)>;

    virtual ~PhotoPicker() = default;

    // One picture from the gallery (on the desktop: an image file), at most maxSize pixels a side.
    virtual void PickImage(int maxSize, Done done) = 0;
    // One picture taken with the camera, or with what stands in for it on a machine without one;
    // when nothing can take it done(null, "no camera").
    virtual void TakePicture(int maxSize, Done done) = 0;
    // Whether TakePicture can give a picture at all: the camera buttons are enabled by it.
    virtual bool HasCamera() const = 0;

    static PhotoPicker* current();
    static void install(PhotoPicker* picker);
};

// The picture itself when both sides are within maxSize; otherwise scaled down (bilinear,
// aspect kept) so that the longer side is maxSize. The shorter side is truncated to whole
// pixels, never below 1: 3000 x 2000 within 1024 gives 1024 x 682.
QImage ScaledWithin(const QImage& picture, int maxSize);

} // namespace velmora
