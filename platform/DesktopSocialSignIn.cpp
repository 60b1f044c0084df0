/*
 * Signs a person in through a browser session and turns the provider's HTTP answers into the
 * signals of the two service interfaces. For Facebook the grant itself ends the login, and the
 * profile and picture are separate queries made later. For Apple the grant only starts the profile
 * request, and success is reported once that answer is read.
 */
#include "platform/DesktopSocialSignIn.h"

#include <QJsonDocument>
#include <QNetworkReply>

namespace velmora {

namespace {

// Runs `done` with the reply's body, or `failure` with its error, once it ends.
template <class Done, class Failure> void onReply(QNetworkReply* reply, QObject* context, Done done, Failure failure)
{
    // The context object ties the callbacks to the service: they capture it, and do not run once
    // it is destroyed. The reply is still emitting here, hence deleteLater.
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, done, failure] {
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError)
            failure(reply->errorString());
        else
            done(reply->readAll());
    });
}

std::optional<QJsonObject> jsonObject(const QByteArray& body)
{
    // Malformed text gives a null document, so it is refused like valid JSON of another kind, such
    // as an array.
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

} // namespace

DesktopFacebookSignIn::DesktopFacebookSignIn(const OAuthProvider& provider, QString graphAddress,
    QNetworkAccessManager* network, OAuthBrowserSignIn::Browser browser, QObject* parent)
    : FacebookSignIn(parent)
    , m_provider(provider)
    , m_graph(std::move(graphAddress))
    , m_session(provider, network, std::move(browser))
{
    connect(&m_session, &OAuthBrowserSignIn::granted, this, &FacebookSignIn::loginFinished);
    connect(&m_session, &OAuthBrowserSignIn::failed, this, &FacebookSignIn::loginFailed);
}

void DesktopFacebookSignIn::LogIn(const QStringList&)
{
    // The permissions are the provider's scope, fixed when the service was built.
    m_session.Start();
}

QNetworkReply* DesktopFacebookSignIn::Query(const QString& graphPath)
{
    // The graph path brings its own leading slash: a base ending in "v1/" with "/me" gives
    // "v1/me", not "v1//me".
    QString base = m_graph;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return m_session.Get(QUrl(base + graphPath));
}

void DesktopFacebookSignIn::QueryProfile(const QString& graphPath)
{
    onReply(
        Query(graphPath), this,
        [this](const QByteArray& body) {
            if (const auto profile = jsonObject(body))
                emit profileAnswered(*profile);
            else
                emit profileFailed(QStringLiteral("the profile answer is not a JSON object"));
        },
        [this](const QString& error) { emit profileFailed(error); });
}

void DesktopFacebookSignIn::QueryPicture(const QString& graphPath)
{
    // A failed request and bytes that are no image end alike, with a null picture, so the caller
    // waits for one signal only.
    onReply(
        Query(graphPath), this, [this](const QByteArray& body) { emit pictureAnswered(QImage::fromData(body)); },
        [this](const QString&) { emit pictureAnswered(QImage()); });
}

DesktopAppleSignIn::DesktopAppleSignIn(const OAuthProvider& provider, QUrl profileAddress,
    QNetworkAccessManager* network, OAuthBrowserSignIn::Browser browser, QObject* parent)
    : AppleSignIn(parent)
    , m_profile(std::move(profileAddress))
    , m_session(provider, network, std::move(browser))
{
    connect(&m_session, &OAuthBrowserSignIn::granted, this, &DesktopAppleSignIn::ReadProfile);
    connect(&m_session, &OAuthBrowserSignIn::failed, this, &AppleSignIn::failed);
}

void DesktopAppleSignIn::ReadProfile()
{
    onReply(
        m_session.Get(m_profile), this,
        [this](const QByteArray& body) {
            // Fields missing from the object become empty strings; only an answer that is no
            // object counts as a failure.
            const auto profile = jsonObject(body);
            if (!profile) {
                emit failed(QStringLiteral("the profile answer is not a JSON object"));
                return;
            }
            emit signedIn({ profile->value(QStringLiteral("name")).toString(),
                m_session.ExtraToken(QStringLiteral("id_token")), profile->value(QStringLiteral("email")).toString(),
                profile->value(QStringLiteral("sub")).toString() });
            // Comes last because the identity token above is read from the session; the credential
            // already holds all that is needed.
            m_session.Forget();
        },
        [this](const QString& error) { emit failed(error); });
}

} // namespace velmora
