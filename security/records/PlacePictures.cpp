/*
 * Chooses the picture that stands for a place and puts it into a widget. placePictureSource()
 * makes the choice without touching any widget, and showPlacePicture() acts on it, loading a
 * built-in resource directly or handing a download to UtilsCommon.
 */
#include "security/records/PlacePictures.h"

#include "records/AccessValues.h"
#include "ui/UtilsCommon.h"
#include "ui/Widget.h"

#include <QImage>

namespace velmora {

const QStringList& builtInPlacePictureKeys()
{
    static const QStringList keys = { PlacePictureKey::House, PlacePictureKey::Tennis, PlacePictureKey::Gym,
        PlacePictureKey::Park, PlacePictureKey::Club, PlacePictureKey::Pool, PlacePictureKey::Golf };
    return keys;
}

QString builtInPlacePicture(const QString& key)
{
    // Only listed keys become a path; the empty result for others is what placePictureSource()
    // turns into AsDesigned.
    if (!builtInPlacePictureKeys().contains(key))
        return {};
    return QStringLiteral(":/security/pictures/") + key + QStringLiteral(".png");
}

PlacePictureSource placePictureSource(const VigilantinPlace& place)
{
    // The type is tested first because it decides how Image is read: a place of another type whose
    // Image is a built-in key is still treated as a download.
    if (place.Type != PlaceType::Default)
        return { PlacePictureSource::Download, place.Image };
    const QString path = builtInPlacePicture(place.Image);
    if (path.isEmpty())
        return { PlacePictureSource::AsDesigned, {} };
    return { PlacePictureSource::BuiltIn, path };
}

void showPlacePicture(Widget& picture, const VigilantinPlace& place)
{
    const PlacePictureSource source = placePictureSource(place);
    switch (source.kind) {
    case PlacePictureSource::BuiltIn:
        picture.setPicture(QImage(source.address));
        break;
    case PlacePictureSource::Download:
        UtilsCommon::Instance()->GetTextureWWW(source.address, &picture);
        break;
    case PlacePictureSource::AsDesigned:
        break;
    }
}

} // namespace velmora
