#include "Accounts.h"
#include "ApiRegistry.h"
#include "Auth.h"
#include "Endpoints.h"
#include "Envelope.h"
#include "PushStore.h"
#include "ServerContext.h"

namespace velmora::devserver {

void addAccountEndpoints(ApiRegistry& api)
{
    // user, password -> "Profile" (ProfileUserNeighbor), "LastProperty" (NeighborProperty or "none").
    // A login with the temporary password of a reset reads "PasswordReset" in the profile's Status.
    api.add(QStringLiteral("LoginUser"), Access::Public, [](ApiRequest& req) {
        const QString email = req.text(QStringLiteral("user"));
        const QString password = req.text(QStringLiteral("password"));
        const auto account
            = req.throttled(LoginThrottle::kLogin, email, [&] { return req.auth().login(req.db(), email, password); });
        if (!account)
            throw Refusal::error(QStringLiteral("Usuario o contraseña incorrectos"));
        req.logUserId = account->id;

        auto s = req.db().session();
        Accounts::recordLogin(s, account->id);
        const MediaStore& media = req.context().media;
        auto profile = Accounts::profile(s, account->id, media);
        if (!profile)
            throw Refusal::error(QStringLiteral("El usuario no existe"));
        // Only whoever came in with the temporary password of a reset must choose a new one.
        if (account->temporaryPassword)
            profile->Status = QStringLiteral("PasswordReset");
        else if (profile->Status == QLatin1String("PasswordReset"))
            profile->Status = Accounts::clearStoredReset(s, account->id);
        const auto property = Accounts::lastProperty(s, account->id, media);
        ResponseAPI reply = Envelope::success(QStringLiteral("Bienvenido"));
        Envelope::addJson(reply, QStringLiteral("Profile"), *profile);
        if (property)
            Envelope::addJson(reply, QStringLiteral("LastProperty"), *property);
        else
            Envelope::addText(reply, QStringLiteral("LastProperty"), QStringLiteral("none"));
        return reply;
    });

    // idUser, IdPushNotification: this device stops receiving the user's notifications.
    api.add(QStringLiteral("UnlinkUser"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const QString pushId = req.text(QStringLiteral("IdPushNotification")).trimmed();
        if (!pushId.isEmpty()) {
            auto s = req.db().session();
            PushStore::unlinkDevice(s, userId, pushId);
        }
        return Envelope::success(QStringLiteral("Dispositivo desvinculado"));
    });
}

} // namespace velmora::devserver
