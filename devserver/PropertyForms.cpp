/*
 * Holds the steps that forms carrying a property's data share: reading house numbers, storing the
 * uploaded picture and answering with the property. Bad input leaves as a Refusal, so callers get
 * either a usable value or an exception.
 */
#include "PropertyForms.h"

#include "Accounts.h"
#include "Envelope.h"
#include "Media.h"
#include "ServerContext.h"

namespace velmora::devserver {

const QString kPropertyPictureFolder = QStringLiteral("properties");

// A whole number typed in a form ("12"); empty is 0.
int houseNumber(const QString& text, const QString& what)
{
    // Blanks count as empty: "  " gives 0, " 12 " gives 12, and "-3" is refused by the sign test
    // below.
    if (text.trimmed().isEmpty())
        return 0;
    const auto number = parseIdentifier(text.trimmed());
    if (!number || *number < 0)
        throw Refusal::warning(QStringLiteral("El %1 debe ser un número").arg(what));
    return int(*number);
}

// The property as this user sees it (with the association, roles and areas of the link).
NeighborProperty linkedProperty(ApiRequest& req, Database::Session& s, qint64 userId, qint64 propertyId)
{
    // Searches only the user's own list, so a property that exists but is not linked to them is
    // refused just like an unknown one.
    for (const NeighborProperty& property : Accounts::properties(s, userId, req.context().media)) {
        if (property.Id == propertyId)
            return property;
    }
    throw Refusal::error(QStringLiteral("La propiedad no pertenece al usuario"));
}

ResponseAPI propertyAnswer(const QString& message, const NeighborProperty& property)
{
    ResponseAPI reply = Envelope::success(message);
    Envelope::addJson(reply, QStringLiteral("Property"), property);
    return reply;
}

QString storedPropertyPicture(ApiRequest& req, qint64 userId)
{
    const UploadedFile* upload = req.file(QStringLiteral("ImageProperty"));
    // An empty name means no upload, which UpdateProperty's SQL takes as a request to keep the
    // current image.
    if (!upload)
        return {};
    if (!isAcceptablePng(upload->content))
        throw Refusal::warning(QStringLiteral("La imagen no es válida"));
    return req.context().media.storePicture(kPropertyPictureFolder, QString::number(userId), upload->content);
}

} // namespace velmora::devserver
