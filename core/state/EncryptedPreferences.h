#pragma once

#include "platform/PreferenceStore.h"

#include <QString>

#include <memory>

namespace velmora {

// Preferences stored encrypted under hashed key names: no clear key name and no clear value
// ever reaches the store.
class EncryptedPreferences {
public:
    static void Write(const QString& key, const QString& value, const QString& password);
    static QString Read(const QString& key, const QString& password);
    static QString HashKey(const QString& text);

    // Shorthands with the preferences key of the run.
    static void Write(const QString& key, const QString& value);
    static QString Read(const QString& key);
};

// The folder of the stored preferences: the configured one, else the platform's per-user
// configuration folder (on Linux $XDG_CONFIG_HOME/velmora, by default ~/.config/velmora).
QString preferencesFolder();

// The store of this run, created on first use as a file in preferencesFolder(); tests
// install their own.
PreferenceStore& preferenceStore();
void installPreferenceStore(std::unique_ptr<PreferenceStore> store);

} // namespace velmora
