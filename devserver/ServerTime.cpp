#include "ServerTime.h"

#include <sqlite3.h>

#include <atomic>
#include <mutex>

namespace velmora::devserver::ServerTime {

namespace {

std::atomic<qint64> shiftSecs { 0 };

// SQLite reads 'now' (the columns' default stamps, the expiry checks written in SQL) from its
// file-system layer. A copy of the default layer that moves that clock with the server's keeps
// the stamps in the database and the ones written from C++ on the same day.
sqlite3_vfs* systemLayer = nullptr;
sqlite3_vfs shiftedLayer;

int shiftedTimeInt64(sqlite3_vfs*, sqlite3_int64* msSinceJulianZero)
{
    const int rc = systemLayer->xCurrentTimeInt64(systemLayer, msSinceJulianZero);
    *msSinceJulianZero += shiftSecs.load() * 1000;
    return rc;
}

int shiftedTime(sqlite3_vfs*, double* julianDay)
{
    const int rc = systemLayer->xCurrentTime(systemLayer, julianDay);
    *julianDay += double(shiftSecs.load()) / 86400.0;
    return rc;
}

void shiftDatabaseClock()
{
    static std::once_flag once;
    std::call_once(once, [] {
        systemLayer = sqlite3_vfs_find(nullptr);
        if (!systemLayer || systemLayer->iVersion < 2 || !systemLayer->xCurrentTimeInt64)
            return;
        shiftedLayer = *systemLayer;
        shiftedLayer.zName = "velmora-server-time";
        shiftedLayer.xCurrentTimeInt64 = &shiftedTimeInt64;
        shiftedLayer.xCurrentTime = &shiftedTime;
        sqlite3_vfs_register(&shiftedLayer, 1);
    });
}

} // namespace

void startOn(const QDate& today)
{
    shiftSecs = today.isValid() ? QDate::currentDate().daysTo(today) * 86400 : 0;
    if (shiftSecs != 0)
        shiftDatabaseClock();
}

QDateTime now()
{
    return QDateTime::currentDateTime().addSecs(shiftSecs);
}

QDateTime nowUtc()
{
    return QDateTime::currentDateTimeUtc().addSecs(shiftSecs);
}

QDate today()
{
    return now().date();
}

QDate todayUtc()
{
    return nowUtc().date();
}

qint64 secsSinceEpoch()
{
    return QDateTime::currentSecsSinceEpoch() + shiftSecs;
}

} // namespace velmora::devserver::ServerTime
