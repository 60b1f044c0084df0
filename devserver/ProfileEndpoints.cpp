/*
 * Registers two calls: one replaces a user's profile picture, the other issues an access code and
 * returns it with the profile. The picture call keeps a stored file and a database field in step:
 * it writes the new file, commits its name and only then drops the old file. The code call does
 * its work in one session and issues the code before it reads the profile. Input that either
 * handler rejects leaves it as a thrown Refusal.
 */
#include "AccessCodes.h"
#include "Accounts.h"
#include "ApiRegistry.h"
#include "Endpoints.h"
#include "Envelope.h"
#include "Media.h"
#include "ServerContext.h"

namespace velmora::devserver {

void addProfileEndpoints(ApiRegistry& api)
{
    // UserId, file "profile" (PNG): the user's new profile picture. -> "ImageProfile", its address.
    api.add(QStringLiteral("UploadImageUser"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("UserId"));
        const UploadedFile* upload = req.file(QStringLiteral("profile"));
        if (!upload)
            throw Refusal::warning(QStringLiteral("Falta el archivo profile"));
        if (!isAcceptablePng(upload->content))
            throw Refusal::warning(QStringLiteral("La imagen no es válida"));

        const MediaStore& media = req.context().media;
        const QString prefix = QString::number(userId);
        const QString stored = media.storePicture(kUserPictureFolder, prefix, upload->content);
        // Declared outside the try because the old name, read before setImageProfile replaces it,
        // is needed again once the commit has succeeded.
        QString previous;
        try {
            auto s = req.db().session();
            Transaction tx(s);
            previous = Accounts::storedImageProfile(s, userId);
            Accounts::setImageProfile(s, userId, stored);
            tx.commit();
        } catch (...) {
            // Without the commit nothing refers to the new file, so it is removed here; the
            // rethrow still reports the original failure, and the previous picture has not been
            // touched.
            media.removePicture(kUserPictureFolder, prefix, stored);
            throw;
        }
        // Only a picture this user uploaded before goes; demo pictures stay.
        media.removePicture(kUserPictureFolder, prefix, previous);
        ResponseAPI reply = Envelope::success(QStringLiteral("Imagen de perfil actualizada"));
        Envelope::addText(reply, QStringLiteral("ImageProfile"), media.address(stored));
        return reply;
    });

    // idUser, PropertyId (the selected property, 0 for none): a fresh profile access code dated
    // now. -> by position: the code, then the user's profile carrying it.
    api.add(QStringLiteral("GetAccessCodeProfile"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const qint64 propertyId = req.integer(QStringLiteral("PropertyId"));
        auto s = req.db().session();
        // PropertyId 0 skips this check and reaches issue as nullopt; 7, for example, must be
        // linked to the user first.
        if (propertyId != 0 && !Accounts::isLinked(s, userId, propertyId))
            throw Refusal::error(QStringLiteral("La propiedad no pertenece al usuario"));
        const int validity = req.context().profileCodeSeconds;
        const QString code = AccessCodes::issue(
            s, userId, propertyId != 0 ? std::optional<qint64>(propertyId) : std::nullopt, validity);
        // Has to follow issue, or the profile would be read without the new code.
        const auto profile = Accounts::profile(s, userId, req.context().media);
        if (!profile)
            throw Refusal::error(QStringLiteral("El usuario no existe"));
        ResponseAPI reply = Envelope::success(QStringLiteral("Código de acceso válido por %1 segundos").arg(validity));
        Envelope::addText(reply, QStringLiteral("AccessCode"), code);
        Envelope::addJson(reply, QStringLiteral("Profile"), *profile);
        return reply;
    });
}

} // namespace velmora::devserver
