/*
 * Prepares the global state a test case runs on: fresh singletons, an empty configuration folder
 * and an in-memory preference store, then optionally a logged-in user and property. Call
 * freshRun() before the login helpers, since it resets the singletons.
 */
#include "TestEnvironment.h"

#include "LogAudit.h"

#include "crypto/PreferenceCipher.h"
#include "state/AppDataConfig.h"
#include "state/EncryptedPreferences.h"
#include "state/Settings.h"
#include "state/Singleton.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <memory>

#include <sys/stat.h>

namespace velmora::test {

MemoryPreferenceStore& freshRun()
{
    logAudit::install();
    QString error;
    if (!PreferenceCipher::LoadProviders(&error))
        qFatal("%s", qPrintable(error));
    SingletonRegistry::resetAll();
    // Files a run keeps beside its preferences (the guard's outbox) start empty in each case.
    static std::unique_ptr<QTemporaryDir> folder;
    // The new folder is created before the assignment deletes the previous case's folder with its
    // files.
    folder = std::make_unique<QTemporaryDir>();
    Settings::current().configDir = folder->path();
    auto store = std::make_unique<MemoryPreferenceStore>();
    // Taken before the move, which hands over ownership but leaves the object at the same address.
    MemoryPreferenceStore& ref = *store;
    installPreferenceStore(std::move(store));
    return ref;
}

void logInAs(int userId, int propertyId, const QStringList& roles)
{
    ProfileUserNeighbor user;
    user.Id = userId;
    AppDataConfig::Instance()->CurrentProfileUser = user;
    NeighborProperty property;
    property.Id = propertyId;
    property.RolesUser = roles;
    AppDataConfig::Instance()->CurrentProperty = property;
}

void logInAsGuard()
{
    logInAs(9, 3, { QStringLiteral("Vigilancia") });
}

bool isOwnerOnly(const QString& path)
{
    struct stat info { };
    // The mask keeps the setuid, setgid and sticky bits too, so 0640 and 04600 both fail.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && (info.st_mode & 07777) == 0600;
}

} // namespace velmora::test
