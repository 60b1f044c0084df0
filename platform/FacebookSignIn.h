#pragma once

#include <QImage>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

namespace velmora {

// The device's Facebook service: its session, sign-in with read permissions and the Graph
// queries of the signed-in person. Every answer arrives as a signal on the interface thread.
// On a phone the platform's Facebook SDK sits behind it; on the desktop an OAuth flow in the
// browser. One service is installed for the run.
class FacebookSignIn : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Whether a Facebook session exists now.
    virtual bool IsLoggedIn() const = 0;
    // Ends with loginFinished() (look at IsLoggedIn) or loginFailed().
    virtual void LogIn(const QStringList& readPermissions) = 0;
    // A profile query such as "/me?fields=id,name"; ends with profileAnswered or profileFailed.
    virtual void QueryProfile(const QString& graphPath) = 0;
    // A picture query such as "/me/picture?type=square"; ends with pictureAnswered (a null
    // picture when the answer carried none).
    virtual void QueryPicture(const QString& graphPath) = 0;
    virtual void LogOut() = 0;
    // The session's access token (empty without a session): the server asks the provider whose
    // it is before it signs the person in.
    virtual QString AccessToken() const = 0;

    static FacebookSignIn* current();
    static void install(FacebookSignIn* service);

signals:
    void loginFinished();
    void loginFailed(const QString& error);
    void profileAnswered(const QJsonObject& profile);
    void profileFailed(const QString& error);
    void pictureAnswered(const QImage& picture);
};

} // namespace velmora
