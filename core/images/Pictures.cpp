/*
 * Asks the platform's picker for a picture and hands it, scaled, to the caller. Gallery and camera
 * requests share acquire(), which differs only in the picker method it calls. Failures go to the
 * log and not to the caller, so a screen that waits for onPicture may never hear back.
 */
#include "images/Pictures.h"

#include "images/ImagesLog.h"
#include "platform/PhotoPicker.h"
#include "state/AppDataConfig.h"

#include <QPointer>

Q_LOGGING_CATEGORY(lcImages, "velmora.images")

namespace velmora::Pictures {

namespace {

enum class Source { Gallery, Camera };

void logFailure(const QString& error)
{
    const QString line = QStringLiteral("failed to take a picture: ") + error;
    // Cancelling is an ordinary outcome, so it is logged as information rather than as a warning.
    if (error == QLatin1String("cancelled"))
        qCInfo(lcImages).noquote() << line;
    else
        qCWarning(lcImages).noquote() << line;
}

void acquire(Source source, QObject* owner, std::function<void(const QImage&)> onPicture)
{
    PhotoPicker* picker = PhotoPicker::current();
    if (!picker) {
        if (owner)
            logFailure(QStringLiteral("no picture service"));
        return;
    }
    const int maxSize = AppDataConfig::Instance()->maxThumbnailSize;
    // The answer may come after the owner is destroyed; QPointer is null by then and the answer is
    // dropped. A null owner therefore never receives a picture.
    PhotoPicker::Done done = [guard = QPointer<QObject>(owner), maxSize, onPicture = std::move(onPicture)](
                                 const QImage& picture, const QString& error) {
        if (!guard)
            return;
        if (!error.isEmpty() || picture.isNull()) {
            // A null picture without an error text counts as a failure too.
            logFailure(error.isEmpty() ? QStringLiteral("no picture") : error);
            return;
        }
        // The limit given to the picker is applied here again, so it does not rest on the picker
        // alone.
        if (onPicture)
            onPicture(ScaledWithin(picture, maxSize));
    };
    if (source == Source::Gallery)
        picker->PickImage(maxSize, std::move(done));
    else
        picker->TakePicture(maxSize, std::move(done));
}

} // namespace

void FromGallery(QObject* owner, std::function<void(const QImage&)> onPicture)
{
    acquire(Source::Gallery, owner, std::move(onPicture));
}

void FromCamera(QObject* owner, std::function<void(const QImage&)> onPicture)
{
    acquire(Source::Camera, owner, std::move(onPicture));
}

void Take(QObject* owner, bool fromCamera, std::function<void(const QImage&)> onPicture)
{
    acquire(fromCamera ? Source::Camera : Source::Gallery, owner, std::move(onPicture));
}

bool HasCamera()
{
    const PhotoPicker* picker = PhotoPicker::current();
    return picker && picker->HasCamera();
}

} // namespace velmora::Pictures
