#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>

class QNetworkAccessManager;

namespace velmora {

// Where an identity provider lives and who this client is there.
struct OAuthProvider {
    QUrl authorize;
    QUrl token;
    QString clientId;
    QString scope;
};

// The plug-in that holds the client's use of Qt Network Authorization (see ClientPlugin.h): one
// OAuth 2.0 authorization-code flow with PKCE (S256) and a random state, its answer received on
// a loopback listener of this machine.
class OAuthFlowBackend {
public:
    struct Events {
        std::function<void(const QUrl& address)> authorize; // to be opened in the browser
        std::function<void(const QString& accessToken, const QVariantMap& extraTokens)> granted;
        std::function<void(const QString& error)> failed;
    };

    virtual ~OAuthFlowBackend() = default;
    // Makes a flow, owned by `receiver`, listening for its answer; null when no loopback port
    // could be had. The events arrive on the interface thread through connections made with
    // `receiver` as their context, so that `flow->disconnect(receiver)` silences them; deleting
    // the flow ends it and closes its listener.
    virtual QObject* MakeFlow(
        const OAuthProvider& provider, QNetworkAccessManager* network, QObject* receiver, Events events)
        = 0;
    // Starts the flow: the authorization address is handed to `authorize` before this returns.
    virtual void Grant(QObject* flow) = 0;
};

// The sign-in plug-in, loaded on the first call; null when it cannot be loaded (logged once).
OAuthFlowBackend* OAuthFlows();

} // namespace velmora

#define VELMORA_OAUTH_FLOW_BACKEND_IID "org.velmora.OAuthFlowBackend/1.0"
Q_DECLARE_INTERFACE(velmora::OAuthFlowBackend, VELMORA_OAUTH_FLOW_BACKEND_IID)
