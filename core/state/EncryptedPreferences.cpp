/*
 * Keeps preferences under hashed names with encrypted values. Write and Read hash the name, run
 * the value through PreferenceCipher and go through the one installed store, which is created on
 * first use unless another was installed before. The forms without a password take the run's key.
 */
#include "state/EncryptedPreferences.h"

#include "crypto/PreferenceCipher.h"
#include "state/AppDataConfig.h"
#include "state/Settings.h"

#include "state/Logging.h"
#include "state/WriteBehindPreferences.h"
#include <QStandardPaths>

#include <stdexcept>

namespace velmora {

namespace {
std::unique_ptr<PreferenceStore>& installed()
{
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

QString runKey()
{
    // Looked up at each call, so a value must be read under the same key it was written with.
    AppDataConfig* config = AppDataConfig::Instance();
    return config ? config->PrefsKey : Settings::current().prefsKey;
}
} // namespace

void EncryptedPreferences::Write(const QString& key, const QString& value, const QString& password)
{
    try {
        preferenceStore().setValue(
            HashKey(key), PreferenceCipher::Encrypt(value.isNull() ? QString(QLatin1String("")) : value, password));
    } catch (const std::exception& e) {
        qCWarning(lcPrefs).noquote() << "Preference not written, bad argument:" << e.what();
    }
}

QString EncryptedPreferences::Read(const QString& key, const QString& password)
{
    const QString stored = preferenceStore().value(HashKey(key));
    // An absent entry reads as empty text and never reaches Decrypt.
    if (stored.isEmpty())
        return QString(QLatin1String(""));
    return PreferenceCipher::Decrypt(stored, password);
}

QString EncryptedPreferences::HashKey(const QString& text)
{
    return PreferenceCipher::HashKey(text);
}

void EncryptedPreferences::Write(const QString& key, const QString& value)
{
    Write(key, value, runKey());
}
QString EncryptedPreferences::Read(const QString& key)
{
    return Read(key, runKey());
}

QString preferencesFolder()
{
    const QString configured = Settings::current().configDir;
    if (!configured.isEmpty())
        return configured;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/velmora");
}

PreferenceStore& preferenceStore()
{
    // A reference to the installed pointer, so the assignment below lasts; after a null store is
    // installed, the next call builds the file store again.
    auto& store = installed();
    if (!store)
        store = std::make_unique<WriteBehindPreferenceStore>(
            std::make_unique<FilePreferenceStore>(preferencesFolder() + QStringLiteral("/preferences.json")));
    return *store;
}

void installPreferenceStore(std::unique_ptr<PreferenceStore> store)
{
    // Destroys the store held before, so references from preferenceStore() must not be kept across
    // this call.
    installed() = std::move(store);
}

} // namespace velmora
