#pragma once

// The picture of a place: a built-in one for "Default" places, a download for the others.

#include "security/records/AlertRecords.h"

#include <QString>
#include <QStringList>

namespace velmora {

class Widget;

// The keys of the built-in place pictures.
const QStringList& builtInPlacePictureKeys();

// The resource path of the built-in picture of a key (":/security/pictures/<key>.png"); empty
// for a key that has none. Keys are compared exactly.
QString builtInPlacePicture(const QString& key);

// The picture a place item shows as designed, before any place picture is put in.
inline const QString kDesignedPlacePicture = QStringLiteral(":/security/pictures/place.png");

// Where a place's picture comes from.
struct PlacePictureSource {
    enum Kind {
        BuiltIn, // `address` is the resource path of the built-in picture
        Download, // `address` is the place's own picture address, to download
        AsDesigned, // a "Default" place whose key has no built-in picture: leave the picture
    };
    Kind kind = AsDesigned;
    QString address;
    friend bool operator==(const PlacePictureSource&, const PlacePictureSource&) = default;
};

PlacePictureSource placePictureSource(const VigilantinPlace& place);

// Puts the place's picture into the widget: the built-in one at once, a downloaded one when it
// arrives (a failed download leaves the widget's picture as it was); as designed, nothing.
void showPlacePicture(Widget& picture, const VigilantinPlace& place);

} // namespace velmora
