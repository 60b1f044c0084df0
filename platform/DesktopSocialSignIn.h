#pragma once

#include "platform/AppleSignIn.h"
#include "platform/FacebookSignIn.h"
#include "platform/OAuthBrowserSignIn.h"

namespace velmora {

// Facebook on the desktop: the browser sign-in at the configured provider, then the Graph
// queries against its profile address.
class DesktopFacebookSignIn : public FacebookSignIn {
    Q_OBJECT

public:
    DesktopFacebookSignIn(const OAuthProvider& provider, QString graphAddress, QNetworkAccessManager* network,
        OAuthBrowserSignIn::Browser browser, QObject* parent = nullptr);

    bool IsLoggedIn() const override { return m_session.IsGranted(); }
    void LogIn(const QStringList& readPermissions) override;
    void QueryProfile(const QString& graphPath) override;
    void QueryPicture(const QString& graphPath) override;
    void LogOut() override { m_session.Forget(); }
    QString AccessToken() const override { return m_session.AccessToken(); }

private:
    QNetworkReply* Query(const QString& graphPath);

    OAuthProvider m_provider;
    QString m_graph;
    OAuthBrowserSignIn m_session;
};

// Sign in with Apple on the desktop: the browser sign-in, whose token answer carries the
// identity token, then the profile address for the person's identifier, name and e-mail.
class DesktopAppleSignIn : public AppleSignIn {
    Q_OBJECT

public:
    DesktopAppleSignIn(const OAuthProvider& provider, QUrl profileAddress, QNetworkAccessManager* network,
        OAuthBrowserSignIn::Browser browser, QObject* parent = nullptr);

    void SignIn() override { m_session.Start(); }

private:
    void ReadProfile();

    QUrl m_profile;
    OAuthBrowserSignIn m_session;
};

} // namespace velmora
