#pragma once

#include "ApiRequest.h"
#include "Database.h"

#include "net/ResponseAPI.h"
#include "records/Neighbor.h"

#include <QString>

namespace velmora::devserver {

// What the forms that register or change a property share: its picture's folder and upload,
// its house numbers, and the answer with the property as the caller sees it.

// The subfolder of the pictures residents give their property.
extern const QString kPropertyPictureFolder;

// A whole number typed in a form ("12"); empty is 0. Refuses ("El <what> debe ser un número").
int houseNumber(const QString& text, const QString& what);

// The property as this user sees it (with the association, roles and areas of the link);
// refuses with an Error when the user is not linked to it.
NeighborProperty linkedProperty(ApiRequest& req, Database::Session& s, qint64 userId, qint64 propertyId);

// "Success" with the property as the entry "Property".
ResponseAPI propertyAnswer(const QString& message, const NeighborProperty& property);

// Stores the form's "ImageProperty" PNG under the user's prefix; empty when there is none.
// Refuses a part that is no acceptable picture.
QString storedPropertyPicture(ApiRequest& req, qint64 userId);

} // namespace velmora::devserver
