#pragma once

#include "platform/OAuthFlowBackend.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace velmora {

// An OAuth 2.0 authorization-code sign-in in the system browser: PKCE (S256), a random state
// checked on the way back, the answer received on a loopback listener of this machine.
// The tokens stay in memory and never reach a log line. The flow itself runs in the sign-in
// plug-in (OAuthFlowBackend), loaded on the first sign-in.
class OAuthBrowserSignIn : public QObject {
    Q_OBJECT

public:
    // Hands the authorization address to the browser; false when it could not be opened.
    using Browser = std::function<bool(const QUrl&)>;

    // Without a network manager, it makes its own at the first sign-in.
    OAuthBrowserSignIn(
        OAuthProvider provider, QNetworkAccessManager* network, Browser browser, QObject* parent = nullptr);
    ~OAuthBrowserSignIn() override;

    // Starts a new sign-in (a previous one that had not ended is dropped); ends with granted()
    // or failed().
    void Start();
    bool IsGranted() const { return !m_accessToken.isEmpty(); }
    QString AccessToken() const { return m_accessToken; }
    // A token the provider returned besides the access token ("id_token").
    QString ExtraToken(const QString& name) const { return m_extraTokens.value(name).toString(); }
    // A GET carrying the access token; the reply belongs to the caller.
    QNetworkReply* Get(const QUrl& address) const;
    // Forgets the session.
    void Forget();

signals:
    void granted();
    void failed(const QString& error);

private:
    void Finish();
    void Drop();

    OAuthProvider m_provider;
    QNetworkAccessManager* network() const;

    mutable QNetworkAccessManager* m_network;
    Browser m_browser;
    QPointer<QObject> m_flow;
    // The flow that ended last: its listener may still be sending the browser its answer.
    QPointer<QObject> m_ended;
    QString m_accessToken;
    QVariantMap m_extraTokens;
};

} // namespace velmora
