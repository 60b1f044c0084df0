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

OAuthBrowserSignIn::OAuthBrowserSignIn(
    OAuthProvider provider, QNetworkAccessManager* network, Browser browser, QObject* parent)
    : QObject(parent)
    , m_provider(std::move(provider))
    , m_network(network)
    , m_browser(std::move(browser))
{
}

OAuthBrowserSignIn::~OAuthBrowserSignIn() = default;

void OAuthBrowserSignIn::Start()
{
    Drop();
    m_accessToken.clear();
    m_extraTokens.clear();
    OAuthFlowBackend* flows = OAuthFlows();
    if (!flows) {
        emit failed(QStringLiteral("no browser sign-in in this run"));
        return;
    }
    m_flow = flows->MakeFlow(m_provider, network(), this,
        { [this](const QUrl& address) {
             if (!m_browser(address)) {
                 Drop();
                 emit failed(QStringLiteral("the browser could not be opened"));
             }
         },
            [this](const QString& accessToken, const QVariantMap& extraTokens) {
                m_accessToken = accessToken;
                m_extraTokens = extraTokens;
                Finish();
                emit granted();
            },
            [this](const QString& error) {
                Finish();
                emit failed(error);
            } });
    if (!m_flow) {
        emit failed(QStringLiteral("no loopback port for the sign-in answer"));
        return;
    }
    flows->Grant(m_flow);
}

QNetworkAccessManager* OAuthBrowserSignIn::network() const
{
    if (!m_network)
        m_network = new QNetworkAccessManager(const_cast<OAuthBrowserSignIn*>(this));
    return m_network;
}

QNetworkReply* OAuthBrowserSignIn::Get(const QUrl& address) const
{
    QNetworkRequest request(address);
    request.setRawHeader("Authorization", "Bearer " + m_accessToken.toUtf8());
    return network()->get(request);
}

void OAuthBrowserSignIn::Forget()
{
    Drop();
    m_accessToken.clear();
    m_extraTokens.clear();
}

// Ends every flow at once, the one under way included, and closes their listeners.
void OAuthBrowserSignIn::Drop()
{
    for (QPointer<QObject>* flow : { &m_flow, &m_ended }) {
        if (*flow) {
            (*flow)->disconnect(this);
            (*flow)->deleteLater();
        }
        flow->clear();
    }
}

// Ends the flow; its listener no longer takes connections. A refusal is reported while the
// listener is still answering the browser, and deleting the flow would drop that answer (the
// person would see a broken page), so the ended flow is kept, silent, until the next sign-in,
// the session is forgotten or this object goes.
void OAuthBrowserSignIn::Finish()
{
    if (!m_flow)
        return;
    m_flow->disconnect(this);
    if (m_ended)
        m_ended->deleteLater();
    m_ended = m_flow;
    m_flow.clear();
}

} // namespace velmora
