#pragma once

#include <QMap>
#include <QString>

#include <cstdint>

namespace velmora::soak {

// What the process holds at one moment: its resident set, the heap in use (malloc's own
// figures), the QObjects alive and the open file descriptors.
struct Gauges {
    qint64 rssKiB = 0;
    qint64 heapKiB = 0;
    qint64 objects = 0;
    int descriptors = 0;
};

// Starts counting QObjects through Qt's object hooks (the ones debugging tools use): every
// construction and destruction from now on, on every thread. Objects made before are not seen,
// so it is called before the application object is made.
void countObjects();

Gauges readGauges();

// With tracking on (before the application object is made), every live object is noted with the
// order it was made in: objectSerial() is the order of the latest, and youngClasses(serial) counts
// by class the live objects made after it, for finding what a run keeps.
void trackObjects();
quint64 objectSerial();
QMap<QString, int> youngClasses(quint64 since);

// "rss 61.2 MiB  heap 14.0 MiB  objects 4210  fds 23"
QString describe(const Gauges& g);

} // namespace velmora::soak
