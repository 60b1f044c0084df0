#pragma once

#include <QDate>
#include <QDateTime>

namespace velmora::devserver::ServerTime {

// The stand-in server's one source of "now". It follows the system clock, moved by whole days
// when the server is started on another day (--today), so that its demo data, due dates and
// validity windows read as they would on that day; the time of day stays the machine's.
void startOn(const QDate& today);

QDateTime now(); // local
QDateTime nowUtc();
QDate today(); // the local day
QDate todayUtc();
qint64 secsSinceEpoch();

} // namespace velmora::devserver::ServerTime
