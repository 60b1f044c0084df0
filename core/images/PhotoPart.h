#pragma once

#include <QImage>
#include <QObject>

#include <functional>

namespace velmora {

class CutterPanel;
class ScreenController;

// One picture slot of a screen: its view asks for a picture from the gallery or the camera
// (Pictures: the size bound, the log line of a failure or a cancel) and the picture goes to the
// screen's `onPicture`. A slot that crops first opens the screen's cropper with the picture, and
// the cut is what reaches `onPicture`; a cancelled crop sends nothing.
//
// The controller keeps one per slot and shows it to its view as a CONSTANT property:
//   Q_PROPERTY(QObject* receiptPhoto READ receiptPhotoObject CONSTANT)
//   PhotoPart m_receiptPhoto { this, [this](const QImage& picture) { ... } };
// and the view calls `controller.receiptPhoto.FromGallery()`, enabling its camera button by
// `controller.receiptPhoto.hasCamera`. Answers arriving after the part is gone are dropped.
class PhotoPart : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasCamera READ hasCamera CONSTANT)

public:
    using Take = std::function<void(const QImage&)>;

    PhotoPart(QObject* parent, Take onPicture);
    // Each picture into the screen's picture widget named `widget`.
    PhotoPart(ScreenController* screen, const QString& widget);

    // From now on each picture opens `cropper`, and its cut is the slot's picture.
    void CropWith(CutterPanel& cropper);
    // Runs before each request; when it answers false nothing is asked of the picker (it tells
    // the person why itself).
    void BeforeEachPick(std::function<bool()> mayPick);

    bool hasCamera() const;
    Q_INVOKABLE void FromGallery();
    Q_INVOKABLE void FromCamera();

private:
    void take(bool fromCamera);
    void deliver(const QImage& picture);

    Take m_onPicture;
    CutterPanel* m_cropper = nullptr;
    std::function<bool()> m_mayPick;
};

} // namespace velmora
