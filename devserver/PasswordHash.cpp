#include "PasswordHash.h"

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <semaphore>
#include <stdexcept>
#include <thread>

namespace velmora::devserver::PasswordHash {

namespace {

constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
constexpr int kMaxIterations = 10'000'000;
const QString kScheme = QStringLiteral("pbkdf2-sha256");

// Hashing a password takes tens of milliseconds of processor time by design. Left to every
// worker at once, a burst of logins takes every core and each other request (a dashboard, a code)
// waits behind them for a processor. At most a quarter of the cores hash at a time: a login
// waits for its turn, the rest of the server goes on.
std::counting_semaphore<>& hashingTurns()
{
    static std::counting_semaphore<> turns(std::max<std::ptrdiff_t>(1, std::thread::hardware_concurrency() / 4));
    return turns;
}

QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    hashingTurns().acquire();
    struct Release {
        ~Release() { hashingTurns().release(); }
    } release;
    const QByteArray secret = password.toUtf8();
    QByteArray out(kHashBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
            reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), iterations, EVP_sha256(),
            kHashBytes, reinterpret_cast<unsigned char*>(out.data()))
        != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}

} // namespace

QString make(const QString& password, int iterations)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), kSaltBytes) != 1)
        throw std::runtime_error("no random bytes");
    const QByteArray hash = derive(password, salt, iterations);
    return QStringList { kScheme, QString::number(iterations), QString::fromLatin1(salt.toBase64()),
        QString::fromLatin1(hash.toBase64()) }
        .join(QLatin1Char('$'));
}

bool verify(const QString& password, const QString& stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != kScheme)
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    if (!ok || iterations < 1 || iterations > kMaxIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts.at(2).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto expected
        = QByteArray::fromBase64Encoding(parts.at(3).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !expected || salt.decoded.isEmpty() || expected.decoded.size() != kHashBytes)
        return false;
    const QByteArray actual = derive(password, salt.decoded, iterations);
    return CRYPTO_memcmp(actual.constData(), expected.decoded.constData(), kHashBytes) == 0;
}

void spendVerifyTime(const QString& password)
{
    // The salt's value does not matter because the result is dropped; the time matches hashes made
    // with kDefaultIterations.
    static const QByteArray salt(kSaltBytes, '\0');
    derive(password, salt, kDefaultIterations);
}

} // namespace velmora::devserver::PasswordHash
