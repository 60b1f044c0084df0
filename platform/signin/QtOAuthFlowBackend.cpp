/*
 * Builds an authorization-code flow with PKCE whose answer comes back to a small HTTP listener on
 * this machine. MakeFlow wires everything up but sends nothing; Grant starts the flow, which hands
 * the address to open to events.authorize and ends in events.granted or events.failed. The
 * receiver owns the flow and the flow owns the listener, so destroying the receiver ends both.
 */
#include "platform/signin/QtOAuthFlowBackend.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QOAuth2AuthorizationCodeFlow>
#include <QOAuthHttpServerReplyHandler>
#include <QRandomGenerator>

namespace velmora {

namespace {

QByteArray base64Url(const QByteArray& bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// 32 random bytes become 43 characters once the padding is dropped, the shortest verifier PKCE
// allows.
QByteArray codeVerifier()
{
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return base64Url(bytes);
}

// Adds the PKCE proof to the two requests of the flow.
QAbstractOAuth::ModifyParametersFunction withPkce(const QByteArray& verifier)
{
    // The hash is taken over the verifier's encoded text, not over its 32 raw bytes, because that
    // text is what the token request sends.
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

QObject* QtOAuthFlowBackend::MakeFlow(
    const OAuthProvider& provider, QNetworkAccessManager* network, QObject* receiver, Events events)
{
    auto* flow
        = new QOAuth2AuthorizationCodeFlow(provider.clientId, provider.authorize, provider.token, network, receiver);
    flow->setScope(provider.scope);
    // Port 0 lets the system pick a free port, and the loopback address keeps the listener out of
    // reach of other machines.
    auto* listener = new QOAuthHttpServerReplyHandler(QHostAddress(QHostAddress::LocalHost), 0, flow);
    if (!listener->isListening()) {
        // Deleting the flow takes the listener with it. The caller learns of this failure from the
        // null alone; no event is raised.
        delete flow;
        return nullptr;
    }
    listener->setCallbackText(QStringLiteral("Listo. Puedes volver a Velmora."));
    flow->setReplyHandler(listener);
    flow->setModifyParametersFunction(withPkce(codeVerifier()));
    // The flow's end closes the listener: no other answer is taken on its port.
    QObject::connect(flow, &QAbstractOAuth::granted, listener, &QOAuthHttpServerReplyHandler::close);
    QObject::connect(flow, &QAbstractOAuth2::error, listener, &QOAuthHttpServerReplyHandler::close);
    QObject::connect(flow, &QAbstractOAuth::requestFailed, listener, &QOAuthHttpServerReplyHandler::close);
    QObject::connect(flow, &QAbstractOAuth::authorizeWithBrowser, receiver, events.authorize);
    QObject::connect(flow, &QAbstractOAuth::granted, receiver,
        [flow, granted = events.granted] { granted(flow->token(), flow->extraTokens()); });
    QObject::connect(flow, &QAbstractOAuth2::error, receiver,
        [failed = events.failed](const QString& error, const QString& description, const QUrl&) {
            failed(description.isEmpty() ? error : error + QStringLiteral(": ") + description);
        });
    QObject::connect(flow, &QAbstractOAuth::requestFailed, receiver, [failed = events.failed](QAbstractOAuth::Error) {
        failed(QStringLiteral("the provider refused the sign-in"));
    });
    return flow;
}

// An object that is not an authorization-code flow, null included, is ignored.
void QtOAuthFlowBackend::Grant(QObject* flow)
{
    if (auto* codeFlow = qobject_cast<QOAuth2AuthorizationCodeFlow*>(flow))
        codeFlow->grant();
}

} // namespace velmora
