/*
 * Encrypts short texts into Base64 strings and reads them back, with OpenSSL 3 functions looked up
 * at run time. Encryption and decryption share one path: a key is derived from the password and
 * the IV, then a single DES-CBC routine runs in the direction asked for. The function table, the
 * loaded providers and the fetched cipher are function-local statics built on first use, each
 * relying on the one before, so a failure in one makes the later ones fail too and is remembered
 * for the rest of the run. The MD5 helper uses Qt and needs none of this.
 */
#include "PreferenceCipher.h"

#include "state/Logging.h"
#include <QCryptographicHash>
#include <QLibrary>

#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

namespace velmora::PreferenceCipher {

namespace {

// DES works on blocks of 8 bytes, so this is the IV's length and also the unit for the padding and
// length checks below.
constexpr int kIvSize = 8;
constexpr int kKeySize = 8;
// Part of the stored format: with another count the same password gives another key, and texts
// encrypted earlier no longer decrypt.
constexpr int kIterations = 1000;

// libcrypto is opened the first time the cipher runs, not linked: mapping and relocating it at
// start-up is time the login's first frame would wait for, and a first start has nothing to
// decipher. The functions the cipher calls, resolved once.
struct Crypto {
    // decltype takes just the type from OpenSSL's header and does not evaluate the expression, so
    // no reference to libcrypto is left for the linker.
    decltype(&EVP_CIPHER_CTX_new) ctxNew = nullptr;
    decltype(&EVP_CIPHER_CTX_free) ctxFree = nullptr;
    decltype(&EVP_CIPHER_fetch) cipherFetch = nullptr;
    decltype(&EVP_CipherInit_ex2) cipherInit = nullptr;
    decltype(&EVP_CipherUpdate) cipherUpdate = nullptr;
    decltype(&EVP_CipherFinal_ex) cipherFinal = nullptr;
    decltype(&EVP_sha1) sha1 = nullptr;
    decltype(&PKCS5_PBKDF2_HMAC) pbkdf2 = nullptr;
    decltype(&RAND_bytes) randomBytes = nullptr;
    decltype(&OSSL_PROVIDER_load) loadProvider = nullptr;

    // All or nothing: one missing symbol makes crypto() return null, so callers test the table
    // once and not each function.
    bool complete() const
    {
        return ctxNew && ctxFree && cipherFetch && cipherInit && cipherUpdate && cipherFinal && sha1 && pbkdf2
            && randomBytes && loadProvider;
    }
};

// A symbol that is not found leaves a null pointer. The cast takes its type from the field passed
// in, so nothing checks that the name and the field belong together.
template <class Function> void resolve(QLibrary& library, const char* name, Function* function)
{
    *function = reinterpret_cast<Function>(library.resolve(name));
}

// Null when libcrypto (OpenSSL 3) cannot be opened; the library stays loaded for the run.
const Crypto* crypto()
{
    static const Crypto* const table = []() -> const Crypto* {
        static QLibrary library(QStringLiteral("crypto"), 3);
        static Crypto functions;
        if (!library.load()) {
            qCWarning(lcPrefs).noquote() << "OpenSSL's libcrypto could not be opened:" << library.errorString();
            return nullptr;
        }
        resolve(library, "EVP_CIPHER_CTX_new", &functions.ctxNew);
        resolve(library, "EVP_CIPHER_CTX_free", &functions.ctxFree);
        resolve(library, "EVP_CIPHER_fetch", &functions.cipherFetch);
        resolve(library, "EVP_CipherInit_ex2", &functions.cipherInit);
        resolve(library, "EVP_CipherUpdate", &functions.cipherUpdate);
        resolve(library, "EVP_CipherFinal_ex", &functions.cipherFinal);
        resolve(library, "EVP_sha1", &functions.sha1);
        resolve(library, "PKCS5_PBKDF2_HMAC", &functions.pbkdf2);
        resolve(library, "RAND_bytes", &functions.randomBytes);
        resolve(library, "OSSL_PROVIDER_load", &functions.loadProvider);
        return functions.complete() ? &functions : nullptr;
    }();
    return table;
}

// Can rely on crypto() being non-null: a context exists only if the table created it, and
// unique_ptr does not call the deleter for a null pointer.
struct CipherCtxDeleter {
    void operator()(EVP_CIPHER_CTX* c) const { crypto()->ctxFree(c); }
};

bool providersLoaded()
{
    static const bool loaded = [] {
        const Crypto* c = crypto();
        if (!c)
            return false;
        OSSL_PROVIDER* legacy = c->loadProvider(nullptr, "legacy");
        // Loading a provider explicitly stops OpenSSL from falling back on its default one, so
        // that has to be loaded by hand as well.
        OSSL_PROVIDER* standard = c->loadProvider(nullptr, "default");
        return legacy && standard;
    }();
    return loaded;
}

EVP_CIPHER* desCbc()
{
    // Fetched once; freed with the process.
    static EVP_CIPHER* cipher = providersLoaded() ? crypto()->cipherFetch(nullptr, "DES-CBC", nullptr) : nullptr;
    return cipher;
}

// A failure gives an empty key, which runDes refuses by its length, so callers need no check of
// their own.
QByteArray deriveKey(const QByteArray& password, const QByteArray& salt)
{
    const Crypto* c = crypto();
    if (!c)
        return {};
    QByteArray key(kKeySize, Qt::Uninitialized);
    const int ok = c->pbkdf2(password.constData(), int(password.size()),
        reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), kIterations, c->sha1(), kKeySize,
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
    const Crypto* c = crypto();
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter> ctx(c->ctxNew());
    const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.constData());
    if (!ctx || c->cipherInit(ctx.get(), cipher, k, v, encrypt ? 1 : 0, nullptr) != 1)
        return {};
    // Update and final together may write more than the input when padding is added, hence the
    // spare two blocks. Encrypting 5 bytes reserves 21; update writes 0, final writes 8, and the
    // result is cut to 8.
    QByteArray out(input.size() + 2 * kIvSize, Qt::Uninitialized);
    int written = 0;
    int last = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (c->cipherUpdate(
            ctx.get(), o, &written, reinterpret_cast<const unsigned char*>(input.constData()), int(input.size()))
        != 1)
        return {};
    // When decrypting, the padding is checked here, so a wrong key or damaged text usually shows
    // up at this call and not in the update.
    if (c->cipherFinal(ctx.get(), o + written, &last) != 1)
        return {};
    out.resize(written + last);
    *ok = true;
    return out;
}

} // namespace

// Tests the providers before the cipher so that the message names the step that failed. The error
// text is written only on failure, and its pointer must not be null.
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

// The IV doubles as the salt, so equal text, password and IV give equal output. A null text
// throws, but an empty one is encrypted to a single padding block: 8 + 8 bytes, 24 Base64
// characters. An IV of another length ends in the runtime_error.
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

// A fresh IV for each call makes the same text encrypt differently every time; the IV travels in
// front of the result, where Decrypt finds it.
QString Encrypt(const QString& plainText, const QString& password)
{
    QByteArray iv(kIvSize, Qt::Uninitialized);
    const Crypto* c = crypto();
    if (!c || c->randomBytes(reinterpret_cast<unsigned char*>(iv.data()), kIvSize) != 1)
        throw std::runtime_error("no random bytes");
    return EncryptWithIv(plainText, password, iv);
}

QString Decrypt(const QString& cipherText, const QString& password)
{
    if (cipherText.isEmpty() || password.isEmpty())
        return {};
    const auto decoded = QByteArray::fromBase64Encoding(cipherText.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // The shortest valid text is the IV plus one padded block, 16 bytes, and longer ones grow by
    // 8. A decoded length of 8 or 20 is refused before a key is derived.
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
