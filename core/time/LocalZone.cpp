/*
 * Sets TZ to the zone file on Linux other than Android, unless TZ is already set or the file is
 * absent.
 */
#include "time/LocalZone.h"

#include <QFile>
#include <QtGlobal>

namespace velmora {

void ReadLocalZoneOnce()
{
#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
    if (!qEnvironmentVariableIsSet("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
        qputenv("TZ", ":/etc/localtime");
#endif
}

} // namespace velmora
