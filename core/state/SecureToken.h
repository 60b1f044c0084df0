#pragma once

#include <QString>

#include <optional>

namespace velmora {

// The authorization token sent with every request: Encrypt(Base64(user:password)) under the
// preferences key. The server decrypts it, so its form is fixed.
class SecureToken {
public:
    // Creates and stores a new token unless the stored flag "SecureToken" reads "True".
    static void setToken(const QString& user, const QString& password);
    // The stored token as stored, or "noToken" when none was ever stored.
    static QString getToken();
    static QString ToBase64(const QString& text);

    // The token text (none when never stored) and the flag at one moment, so that a probe
    // that needs a token of its own can put the user's back afterwards.
    struct Saved {
        std::optional<QString> token;
        QString flag;
    };
    static Saved Save();
    static void Restore(const Saved& saved);

    // Where the token text lives: the hashed key of "securetoken", outside the encrypted
    // preferences so that it is encrypted once only.
    static QString StorageKey();
};

} // namespace velmora
