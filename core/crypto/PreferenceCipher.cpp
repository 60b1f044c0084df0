#include "PreferenceCipher.h"

#include <QCryptographicHash>
#include "state/Logging.h"

#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>


namespace velmora::PreferenceCipher {

namespace {

constexpr int kIvSize = 8;
constexpr int kKeySize = 8;
constexpr int kIterations = 1000;

struct CipherCtxDeleter {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
struct CipherDeleter {
    void operator()(EVP_CIPHER* c) const { EVP_CIPHER_free(c); }
};

bool providersLoaded()
{
    static const bool loaded = [] {
        OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER* standard = OSSL_PROVIDER_load(nullptr, "default");
        return legacy && standard;
    }();
    return loaded;
}

EVP_CIPHER* desCbc()
{
    // Fetched once; freed with the process.
    static EVP_CIPHER* cipher = providersLoaded() ? EVP_CIPHER_fetch(nullptr, "DES-CBC", nullptr) : nullptr;
    return cipher;
}

QByteArray deriveKey(const QByteArray& password, const QByteArray& salt)
{
    QByteArray key(kKeySize, Qt::Uninitialized);
    const int ok = PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                                     reinterpret_cast<const unsigned char*>(salt.constData()),
                                     int(salt.size()), kIterations, EVP_sha1(), kKeySize,
                                     reinterpret_cast<unsigned char*>(key.data()));
    if (ok != 1)
        return {};
    return key;
}

// Runs DES-CBC in one direction; an empty result with ok == false on failure.
QByteArray runDes(bool encrypt, const QByteArray& key, const QByteArray& iv, const QByteArray& input, bool* ok)
{
    *ok = false;
    EVP_CIPHER* cipher = desCbc();
    if (!cipher || key.size() != kKeySize || iv.size() != kIvSize)
        return {};
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter> ctx(EVP_CIPHER_CTX_new());
    const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.constData());
    if (!ctx || EVP_CipherInit_ex2(ctx.get(), cipher, k, v, encrypt ? 1 : 0, nullptr) != 1)
        return {};
    QByteArray out(input.size() + 2 * kIvSize, Qt::Uninitialized);
    int written = 0;
    int last = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char*>(input.constData()),
                         int(input.size())) != 1)
        return {};
    if (EVP_CipherFinal_ex(ctx.get(), o + written, &last) != 1)
        return {};
    out.resize(written + last);
    *ok = true;
    return out;
}

} // namespace

bool LoadProviders(QString* error)
{
    if (!providersLoaded()) {
        *error = QStringLiteral("OpenSSL's legacy provider (DES) could not be loaded; install the OpenSSL 3 "
                                "legacy module (ossl-modules/legacy.so) or set OPENSSL_MODULES");
        return false;
    }
    if (!desCbc()) {
        *error = QStringLiteral("OpenSSL offers no DES-CBC cipher");
        return false;
    }
    return true;
}

QString EncryptWithIv(const QString& plainText, const QString& password, const QByteArray& iv)
{
    if (plainText.isNull())
        throw std::invalid_argument("plainText");
    if (password.isEmpty())
        throw std::invalid_argument("password");
    bool ok = false;
    const QByteArray key = deriveKey(password.toUtf8(), iv);
    const QByteArray body = runDes(true, key, iv, plainText.toUtf8(), &ok);
    if (!ok)
        throw std::runtime_error("DES-CBC is not available");
    return QString::fromLatin1((iv + body).toBase64());
}

QString Encrypt(const QString& plainText, const QString& password)
{
    QByteArray iv(kIvSize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(iv.data()), kIvSize) != 1)
        throw std::runtime_error("no random bytes");
    return EncryptWithIv(plainText, password, iv);
}

QString Decrypt(const QString& cipherText, const QString& password)
{
    if (cipherText.isEmpty() || password.isEmpty())
        return {};
    const auto decoded = QByteArray::fromBase64Encoding(cipherText.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() < 2 * kIvSize || (decoded.decoded.size() % kIvSize) != 0) {
        qCWarning(lcPrefs) << "Decrypt failed: the stored text is not a cipher text";
        return {};
    }
    const QByteArray iv = decoded.decoded.left(kIvSize);
    bool ok = false;
    const QByteArray plain = runDes(false, deriveKey(password.toUtf8(), iv), iv, decoded.decoded.mid(kIvSize), &ok);
    if (!ok) {
        qCWarning(lcPrefs) << "Decrypt failed: wrong key or damaged cipher text";
        return {};
    }
    return QString::fromUtf8(plain);
}

QString HashKey(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

} // namespace velmora::PreferenceCipher
