#pragma once

#include "ServerContext.h"

#include "Accounts.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>
#include <utility>

namespace velmora::devserver {

class Auth;
class Database;
struct ServerContext;

// A refusal raised by a handler or by the request checks; the caller answers with an envelope
// of that type ("Error" or "Warnning") and the message.
struct Refusal {
    QString type;
    QString message;
    static Refusal error(QString message);
    static Refusal warning(QString message);
    // "Demasiados intentos fallidos; intenta de nuevo en N segundos".
    static Refusal tooManyAttempts(std::chrono::milliseconds wait);
};

// A file part of a multipart form.
struct UploadedFile {
    QString field;
    QString fileName;
    QString contentType;
    QByteArray content;
};

// A form as it arrived, from either encoding.
struct FormContents {
    QList<std::pair<QString, QString>> fields;
    QList<UploadedFile> files;
};

// One API call as a handler sees it. Field names match without regard to letter case, as the
// client's names vary in case (idUser, UserId, PropertyId...); the first field of a name wins.
class ApiRequest {
public:
    ApiRequest(QString endpoint, FormContents form, QByteArray authorization, Database& db, const Auth& auth,
        const ServerContext& context);

    const QString& endpoint() const { return m_endpoint; }
    const FormContents& form() const { return m_form; }
    // The raw Authorization header. Never log it.
    const QByteArray& authorization() const { return m_authorization; }
    Database& db() const { return m_db; }
    const Auth& auth() const { return m_auth; }
    const ServerContext& context() const { return m_context; }

    // The user whose token the request carried, once the token check has passed.
    const std::optional<Account>& user() const { return m_user; }
    void setUser(Account account);
    // The user the request was about, for the log (the token's, or the one who logged in).
    std::optional<qint64> logUserId;
    // The address the request came from.
    QString remoteAddress;

    // A password check of a kind ("login", "reset") on the account of this e-mail, slowed down
    // by the server's throttle: refuses with an Error while the account or the address must wait,
    // else runs the check and records its outcome. Returns the check's result.
    template <class Check> auto throttled(const QString& kind, const QString& email, Check check) const
    {
        std::chrono::milliseconds wait { 0 };
        auto result = m_context.throttle->checked(kind, email, remoteAddress, std::move(check), wait);
        if (!result)
            throw Refusal::tooManyAttempts(wait);
        return *result;
    }

    std::optional<QString> value(const QString& name) const;
    // A field that must be there (it may be empty); refuses "Falta el campo <name>" otherwise.
    QString text(const QString& name) const;
    // A field that must be there and hold text.
    QString nonEmptyText(const QString& name) const;
    // A field that must hold a whole number (32-bit, as the client's identifiers are).
    qint64 integer(const QString& name) const;
    const UploadedFile* file(const QString& name) const;

private:
    QString m_endpoint;
    FormContents m_form;
    QByteArray m_authorization;
    Database& m_db;
    const Auth& m_auth;
    const ServerContext& m_context;
    std::optional<Account> m_user;
};

// Reads a whole number the way every identifier field is read; nullopt when it is not one.
std::optional<qint64> parseIdentifier(const QString& text);

// application/x-www-form-urlencoded: '&'-separated name=value pairs, '+' for space, %XX escapes.
FormContents parseUrlEncoded(const QByteArray& body);
// A JSON object: texts as they are, any other value as its JSON text. nullopt when not an object.
std::optional<FormContents> parseJsonObject(const QByteArray& body);

} // namespace velmora::devserver
