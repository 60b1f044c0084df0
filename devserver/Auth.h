#pragma once

#include "Accounts.h"
#include "Database.h"

#include <QByteArray>
#include <QString>

#include <mutex>
#include <optional>
#include <unordered_map>

namespace velmora::devserver {

// Who a request comes from. The client's token is Encrypt(Base64("email:password")) under the
// preferences key; the server decrypts it with the same key and checks the credentials against
// the stored password hash, exactly as a login does.
class Auth {
public:
    explicit Auth(QString prefsKey);

    // The account of these credentials when the password is right.
    std::optional<Account> login(Database& db, const QString& email, const QString& password) const;

    // The account whose credentials the "Authorization: Basic <token>" header carries, when the
    // token decrypts with our key and the credentials are right.
    std::optional<Account> tokenUser(Database& db, const QByteArray& authorizationHeader) const;

private:
    std::optional<Account> check(Database& db, const QString& email, const QString& password, bool remember) const;

    QString m_prefsKey;
    // The slow hash runs once per distinct token: verified credentials are remembered under a
    // keyed digest of (e-mail, password, stored hash), so that a changed password no longer matches.
    QByteArray m_cacheKey;
    mutable std::mutex m_lock;
    mutable std::unordered_map<std::string, qint64> m_verified;
};

} // namespace velmora::devserver
