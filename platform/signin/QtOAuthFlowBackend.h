#pragma once

#include "platform/OAuthFlowBackend.h"

#include <QObject>
#include <QtPlugin>

namespace velmora {

// The plug-in that holds the client's use of Qt Network Authorization: the authorization-code
// flow of the desktop's Facebook and Apple sign-ins.
class QtOAuthFlowBackend : public QObject, public OAuthFlowBackend {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VELMORA_OAUTH_FLOW_BACKEND_IID)
    Q_INTERFACES(velmora::OAuthFlowBackend)

public:
    QObject* MakeFlow(
        const OAuthProvider& provider, QNetworkAccessManager* network, QObject* receiver, Events events) override;
    void Grant(QObject* flow) override;
};

} // namespace velmora
