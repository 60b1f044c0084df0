/*
 * Turns an e-mail and password, or a Basic header that carries them encrypted, into an Account.
 * login() and tokenUser() both end in check(), which looks the account up, verifies the password
 * against the stored hash and then tries a pending temporary password. Only the token path goes
 * through the throttle here and uses the memory of verified credentials. That memory is shared by
 * concurrent calls, so m_lock guards each access to it.
 */
#include "Auth.h"

#include "PasswordHash.h"
#include "PasswordResets.h"

#include "crypto/PreferenceCipher.h"

#include <QMessageAuthenticationCode>

#include <openssl/rand.h>

#include <stdexcept>

namespace velmora::devserver {

namespace {
constexpr size_t kMaxRemembered = 4096;

// "email:password" from the token text; nullopt when it is not one of ours.
std::optional<std::pair<QString, QString>> credentialsOf(const QByteArray& header, const QString& key)
{
    QByteArray token = header.trimmed();
    if (!token.startsWith("Basic "))
        return std::nullopt;
    // Six is the length of "Basic ". The literal "noToken" counts as having no token at all.
    token = token.mid(6).trimmed();
    if (token.isEmpty() || token == "noToken")
        return std::nullopt;
    const QString inner = PreferenceCipher::Decrypt(QString::fromLatin1(token), key);
    if (inner.isEmpty())
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(inner.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    const QString pair = QString::fromUtf8(decoded.decoded);
    // The first colon separates, so a password may itself contain colons: "a@b:x:y" gives the
    // password "x:y". An empty e-mail is refused.
    const qsizetype colon = pair.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return std::nullopt;
    return std::make_pair(pair.left(colon), pair.mid(colon + 1));
}
// A temporary password from ForgotPassword opens the account too while it is valid.
bool isTemporaryPassword(Database& db, qint64 userId, const QString& password)
{
    // The hash is copied out in an inner scope so that the session is released before the slow
    // verification starts.
    std::optional<QString> hash;
    {
        auto s = db.session();
        hash = PasswordResets::pendingHash(s, userId);
    }
    return hash && PasswordHash::verify(password, *hash);
}
} // namespace

Auth::Auth(QString prefsKey, std::shared_ptr<LoginThrottle> throttle)
    : m_prefsKey(std::move(prefsKey))
    , m_throttle(std::move(throttle))
    , m_cacheKey(32, Qt::Uninitialized)
{
    // The key is drawn anew for each Auth object, so a digest means nothing outside the object
    // that made it.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(m_cacheKey.data()), int(m_cacheKey.size())) != 1)
        throw std::runtime_error("no random bytes");
}

std::optional<Account> Auth::login(Database& db, const QString& email, const QString& password) const
{
    return check(db, email, password, false);
}

Auth::TokenCheck Auth::tokenUser(Database& db, const QByteArray& authorizationHeader, const QString& address) const
{
    const auto credentials = credentialsOf(authorizationHeader, m_prefsKey);
    // A header that yields no credentials returns before the throttle is reached and so is not
    // recorded as an attempt.
    if (!credentials)
        return {};
    const auto& [email, password] = *credentials;
    const auto checkToken = [&] { return check(db, email, password, true); };
    if (!m_throttle)
        return { checkToken(), std::nullopt };
    std::chrono::milliseconds wait { 0 };
    auto user = m_throttle->checked(LoginThrottle::kLogin, email, address, checkToken, wait);
    // Two layers of optional: the outer one is empty when the throttle held the attempt, the inner
    // one when the credentials were wrong.
    if (!user)
        return { std::nullopt, wait };
    return { std::move(*user), std::nullopt };
}

std::optional<Account> Auth::check(Database& db, const QString& email, const QString& password, bool remember) const
{
    std::optional<Account> account;
    {
        auto s = db.session();
        account = Accounts::findByEmail(s, email);
    }
    if (!account) {
        PasswordHash::spendVerifyTime(password);
        return std::nullopt;
    }
    QByteArray digest;
    if (remember) {
        QMessageAuthenticationCode mac(QCryptographicHash::Sha256, m_cacheKey);
        for (const QString& part : { account->email, password, account->passwordHash }) {
            mac.addData(part.toUtf8());
            // The zero byte marks where each part ends; without it "ab" with "c" and "a" with "bc"
            // would give the same digest.
            mac.addData(QByteArray(1, '\0'));
        }
        digest = mac.result();
        std::lock_guard guard(m_lock);
        const auto it = m_verified.find(digest.toStdString());
        if (it != m_verified.end() && it->second == account->id)
            return account;
    }
    // The slow part runs outside every lock.
    if (!PasswordHash::verify(password, account->passwordHash)) {
        if (!isTemporaryPassword(db, account->id, password))
            return std::nullopt;
        // Not remembered: it stops opening the account once spent or expired.
        account->temporaryPassword = true;
        return account;
    }
    if (remember) {
        std::lock_guard guard(m_lock);
        // A full memory is emptied as a whole; the only cost is that the next request with each
        // token runs the slow hash again.
        if (m_verified.size() >= kMaxRemembered)
            m_verified.clear();
        m_verified[digest.toStdString()] = account->id;
    }
    return account;
}

} // namespace velmora::devserver
