#include "ServerTime.h"

#include <atomic>

namespace velmora::devserver::ServerTime {

namespace {
std::atomic<qint64> shiftDays{0};
}

void startOn(const QDate& today)
{
    shiftDays = today.isValid() ? QDate::currentDate().daysTo(today) : 0;
}

QDateTime now() { return QDateTime::currentDateTime().addDays(shiftDays); }

QDateTime nowUtc() { return now().toUTC(); }

QDate today() { return now().date(); }

QDate todayUtc() { return nowUtc().date(); }

qint64 secsSinceEpoch() { return now().toSecsSinceEpoch(); }

} // namespace velmora::devserver::ServerTime
