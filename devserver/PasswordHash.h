#pragma once

#include <QString>

namespace velmora::devserver::PasswordHash {

// PBKDF2-HMAC-SHA256 with a random 16-byte salt. Stored as
// "pbkdf2-sha256$<iterations>$<salt, Base64>$<32-byte hash, Base64>", so that the iteration
// count can grow without invalidating stored hashes.
constexpr int kDefaultIterations = 120000;

QString make(const QString& password, int iterations = kDefaultIterations);

// True when the password gives the stored hash; compared in constant time. A text of another
// form never verifies.
bool verify(const QString& password, const QString& stored);

// Spends the time of one verification, so that an unknown e-mail answers as slowly as a wrong
// password does.
void spendVerifyTime(const QString& password);

} // namespace velmora::devserver::PasswordHash
