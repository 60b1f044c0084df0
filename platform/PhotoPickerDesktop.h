#pragma once

#include "platform/PhotoPicker.h"

#include <QObject>
#include <QUrl>

namespace velmora {

// The desktop's picture sources. The gallery is an image file chosen in the window's file
// dialog: the app exposes this object to the view (context property `photoPicker`), the
// dialog opens on pickRequested() and answers with picked(file) or cancelled(). The camera is
// the default video input, through the multimedia plug-in (loaded on the first picture). A
// machine without a camera still takes pictures: the next picture of the VELMORA_CAMERA_FRAMES
// folder (name order, then from the first again) when it names one with pictures, otherwise a
// picture file picked as from the gallery.
//
// VELMORA_PICK_IMAGE=/path/to/picture.png answers every gallery pick with that file, without a
// dialog, for demonstrations and scripted runs.
//
// Answers always arrive on a later turn of the event loop, never inside the call.
class DesktopPhotoPicker : public QObject, public PhotoPicker {
    Q_OBJECT
    // Where the picker opens: the user's pictures folder, or the home folder without one.
    Q_PROPERTY(QUrl startFolder READ startFolder CONSTANT)

public:
    explicit DesktopPhotoPicker(QObject* parent = nullptr);
    ~DesktopPhotoPicker() override;

    void PickImage(int maxSize, Done done) override;
    void TakePicture(int maxSize, Done done) override;
    // Always: the camera, the frames folder or a picture file.
    bool HasCamera() const override;

    static QUrl startFolder();

    // The file dialog's answers.
    Q_INVOKABLE void picked(const QUrl& file);
    Q_INVOKABLE void cancelled();
    Q_INVOKABLE void dialogUnavailable();

    // A picture file as the gallery gives it: turned upright by its EXIF orientation and
    // scaled within maxSize. A null picture, with the reader's error text, when unreadable.
    static QImage ReadPicture(const QString& path, int maxSize, QString* error);

signals:
    // A gallery pick is waiting for the file dialog.
    void pickRequested();

private:
    void answerLater(Done done, const QImage& picture, const QString& error);
    void captureWithCamera(int maxSize, Done done);
    // The folder's next picture path; empty without a folder or pictures in it.
    QString nextCameraFrame();

    Done m_pendingPick;
    int m_pendingPickSize = 0;
    bool m_capturing = false; // the camera is taking a picture
    int m_nextFrame = 0;
};

} // namespace velmora
