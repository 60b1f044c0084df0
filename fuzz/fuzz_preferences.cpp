// The preferences file as the client reads it at start, and every value in it as the cipher
// reads it back (Base64 of an IV and a DES-CBC cipher text).
#include "FuzzSupport.h"

#include "crypto/PreferenceCipher.h"
#include "platform/PreferenceStore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    velmora::fuzz::startOnce();
    static const bool providers = [] {
        QString error;
        return velmora::PreferenceCipher::LoadProviders(&error);
    }();
    static const QString path = QDir::temp().filePath(
        QStringLiteral("velmora-fuzz-preferences-%1.json").arg(QCoreApplication::applicationPid()));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const velmora::FilePreferenceStore store(path);
    if (!providers)
        return 0;
    // The values the store kept, each one given to the cipher as a stored value would be.
    const QJsonObject obj = QJsonDocument::fromJson(velmora::fuzz::bytesOf(data, size)).object();
    for (auto it = obj.constBegin(); it != obj.constEnd(); ++it) {
        if (store.contains(it.key()))
            (void)velmora::PreferenceCipher::Decrypt(store.value(it.key()), QStringLiteral("VelmoraPrefs2026Key"));
    }
    return 0;
}
