/*
 * Creates, stores and hands out the authorization token. The token text and the flag that says it
 * exists are two separate entries, which setToken writes and Save and Restore handle as a pair.
 */
#include "state/SecureToken.h"

#include "crypto/PreferenceCipher.h"
#include "state/AppDataConfig.h"
#include "state/EncryptedPreferences.h"
#include "state/Settings.h"

#include "state/Logging.h"

#include <stdexcept>

namespace velmora {

QString SecureToken::StorageKey()
{
    return EncryptedPreferences::HashKey(QStringLiteral("securetoken"));
}

void SecureToken::setToken(const QString& user, const QString& password)
{
    // While the flag reads "True" the given user and password are ignored, so new credentials take
    // effect only after the flag has changed.
    if (EncryptedPreferences::Read(QStringLiteral("SecureToken")) == QLatin1String("True"))
        return;
    const AppDataConfig* config = AppDataConfig::Instance();
    const QString key = config ? config->PrefsKey : Settings::current().prefsKey;
    try {
        // For user "a" and password "b", the text "a:b" becomes "YTpi" in Base64 and is then
        // encrypted.
        const QString token = PreferenceCipher::Encrypt(ToBase64(user + QLatin1Char(':') + password), key);
        preferenceStore().setValue(StorageKey(), token);
        // The flag comes last: if Encrypt throws, it is not set and a later call tries again.
        EncryptedPreferences::Write(QStringLiteral("SecureToken"), QStringLiteral("True"));
    } catch (const std::exception& e) {
        qCWarning(lcPrefs).noquote() << "Token not created:" << e.what();
    }
}

QString SecureToken::getToken()
{
    const PreferenceStore& store = preferenceStore();
    const QString key = StorageKey();
    return store.contains(key) ? store.value(key) : QStringLiteral("noToken");
}

SecureToken::Saved SecureToken::Save()
{
    const PreferenceStore& store = preferenceStore();
    const QString key = StorageKey();
    return { store.contains(key) ? std::optional<QString>(store.value(key)) : std::nullopt,
        EncryptedPreferences::Read(QStringLiteral("SecureToken")) };
}

void SecureToken::Restore(const Saved& saved)
{
    PreferenceStore& store = preferenceStore();
    // Removing the entry, rather than storing an empty text, makes getToken answer "noToken"
    // again.
    if (saved.token)
        store.setValue(StorageKey(), *saved.token);
    else
        store.remove(StorageKey());
    EncryptedPreferences::Write(QStringLiteral("SecureToken"), saved.flag);
}

QString SecureToken::ToBase64(const QString& text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

} // namespace velmora
