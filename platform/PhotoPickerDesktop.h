#pragma once

#include "platform/PhotoPicker.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

namespace velmora {

// The desktop's picture sources. The gallery is an image file chosen in the window's file
// dialog: the app exposes this object to the view (context property `photoPicker`), the
// dialog opens on pickRequested() and answers with picked(file) or cancelled(). The camera is
// the first video input, through Qt Multimedia.
//
// VELMORA_PICK_IMAGE=/path/to/picture.png answers every gallery pick with that file, without a
// dialog, for demonstrations and scripted runs.
//
// Answers always arrive on a later turn of the event loop, never inside the call.
class DesktopPhotoPicker : public QObject, public PhotoPicker {
    Q_OBJECT

public:
    explicit DesktopPhotoPicker(QObject* parent = nullptr);
    ~DesktopPhotoPicker() override;

    void PickImage(int maxSize, Done done) override;
    void TakePicture(int maxSize, Done done) override;
    bool HasCamera() const override;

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
    void finishCapture(const QImage& picture, const QString& error);

    Done m_pendingPick;
    int m_pendingPickSize = 0;
    QPointer<QObject> m_capture; // the camera session while a picture is being taken
    Done m_pendingCapture;
    int m_pendingCaptureSize = 0;
};

} // namespace velmora
