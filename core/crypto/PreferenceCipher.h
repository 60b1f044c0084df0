#pragma once

#include <QByteArray>
#include <QString>

namespace velmora::PreferenceCipher {

// Loads OpenSSL's "legacy" provider (single DES lives there) together with "default".
// Returns false with a message when either cannot be loaded; the client refuses to start then.
bool LoadProviders(QString* error);

// Base64(IV || DES-CBC(PKCS#7, key = PBKDF2-HMAC-SHA1(password, salt = IV, 1000)[0..8])).
// Throws std::invalid_argument("plainText") for a null text and ("password") for an empty one.
QString Encrypt(const QString& plainText, const QString& password);

// The same with a chosen IV of 8 bytes; for reproducible vectors only.
QString EncryptWithIv(const QString& plainText, const QString& password, const QByteArray& iv);

// The text, or the empty text (with a log line) when it cannot be decrypted. Never throws.
QString Decrypt(const QString& cipherText, const QString& password);

// Uppercase hexadecimal MD5 of the UTF-8 bytes of the text.
QString HashKey(const QString& text);

} // namespace velmora::PreferenceCipher
