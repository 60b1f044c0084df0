#include "TestEnvironment.h"

#include "crypto/PreferenceCipher.h"
#include "state/EncryptedPreferences.h"
#include "state/Singleton.h"

#include <QtGlobal>

namespace velmora::test {

MemoryPreferenceStore& freshRun()
{
    QString error;
    if (!PreferenceCipher::LoadProviders(&error))
        qFatal("%s", qPrintable(error));
    SingletonRegistry::resetAll();
    auto store = std::make_unique<MemoryPreferenceStore>();
    MemoryPreferenceStore& ref = *store;
    installPreferenceStore(std::move(store));
    return ref;
}

} // namespace velmora::test
