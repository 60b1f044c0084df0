#include "Accounts.h"
#include "ApiRegistry.h"
#include "Endpoints.h"
#include "Envelope.h"
#include "Limits.h"
#include "PasswordHash.h"
#include "PasswordResets.h"
#include "ServerContext.h"

#include "text/EmailAddress.h"

#include <QDate>
#include <QRandomGenerator>

#include <cstdio>

namespace velmora::devserver {

namespace {

constexpr int kMinimumPasswordLength = 6;

// "dd/MM/yyyy" as the client writes a birthday, stored as "yyyy-MM-dd".
QString storedBirthday(const QString& text)
{
    const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid())
        throw Refusal::warning(QStringLiteral("La fecha de nacimiento no es válida"));
    return date.toString(Qt::ISODate);
}

void requirePasswordLength(const QString& password)
{
    if (password.size() < kMinimumPasswordLength)
        throw Refusal::warning(QStringLiteral("La contraseña debe tener al menos 6 caracteres"));
}

// The app's own e-mail rule, and a length an address can have.
void requireEmailAddress(const QString& email)
{
    if (email.size() > kMaxEmailLength)
        throw Refusal::warning(QStringLiteral("El correo no puede pasar de %1 caracteres").arg(kMaxEmailLength));
    if (!IsEmailAddress(email))
        throw Refusal::warning(QStringLiteral("El correo no tiene el formato correcto"));
}

bool emailInUse(Database::Session& s, const QString& email, qint64 exceptUserId = 0)
{
    Statement st = s.prepare("SELECT 1 FROM users WHERE email = ?1 AND id <> ?2");
    st.bindAll(email, exceptUserId);
    return st.step();
}

// Letters and digits that cannot be mistaken for one another when read off a screen.
QString temporaryPassword()
{
    static const QString alphabet = QStringLiteral("abcdefghjkmnpqrstuvwxyz23456789");
    QString password;
    for (int i = 0; i < 10; ++i)
        password += alphabet.at(int(QRandomGenerator::system()->bounded(alphabet.size())));
    return password;
}

// The demo server has no mail: the temporary password goes once to its own console (standard
// output), never to the request log.
void announceTemporaryPassword(const QString& email, const QString& password)
{
    std::printf("velmora-devserver: temporary password for %s: %s\n", email.toUtf8().constData(),
        password.toUtf8().constData());
    std::fflush(stdout);
}

ResponseAPI profileAnswer(ApiRequest& req, Database::Session& s, qint64 userId, const QString& message)
{
    const auto profile = Accounts::profile(s, userId, req.context().media);
    if (!profile)
        throw Refusal::error(QStringLiteral("El usuario no existe"));
    ResponseAPI reply = Envelope::success(message);
    Envelope::addJson(reply, QStringLiteral("Profile"), *profile);
    return reply;
}

// A person's names and phone go to every list that shows the person: bounded like any short text.
void requirePersonLengths(const QString& name, const QString& lastName, const QString& phone = {})
{
    Limits::requireLength(name, Limits::kShortText, QStringLiteral("nombre"));
    Limits::requireLength(lastName, Limits::kShortText, QStringLiteral("apellidos"));
    Limits::requireLength(phone, Limits::kShortText, QStringLiteral("teléfono"));
}
} // namespace

void addRegistrationEndpoints(ApiRegistry& api)
{
    // name, lastname, birthday ("dd/MM/yyyy"), email, password: a new account, not logged in.
    api.add(QStringLiteral("RegisterUser"), Access::Public, [](ApiRequest& req) {
        const QString name = req.nonEmptyText(QStringLiteral("name")).trimmed();
        const QString lastName = req.nonEmptyText(QStringLiteral("lastname")).trimmed();
        const QString email = req.nonEmptyText(QStringLiteral("email")).trimmed();
        const QString password = req.text(QStringLiteral("password"));
        const QString birthday = storedBirthday(req.text(QStringLiteral("birthday")));
        requireEmailAddress(email);
        requirePersonLengths(name, lastName);
        requirePasswordLength(password);
        const QString hash = PasswordHash::make(password);
        auto s = req.db().session();
        if (emailInUse(s, email))
            throw Refusal::warning(QStringLiteral("El correo %1 ya está registrado").arg(email));
        s.prepare("INSERT INTO users (email, password_hash, name, last_name, birthday) VALUES (?1, ?2, ?3, ?4, ?5)")
            .bindAll(email, hash, name, lastName, birthday)
            .run();
        req.logUserId = s.lastInsertId();
        return Envelope::success(QStringLiteral("Usuario creado"));
    });

    // email: the account gets a temporary password beside its own; whoever logs in with the
    // temporary one must choose a new password, and the owner's own keeps working until then.
    // The answer is the same whether or not the e-mail has an account, so that it tells nobody
    // which addresses are registered.
    api.add(QStringLiteral("ForgotPassword"), Access::Public, [](ApiRequest& req) {
        const QString email = req.nonEmptyText(QStringLiteral("email")).trimmed();
        auto s = req.db().session();
        if (const auto account = Accounts::findByEmail(s, email)) {
            const QString password = temporaryPassword();
            Transaction tx(s);
            PasswordResets::issue(s, account->id, PasswordHash::make(password));
            tx.commit();
            req.logUserId = account->id;
            announceTemporaryPassword(account->email, password);
        } else {
            PasswordHash::spendVerifyTime(email);
        }
        return Envelope::success(QStringLiteral("Si el correo está registrado, recibirás una contraseña temporal"));
    });

    // password, idUser, with the token of the current (temporary) password: the new password.
    api.add(QStringLiteral("ChangePassword"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const QString password = req.text(QStringLiteral("password"));
        requirePasswordLength(password);
        const QString hash = PasswordHash::make(password);
        auto s = req.db().session();
        Transaction tx(s);
        Accounts::setPasswordHash(s, userId, hash);
        s.prepare("UPDATE users SET status = 'Active' WHERE id = ?1").bind(1, userId).run();
        PasswordResets::clear(s, userId);
        tx.commit();
        return Envelope::success(QStringLiteral("Contraseña actualizada"));
    });

    // userId, name, lastname, birthday, email, phone -> "Profile". A new e-mail waits for its
    // confirmation (the account keeps logging in with the old one) and the message says so:
    // "Updated-Email".
    api.add(QStringLiteral("UpdateProfileUser"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("userId"));
        const QString name = req.nonEmptyText(QStringLiteral("name")).trimmed();
        const QString lastName = req.nonEmptyText(QStringLiteral("lastname")).trimmed();
        const QString email = req.nonEmptyText(QStringLiteral("email")).trimmed();
        const QString phone = req.text(QStringLiteral("phone")).trimmed();
        const QString birthday = storedBirthday(req.text(QStringLiteral("birthday")));
        requirePersonLengths(name, lastName, phone);
        auto s = req.db().session();
        Transaction tx(s);
        s.prepare("UPDATE users SET name = ?1, last_name = ?2, phone = ?3, birthday = ?4 WHERE id = ?5")
            .bindAll(name, lastName, phone, birthday, userId)
            .run();
        const bool newEmail = req.user() && email.compare(req.user()->email, Qt::CaseInsensitive) != 0;
        if (newEmail) {
            requireEmailAddress(email);
            if (emailInUse(s, email, userId))
                throw Refusal::warning(QStringLiteral("El correo %1 ya está registrado").arg(email));
            s.prepare("INSERT INTO email_changes (user_id, email) VALUES (?1, ?2)"
                      " ON CONFLICT (user_id) DO UPDATE SET email = excluded.email,"
                      " requested_at = strftime('%Y-%m-%dT%H:%M:%SZ', 'now')")
                .bindAll(userId, email)
                .run();
        }
        ResponseAPI reply = profileAnswer(
            req, s, userId, newEmail ? QStringLiteral("Updated-Email") : QStringLiteral("Perfil actualizado"));
        tx.commit();
        return reply;
    });
}

} // namespace velmora::devserver
