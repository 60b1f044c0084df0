/*
 * Drives the device's Facebook service and gathers the person's data for the login screen. A
 * session found at construction goes straight to FetchData; otherwise a remembered Facebook login,
 * or the button, goes through LogIn and LoginFinished first. Both routes meet in ProfileAnswered,
 * which fills the public fields and emits onLoginInFacebook. m_busy spans the route from its start
 * to the profile's answer or a failure.
 */
#include "account/FacebookController.h"

#include "account/LogoutController.h"
#include "platform/FacebookSignIn.h"
#include "state/AppDataConfig.h"
#include "state/EncryptedPreferences.h"
#include "state/Logging.h"
#include "state/Settings.h"

namespace velmora {

namespace {
const QStringList kReadPermissions { QStringLiteral("public_profile"), QStringLiteral("email"),
    QStringLiteral("user_birthday") };
const QString kProfileQuery = QStringLiteral("/me?fields=first_name,id,email,name,birthday,gender,last_name");
const QString kPictureQuery = QStringLiteral("/me/picture?type=square&height=128&width=128");

QString member(const QJsonObject& profile, const char* name)
{
    // A member that is absent or not a JSON string comes back as an empty text.
    return profile.value(QLatin1String(name)).toString();
}
} // namespace

FacebookController::FacebookController()
{
    FacebookSignIn* service = FacebookSignIn::current();
    if (!service)
        return;
    connect(service, &FacebookSignIn::loginFinished, this, &FacebookController::LoginFinished);
    connect(service, &FacebookSignIn::loginFailed, this, &FacebookController::Failed);
    connect(service, &FacebookSignIn::profileAnswered, this, &FacebookController::ProfileAnswered);
    connect(service, &FacebookSignIn::profileFailed, this, &FacebookController::Failed);
    connect(service, &FacebookSignIn::pictureAnswered, this, [this](const QImage& picture) {
        // A null picture leaves the previous one in place, here and in AppDataConfig.
        if (picture.isNull())
            return;
        ProfileImage = picture;
        AppDataConfig::Instance()->PictureProfile = picture;
    });
    Initialise();
}

void FacebookController::Initialise()
{
    // The constructor calls this after its own null check, so the service exists here.
    IsLoggedIn = FacebookSignIn::current()->IsLoggedIn();
    if (IsLoggedIn) {
        qCInfo(lcApp) << "FB is logged in";
        // Raised although LogIn is not called: the screen's ResumeLogin would otherwise start a
        // login while the profile is still being fetched.
        m_busy = true;
        FetchData();
        return;
    }
    qCInfo(lcApp) << "FB is not logged in";
    if (EncryptedPreferences::Read(QStringLiteral("Logged")) == QLatin1String("True")
        && EncryptedPreferences::Read(QStringLiteral("LoggingType")) == QLatin1String("Facebook"))
        ResumeLogin();
}

void FacebookController::ResumeLogin()
{
    if (!m_busy)
        FBlogin();
}

void FacebookController::FBlogin()
{
    FacebookSignIn* service = FacebookSignIn::current();
    if (!service)
        return;
    m_busy = true;
    service->LogIn(kReadPermissions);
}

void FacebookController::LoginFinished()
{
    IsLoggedIn = FacebookSignIn::current()->IsLoggedIn();
    if (IsLoggedIn) {
        qCInfo(lcApp) << "FB is logged in";
        FetchData();
        return;
    }
    // Finished without a session: whatever login was stored is dropped too, and LogOutSession
    // opens the login scene.
    m_busy = false;
    LogoutController::Instance()->LogOutSession();
    qCInfo(lcApp) << "FB is not logged in";
}

void FacebookController::FetchData()
{
    FacebookSignIn::current()->QueryProfile(kProfileQuery);
    // The two queries are answered separately. The login waits for the profile alone; the picture
    // may come before or after it.
    FacebookSignIn::current()->QueryPicture(kPictureQuery);
}

void FacebookController::ProfileAnswered(const QJsonObject& profile)
{
    m_busy = false;
    FirstName = member(profile, "first_name");
    Name = member(profile, "name");
    IdFacebook = member(profile, "id");
    const QString email = member(profile, "email");
    // Without an e-mail the id stands in: id "42" gives "42" followed by facebookEmailDomain.
    Email = email.isEmpty() ? IdFacebook + Settings::current().facebookEmailDomain : email;
    qCInfo(lcApp).noquote() << QStringLiteral("data facebook: ")
            + QStringList { FirstName, Name, IdFacebook, Email }.join(QStringLiteral(" - "));
    emit onLoginInFacebook(Name, Email, member(profile, "birthday"), member(profile, "gender"),
        member(profile, "last_name"), IdFacebook, FacebookSignIn::current()->AccessToken());
}

void FacebookController::Failed(const QString& error)
{
    m_busy = false;
    qCWarning(lcApp).noquote() << QStringLiteral("Facebook: ") + error;
}

void FacebookController::FBlogOut()
{
    m_busy = false;
    IsLoggedIn = false;
    if (FacebookSignIn* service = FacebookSignIn::current())
        service->LogOut();
}

} // namespace velmora
