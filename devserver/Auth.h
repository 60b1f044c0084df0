#pragma once

#include "Accounts.h"
#include "Database.h"
#include "LoginThrottle.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace velmora::devserver {

// Who a request comes from. The client's token is Encrypt(Base64("email:password")) under the
// preferences key; the server decrypts it with the same key and checks the credentials against
// the stored password hash, exactly as a login does.
class Auth {
public:
    // With a throttle, every token that carries a wrong password counts as a failed login of its
    // account and its address, and is held as one.
    explicit Auth(QString prefsKey, std::shared_ptr<LoginThrottle> throttle = nullptr);

    // The account of these credentials when the password is right.
    std::optional<Account> login(Database& db, const QString& email, const QString& password) const;

    struct TokenCheck {
        std::optional<Account> user;
        // Set when the throttle held the attempt: nothing was checked.
        std::optional<std::chrono::milliseconds> wait;
    };
    // The account whose credentials the "Authorization: Basic <token>" header carries, when the
    // token decrypts with our key and the credentials are right. A token that decrypts is a
    // password attempt like a login: the throttle decides whether it is checked or refused
    // unchecked, and its outcome is recorded.
    TokenCheck tokenUser(Database& db, const QByteArray& authorizationHeader, const QString& address) const;

private:
    std::optional<Account> check(Database& db, const QString& email, const QString& password, bool remember) const;

    QString m_prefsKey;
    std::shared_ptr<LoginThrottle> m_throttle;
    // The slow hash runs once per distinct token: verified credentials are remembered under a
    // keyed digest of (e-mail, password, stored hash), so that a changed password no longer matches.
    QByteArray m_cacheKey;
    mutable std::mutex m_lock;
    mutable std::unordered_map<std::string, qint64> m_verified;
};

} // namespace velmora::devserver
