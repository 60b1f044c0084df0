/*
 * Sends the picture with the current user's id as a form post and sorts the answer: a failed
 * request ends quietly, an accepted one stores the picture, and either kind of answer reaches
 * `done`.
 */
#include "images/ProfilePictureUpload.h"

#include "net/Completion.h"
#include "net/Form.h"
#include "state/AppDataConfig.h"
#include "ui/ScreenController.h"

namespace velmora {

void UploadProfilePicture(ScreenController* screen, const QImage& picture, std::function<void(bool stored)> done)
{
    screen->ShowLoader(QStringLiteral("Subiendo imagen de perfil"));
    const auto& user = AppDataConfig::Instance()->CurrentProfileUser;
    Form form;
    // With no current user the id sent is 0.
    form.AddField(QStringLiteral("UserId"), QString::number(user ? user->Id : 0));
    form.AddPicture(QStringLiteral("profile"), picture, QStringLiteral("profile.png"));
    ServerConnect::Instance()->Post(QStringLiteral("UploadImageUser"), form, screen,
        [screen, picture, done = std::move(done)](const RequestResult& result) {
            const auto envelope = AnswerCheck::Upload(screen, QStringLiteral("No se ha subido la imágen de perfil"),
                QStringLiteral("Error al actualizar el usuario"))(result);
            if (!result.ok())
                return; // the cropper stays open for another try
            // Stored before `done` runs, so the callback already finds the new picture in
            // AppDataConfig.
            if (envelope)
                AppDataConfig::Instance()->PictureProfile = picture;
            done(envelope.has_value());
        });
}

} // namespace velmora
