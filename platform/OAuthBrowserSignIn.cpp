/*
 * Runs one browser sign-in at a time through the plug-in's flow object and keeps the resulting
 * tokens in memory. Start() drops the earlier flow and tokens, makes a flow and grants it; the
 * flow's events come back to three callbacks, which end the flow before a signal goes out. Get()
 * then signs requests with the kept access token.
 */
#include "platform/OAuthBrowserSignIn.h"

#include "platform/ClientPlugin.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

Q_LOGGING_CATEGORY(lcSignIn, "velmora.signin")

namespace velmora {

OAuthFlowBackend* OAuthFlows()
{
    static OAuthFlowBackend* const backend = LoadClientPlugin<OAuthFlowBackend>(
        QStringLiteral("velmora_signin"), lcSignIn(), QStringLiteral("browser sign-in"));
    return backend;
}

OAuthBrowserSignIn::OAuthBrowserSignIn(OAuthProvider provider, QNetworkAccessManager* network, Browser browser,
                                       QObject* parent)
    : QObject(parent), m_provider(std::move(provider)), m_network(network), m_browser(std::move(browser))
{
}

OAuthBrowserSignIn::~OAuthBrowserSignIn() = default;

void OAuthBrowserSignIn::Start()
{
    Finish();
    m_accessToken.clear();
    m_extraTokens.clear();
    OAuthFlowBackend* flows = OAuthFlows();
    if (!flows) {
        emit failed(QStringLiteral("no browser sign-in in this run"));
        return;
    }
    m_flow = flows->MakeFlow(m_provider, m_network, this,
                              {[this](const QUrl& address) {
                                   // Runs inside Grant(), so a browser that will not open ends the
                                   // flow while Start() is still on the stack.
                                   if (!m_browser(address)) {
                                       Finish();
                                       emit failed(QStringLiteral("the browser could not be opened"));
                                   }
                               },
                               [this](const QString& accessToken, const QVariantMap& extraTokens) {
                                   m_accessToken = accessToken;
                                   m_extraTokens = extraTokens;
                                   // The flow ends before the signal, so a slot that calls Start()
                                   // again does not get its new flow dropped here.
                                   Finish();
                                   emit granted();
                               },
                               [this](const QString& error) {
                                   Finish();
                                   emit failed(error);
                               }});
    if (!m_flow) {
        emit failed(QStringLiteral("no loopback port for the sign-in answer"));
        return;
    }
    flows->Grant(m_flow);
}

QNetworkReply* OAuthBrowserSignIn::Get(const QUrl& address) const
{
    QNetworkRequest request(address);
    request.setRawHeader("Authorization", "Bearer " + m_accessToken.toUtf8());
    return m_network->get(request);
}

void OAuthBrowserSignIn::Forget()
{
    Finish();
    m_accessToken.clear();
    m_extraTokens.clear();
}

// Ends the flow and closes its loopback listener.
void OAuthBrowserSignIn::Finish()
{
    if (!m_flow)
        return;
    // Silences the events first, since the object lives on until the event loop deletes it.
    m_flow->disconnect(this);
    // Deferred because Finish() is also reached from the flow's own callbacks, where an immediate
    // delete would destroy the object in mid-call.
    m_flow->deleteLater();
    m_flow.clear();
}

} // namespace velmora
