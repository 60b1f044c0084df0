#include "platform/OAuthBrowserSignIn.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QOAuth2AuthorizationCodeFlow>
#include <QOAuthHttpServerReplyHandler>
#include <QRandomGenerator>

namespace velmora {

namespace {

QByteArray base64Url(const QByteArray& bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray codeVerifier()
{
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return base64Url(bytes);
}

// Adds the PKCE proof to the two requests of the flow.
QAbstractOAuth::ModifyParametersFunction withPkce(const QByteArray& verifier)
{
    const QByteArray challenge = base64Url(QCryptographicHash::hash(verifier, QCryptographicHash::Sha256));
    return [verifier, challenge](QAbstractOAuth::Stage stage, QMultiMap<QString, QVariant>* parameters) {
        if (stage == QAbstractOAuth::Stage::RequestingAuthorization) {
            parameters->insert(QStringLiteral("code_challenge"), QString::fromLatin1(challenge));
            parameters->insert(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
        } else if (stage == QAbstractOAuth::Stage::RequestingAccessToken) {
            parameters->insert(QStringLiteral("code_verifier"), QString::fromLatin1(verifier));
        }
    };
}

} // namespace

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
    m_flow = new QOAuth2AuthorizationCodeFlow(m_provider.clientId, m_provider.authorize, m_provider.token, m_network, this);
    m_flow->setScope(m_provider.scope);
    auto* listener = new QOAuthHttpServerReplyHandler(QHostAddress(QHostAddress::LocalHost), 0, m_flow);
    if (!listener->isListening()) {
        Finish();
        emit failed(QStringLiteral("no loopback port for the sign-in answer"));
        return;
    }
    listener->setCallbackText(QStringLiteral("Listo. Puedes volver a Velmora."));
    m_flow->setReplyHandler(listener);
    m_flow->setModifyParametersFunction(withPkce(codeVerifier()));
    QOAuth2AuthorizationCodeFlow* flow = m_flow;
    connect(flow, &QAbstractOAuth::authorizeWithBrowser, this, [this](const QUrl& address) {
        if (!m_browser(address)) {
            Finish();
            emit failed(QStringLiteral("the browser could not be opened"));
        }
    });
    connect(flow, &QAbstractOAuth::granted, this, [this, flow] {
        m_accessToken = flow->token();
        m_extraTokens = flow->extraTokens();
        Finish();
        emit granted();
    });
    connect(flow, &QAbstractOAuth2::error, this, [this](const QString& error, const QString& description, const QUrl&) {
        Finish();
        emit failed(description.isEmpty() ? error : error + QStringLiteral(": ") + description);
    });
    connect(flow, &QAbstractOAuth::requestFailed, this, [this](QAbstractOAuth::Error) {
        Finish();
        emit failed(QStringLiteral("the provider refused the sign-in"));
    });
    flow->grant();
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
    m_flow->disconnect(this);
    m_flow->deleteLater();
    m_flow = nullptr;
}

} // namespace velmora
