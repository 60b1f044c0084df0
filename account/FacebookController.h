#pragma once

#include "state/Singleton.h"

#include <QImage>
#include <QJsonObject>
#include <QObject>
#include <QString>

namespace velmora {

// The Facebook sign-in component of the login screen: signs in through the device's Facebook
// service, reads the person's profile and picture, and announces the person with
// onLoginInFacebook, which only the open login screen receives. One sign-in runs at a time, so
// the start-up path and the remembered login never both announce the person.
class FacebookController : public QObject, public Singleton<FacebookController> {
    Q_OBJECT
    friend class Singleton<FacebookController>;

public:
    QString FirstName;
    QString Name;
    QString IdFacebook;
    QString Email;
    bool IsLoggedIn = false;
    QImage ProfileImage;

    // Starts a new sign-in (the button): one the user left unfinished in the browser is dropped.
    Q_INVOKABLE void FBlogin();
    // The remembered login's sign-in: nothing when one is already running.
    void ResumeLogin();
    Q_INVOKABLE void FBlogOut();

signals:
    // `token`: the access token of the Facebook session, the server's proof of the person.
    void onLoginInFacebook(const QString& name, const QString& email, const QString& birthday, const QString& gender,
        const QString& lastname, const QString& id, const QString& token);

private:
    FacebookController();
    void Initialise();
    void LoginFinished();
    void FetchData();
    void ProfileAnswered(const QJsonObject& profile);
    void Failed(const QString& error);

    bool m_busy = false;
};

} // namespace velmora
