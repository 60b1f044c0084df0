#include "IdentityProvider.h"

#include "IdentityGrants.h"

#include "DemoPictures.h"
#include "Log.h"
#include "PasswordHash.h"
#include "SeedData.h"
#include "ServerTime.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <httplib.h>

namespace velmora::devserver::IdentityProvider {

namespace {

// A code has to be exchanged within two minutes of the consent.
constexpr qint64 kCodeSeconds = 120;
// Also sent to the client as expires_in, so the announced lifetime and the enforced one stay
// equal.
constexpr qint64 kTokenSeconds = 3600;

IdentityGrants& grants()
{
    static IdentityGrants g;
    return g;
}

qint64 now()
{
    return ServerTime::secsSinceEpoch();
}

// 32 bytes from the system's generator, written as 64 hex digits. Hex needs no escaping in a URL,
// a form or a header.
QString randomText()
{
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(bytes.toHex());
}

// The PKCE S256 transform. A SHA-256 digest is 32 bytes, which is 43 characters in base64url
// without padding; that is where the minimum in validAuthorizeRequest comes from.
QString s256(const QString& verifier)
{
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Reads query parameters and url-encoded form fields alike, so the GET and POST handlers share it.
// A missing parameter comes back as an empty string.
QString param(const httplib::Request& req, const char* name)
{
    return QString::fromStdString(req.get_param_value(name));
}

// A redirect address the provider accepts: plain http on this machine (the client's
// loopback listener), never anywhere else.
bool isLoopbackRedirect(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString host = url.host();
    return url.isValid() && url.scheme() == QLatin1String("http") && url.port() > 0 && url.userInfo().isEmpty()
        && (host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") || host == QLatin1String("::1"));
}

// Searches only the given provider's persons, so an id of the other provider, or an empty one,
// finds nobody.
std::optional<DemoPerson> findPerson(const QString& provider, const QString& id)
{
    for (const DemoPerson& p : persons(provider)) {
        if (p.id == id)
            return p;
    }
    return std::nullopt;
}

void sendPage(httplib::Response& res, int status, const QString& html)
{
    res.status = status;
    res.set_content(html.toStdString(), "text/html; charset=utf-8");
}

void sendJson(httplib::Response& res, int status, const QJsonObject& body)
{
    res.status = status;
    res.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), "application/json");
}

void sendOAuthError(httplib::Response& res, int status, const char* error)
{
    sendJson(res, status, QJsonObject { { QStringLiteral("error"), QString::fromLatin1(error) } });
}

// Only the value is escaped, quotes included, so it cannot end the attribute early. The name goes
// in as it is and has to be a plain literal.
QString hidden(const char* name, const QString& value)
{
    return QStringLiteral("<input type=\"hidden\" name=\"%1\" value=\"%2\">")
        .arg(QString::fromLatin1(name), value.toHtmlEscaped());
}

QString providerTitle(const QString& provider)
{
    return provider == QLatin1String("apple") ? QStringLiteral("Apple (demostración)")
                                              : QStringLiteral("Facebook (demostración)");
}

// The consent page: one button per demo person, and one to refuse. Every value is escaped.
QString consentPage(const QString& provider, const httplib::Request& req)
{
    QString fields = hidden("client_id", param(req, "client_id")) + hidden("redirect_uri", param(req, "redirect_uri"))
        + hidden("state", param(req, "state")) + hidden("code_challenge", param(req, "code_challenge"));
    QString people;
    for (const DemoPerson& p : persons(provider)) {
        const QString email = p.email.isEmpty() ? QStringLiteral("sin correo electrónico") : p.email;
        people
            += QStringLiteral("<form method=\"post\" action=\"consent\">%1%2<button type=\"submit\" name=\"decision\""
                              " value=\"allow\">Continuar como %3</button><p>%4</p></form>")
                   .arg(fields, hidden("person", p.id), p.name().toHtmlEscaped(), email.toHtmlEscaped());
    }
    const QString client = param(req, "client_id").toHtmlEscaped();
    return QStringLiteral("<!DOCTYPE html><html lang=\"es\"><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width\"><title>%1</title>"
                          "<style>body{font-family:sans-serif;margin:24px;max-width:360px}button{width:100%;"
                          "padding:12px;margin-top:12px;font-size:16px}p{color:#666;margin:4px 0 0}</style></head>"
                          "<body><h1>%1</h1><p>La aplicación <b>%2</b> quiere tu nombre, correo electrónico y fecha"
                          " de nacimiento.</p>%3<form method=\"post\" action=\"consent\">%4<button type=\"submit\""
                          " name=\"decision\" value=\"deny\">Cancelar</button></form></body></html>")
        .arg(providerTitle(provider).toHtmlEscaped(), client, people, fields);
}

// Shared by authorize and consent, so both steps hold the request to the same conditions.
bool validAuthorizeRequest(const httplib::Request& req)
{
    return isLoopbackRedirect(param(req, "redirect_uri")) && !param(req, "client_id").isEmpty()
        && !param(req, "state").isEmpty() && param(req, "code_challenge").size() >= 43;
}

// The client's address with the answer in its query, every value percent-encoded.
std::string redirectWith(const QString& redirectUri, const QList<std::pair<QString, QString>>& items)
{
    // A query already in the address is kept: /cb?x=1 becomes /cb?x=1&code=...&state=...
    QUrl url(redirectUri);
    QUrlQuery query(url);
    // Encoding the value first protects characters with a meaning in a query. A state of "a+b"
    // travels as "a%2Bb"; a bare plus could be read back as a space.
    for (const auto& [key, value] : items)
        query.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url.toString(QUrl::FullyEncoded).toStdString();
}

void authorize(const QString& provider, const httplib::Request& req, httplib::Response& res)
{
    if (param(req, "response_type") != QLatin1String("code")
        || param(req, "code_challenge_method") != QLatin1String("S256") || !validAuthorizeRequest(req)) {
        sendPage(res, 400, QStringLiteral("<!DOCTYPE html><p>Solicitud de autorización no válida</p>"));
        return;
    }
    sendPage(res, 200, consentPage(provider, req));
}

void consent(const QString& provider, const httplib::Request& req, httplib::Response& res)
{
    if (!validAuthorizeRequest(req)) {
        sendPage(res, 400, QStringLiteral("<!DOCTYPE html><p>Solicitud de autorización no válida</p>"));
        return;
    }
    const QString redirectUri = param(req, "redirect_uri");
    const QString state = param(req, "state");
    const auto person = findPerson(provider, param(req, "person"));
    if (param(req, "decision") != QLatin1String("allow") || !person) {
        res.set_redirect(redirectWith(redirectUri,
            { { QStringLiteral("error"), QStringLiteral("access_denied") }, { QStringLiteral("state"), state } }));
        return;
    }
    const QString code = randomText();
    grants().addCode(code,
        { provider, person->id, param(req, "client_id"), redirectUri, param(req, "code_challenge"),
            now() + kCodeSeconds },
        now());
    Log::request(QStringLiteral("identity %1: consent of %2").arg(provider, person->id));
    res.set_redirect(
        redirectWith(redirectUri, { { QStringLiteral("code"), code }, { QStringLiteral("state"), state } }));
}

// Some clients encode the redirect address once more in the token request.
QString decodedAddress(QString text)
{
    for (int i = 0; i < 2 && text.contains(QLatin1Char('%')); ++i)
        text = QUrl::fromPercentEncoding(text.toLatin1());
    return text;
}

void token(const QString& provider, const httplib::Request& req, httplib::Response& res)
{
    if (param(req, "grant_type") != QLatin1String("authorization_code")) {
        sendOAuthError(res, 400, "unsupported_grant_type");
        return;
    }
    const auto pending = grants().redeem(param(req, "code"), now());
    const bool matches = pending && !pending->personId.isEmpty() && pending->provider == provider
        && pending->clientId == param(req, "client_id")
        && pending->redirectUri == decodedAddress(param(req, "redirect_uri"))
        && pending->challenge == s256(param(req, "code_verifier"));
    if (!matches) {
        sendOAuthError(res, 400, "invalid_grant");
        return;
    }
    const QString access = randomText();
    const IssuedToken issued { provider, pending->personId, now() + kTokenSeconds };
    grants().addToken(IdentityGrants::TokenKind::Access, access, issued, now());
    QJsonObject body { { QStringLiteral("access_token"), access },
        { QStringLiteral("token_type"), QStringLiteral("bearer") },
        { QStringLiteral("expires_in"), int(kTokenSeconds) } };
    if (provider == QLatin1String("apple")) {
        const QString identity = randomText();
        grants().addToken(IdentityGrants::TokenKind::Identity, identity, issued, now());
        body.insert(QStringLiteral("id_token"), identity);
    }
    sendJson(res, 200, body);
}

std::optional<DemoPerson> bearer(const QString& provider, const httplib::Request& req)
{
    const QString header = QString::fromStdString(req.get_header_value("Authorization"));
    const QString prefix = QStringLiteral("Bearer ");
    if (!header.startsWith(prefix, Qt::CaseInsensitive))
        return std::nullopt;
    return personOfAccessToken(provider, header.mid(prefix.size()));
}

QJsonObject facebookProfile(const DemoPerson& p, const QStringList& fields)
{
    const QHash<QString, QString> all { { QStringLiteral("id"), p.id }, { QStringLiteral("first_name"), p.firstName },
        { QStringLiteral("last_name"), p.lastName }, { QStringLiteral("name"), p.name() },
        { QStringLiteral("email"), p.email }, { QStringLiteral("gender"), p.gender },
        { QStringLiteral("birthday"), p.birthday } };
    QJsonObject body { { QStringLiteral("id"), p.id } };
    for (const QString& field : fields) {
        const QString value = all.value(field);
        if (!value.isEmpty())
            body.insert(field, value);
    }
    return body;
}

void profile(const QString& provider, const httplib::Request& req, httplib::Response& res)
{
    const auto person = bearer(provider, req);
    if (!person) {
        sendOAuthError(res, 401, "invalid_token");
        return;
    }
    if (provider == QLatin1String("apple")) {
        QJsonObject body { { QStringLiteral("sub"), person->id }, { QStringLiteral("name"), person->name() } };
        if (!person->email.isEmpty())
            body.insert(QStringLiteral("email"), person->email);
        sendJson(res, 200, body);
        return;
    }
    sendJson(res, 200, facebookProfile(*person, param(req, "fields").split(QLatin1Char(','), Qt::SkipEmptyParts)));
}

void picture(const httplib::Request& req, httplib::Response& res)
{
    // Any live Facebook token will do: the person only decides access, and the same picture is
    // drawn for everyone.
    if (!bearer(QStringLiteral("facebook"), req)) {
        sendOAuthError(res, 401, "invalid_token");
        return;
    }
    const QByteArray png = DemoPictures::render(DemoPictures::kLucia);
    res.set_content(png.toStdString(), "image/png");
}

void routesOf(httplib::Server& server, const QString& provider)
{
    const std::string base = "/identity/" + provider.toStdString() + "/";
    server.Get(
        base + "authorize", [provider](const httplib::Request& q, httplib::Response& r) { authorize(provider, q, r); });
    server.Post(
        base + "consent", [provider](const httplib::Request& q, httplib::Response& r) { consent(provider, q, r); });
    server.Post(base + "token", [provider](const httplib::Request& q, httplib::Response& r) { token(provider, q, r); });
    server.Get(base + "me", [provider](const httplib::Request& q, httplib::Response& r) { profile(provider, q, r); });
}

std::optional<DemoPerson> liveIn(IdentityGrants::TokenKind kind, const QString& provider, const QString& token)
{
    const auto issued = grants().liveToken(kind, provider, token, now());
    return issued ? findPerson(provider, issued->personId) : std::nullopt;
}

} // namespace

QList<DemoPerson> persons(const QString& provider)
{
    if (provider == QLatin1String("apple")) {
        return {
            { QStringLiteral("apple"), QStringLiteral("001234.5f0e6a1b.apple.0001"), QStringLiteral("Sofía"),
                QStringLiteral("Herrera"), QStringLiteral("sofia.herrera@privaterelay.example.com"), {}, {} },
            { QStringLiteral("apple"), QStringLiteral("001234.5f0e6a1b.apple.0002"), QStringLiteral("Tomás"),
                QStringLiteral("Vega"), {}, {}, {} },
        };
    }
    return {
        { QStringLiteral("facebook"), QStringLiteral("10150000000000001"), QStringLiteral("Mariana"),
            QStringLiteral("Fuentes"), QStringLiteral("mariana.fuentes@example.com"), QStringLiteral("female"),
            QStringLiteral("03/14/1990") },
        { QStringLiteral("facebook"), QStringLiteral("10150000000000002"), QStringLiteral("Diego"),
            QStringLiteral("Ramos"), {}, QStringLiteral("male"), QStringLiteral("07/02/1985") },
    };
}

void registerRoutes(httplib::Server& server)
{
    routesOf(server, QStringLiteral("facebook"));
    routesOf(server, QStringLiteral("apple"));
    server.Get("/identity/facebook/me/picture", picture);
}

std::optional<DemoPerson> personOfAccessToken(const QString& provider, const QString& token)
{
    return liveIn(IdentityGrants::TokenKind::Access, provider, token);
}

std::optional<DemoPerson> personOfIdentityToken(const QString& provider, const QString& token)
{
    return liveIn(IdentityGrants::TokenKind::Identity, provider, token);
}

void seedSocialDemoData(Database::Session& s, const SeedOptions&)
{
    const DemoPerson mariana = persons(QStringLiteral("facebook")).first();
    // Her service password is new at every sign-in; until the first one, none works. A
    // database that has her already (seeded by an earlier run of this step) keeps her.
    s.prepare("INSERT OR IGNORE INTO users (email, password_hash, name, last_name, gender, login_type, reference_login)"
              " VALUES (?1, ?2, ?3, ?4, ?5, 'Facebook', ?6)")
        .bindAll(mariana.email, PasswordHash::make(randomText()), mariana.firstName, mariana.lastName, mariana.gender,
            mariana.id)
        .run();
    if (s.changes() == 0)
        return;
    const qint64 userId = s.lastInsertId();
    s.prepare("INSERT INTO user_properties (user_id, property_id, is_owner, roles, areas)"
              " SELECT ?1, id, 0, '[]', '[\"Payments\"]' FROM properties WHERE name = 'Casa Olivo'")
        .bindAll(userId)
        .run();
}

} // namespace velmora::devserver::IdentityProvider
