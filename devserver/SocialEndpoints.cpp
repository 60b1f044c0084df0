#include "Accounts.h"
#include "ApiRegistry.h"
#include "Endpoints.h"
#include "Envelope.h"
#include "IdentityProvider.h"
#include "PasswordHash.h"
#include "ServerContext.h"

#include <QDate>
#include <QRandomGenerator>

namespace velmora::devserver {

namespace {

// Who a provider said the person is, as the client forwards it.
struct SocialPerson {
    QString loginType; // "Facebook", "Apple"
    QString id;
    QString email;
    QString name;
    QString lastName;
    QString gender;
    QString birthday; // yyyy-MM-dd or empty
};

QString servicePassword()
{
    QByteArray bytes(18, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding));
}

std::optional<qint64> userOfIdentity(Database::Session& s, const SocialPerson& p)
{
    Statement st = s.prepare("SELECT id FROM users WHERE login_type = ?1 AND reference_login = ?2");
    st.bindAll(p.loginType, p.id);
    if (!st.step())
        return std::nullopt;
    return st.integer(0);
}

qint64 createUser(Database::Session& s, const SocialPerson& p, const QString& passwordHash)
{
    if (Accounts::findByEmail(s, p.email))
        throw Refusal::error(
            QStringLiteral("Ya existe una cuenta con este correo electrónico; inicia sesión con tu contraseña"));
    Statement st = s.prepare("INSERT INTO users (email, password_hash, name, last_name, gender, birthday, login_type,"
                             " reference_login) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    st.bindAll(p.email, passwordHash, p.name, p.lastName, p.gender);
    if (p.birthday.isEmpty())
        st.bindNull(6);
    else
        st.bind(6, p.birthday);
    st.bind(7, p.loginType).bind(8, p.id).run();
    return s.lastInsertId();
}

// The service credentials of the person: their account (created on the first sign-in) with a
// new password, which only this answer carries; the server keeps its slow hash.
ResponseAPI signIn(ApiRequest& req, const SocialPerson& person)
{
    if (person.id.isEmpty() || person.email.isEmpty())
        throw Refusal::error(QStringLiteral("Faltan los datos de la cuenta"));
    const QString password = servicePassword();
    const QString hash = PasswordHash::make(password);
    auto s = req.db().session();
    qint64 userId = 0;
    if (const auto existing = userOfIdentity(s, person)) {
        userId = *existing;
        Accounts::setPasswordHash(s, userId, hash);
    } else {
        userId = createUser(s, person, hash);
    }
    req.logUserId = userId;
    Accounts::recordLogin(s, userId);
    const MediaStore& media = req.context().media;
    const auto account = Accounts::findById(s, userId);
    const auto profile = Accounts::profile(s, userId, media);
    const auto property = Accounts::lastProperty(s, userId, media);
    ResponseAPI reply = Envelope::success(QStringLiteral("Bienvenido"));
    Envelope::addJson(reply, QStringLiteral("Profile"), *profile);
    Envelope::addText(reply, QStringLiteral("User"), account->email);
    Envelope::addText(reply, QStringLiteral("Password"), password);
    if (property)
        Envelope::addJson(reply, QStringLiteral("LastProperty"), *property);
    else
        Envelope::addText(reply, QStringLiteral("LastProperty"), QStringLiteral("none"));
    return reply;
}

// The `id` of the form, once the provider's token in `token` proves it: the token is one the
// provider issued to that person. Without that proof nothing is read or changed.
QString provenId(ApiRequest& req, const std::optional<DemoPerson>& tokenHolder, const QString& refusal)
{
    const QString id = req.text(QStringLiteral("id"));
    if (!tokenHolder || id.isEmpty() || tokenHolder->id != id)
        throw Refusal::error(refusal);
    return id;
}

// Facebook's birthday is MM/dd/yyyy.
QString facebookBirthday(const QString& text)
{
    const QDate date = QDate::fromString(text, QStringLiteral("MM/dd/yyyy"));
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

} // namespace

void addSocialEndpoints(ApiRegistry& api)
{
    // name, email, birthday, gender, lastname, id, token -> "Profile", "User", "Password",
    // "LastProperty". `token` is the access token the demo provider issued to `id` (a real
    // service would ask Facebook whose token it is).
    api.add(QStringLiteral("LoginUserFacebook"), Access::Public, [](ApiRequest& req) {
        const QString id = provenId(req,
            IdentityProvider::personOfAccessToken(QStringLiteral("facebook"), req.text(QStringLiteral("token"))),
            QStringLiteral("No se pudo verificar la sesión de Facebook"));
        const QString fullName = req.text(QStringLiteral("name"));
        const QString lastName = req.text(QStringLiteral("lastname"));
        QString name = fullName;
        if (!lastName.isEmpty() && name.endsWith(lastName))
            name = name.chopped(lastName.size()).trimmed();
        return signIn(req,
            { QStringLiteral("Facebook"), id, req.text(QStringLiteral("email")).trimmed(), name, lastName,
                req.text(QStringLiteral("gender")), facebookBirthday(req.text(QStringLiteral("birthday"))) });
    });

    // name, email, token, id -> the same entries. `token` is the identity token the demo
    // provider issued to `id`; an access token is no identity token.
    api.add(QStringLiteral("LoginUserApple"), Access::Public, [](ApiRequest& req) {
        const QString id = provenId(req,
            IdentityProvider::personOfIdentityToken(QStringLiteral("apple"), req.text(QStringLiteral("token"))),
            QStringLiteral("No se pudo verificar la sesión de Apple"));
        return signIn(req,
            { QStringLiteral("Apple"), id, req.text(QStringLiteral("email")).trimmed(),
                req.text(QStringLiteral("name")), {}, {}, {} });
    });
}

} // namespace velmora::devserver
