/*
 * Creates or narrows files whose permissions are read and write for the owner alone.
 */
#include "PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace velmora {

namespace {
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}

bool WritePrivateFile(const QString& path, const QByteArray& data)
{
    // The result goes unchecked because a folder that could not be made shows up as a failed open.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(kOwnerOnly); // before any byte is written
    // QSaveFile remembers a failed write, and commit() then returns false and leaves the old file.
    file.write(data);
    return file.commit();
}

void KeepPrivate(const QString& path)
{
    QFile file(path);
    if (file.exists() && file.permissions() != kOwnerOnly)
        file.setPermissions(kOwnerOnly);
}

} // namespace velmora
