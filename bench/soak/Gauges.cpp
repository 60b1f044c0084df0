/*
 * Takes readings of the process: resident memory, heap, live QObjects and descriptors.
 * countObjects() puts added() and removed() into Qt's hook table, and they keep an atomic count
 * and, with tracking on, a map of live objects to serial numbers before calling the hook they
 * replaced. The saved hooks and the tracking flag are read without a lock, so both are set before
 * other threads make objects.
 */
#include "Gauges.h"

#include <QDir>
#include <QFile>

#include <QObject>

#include <atomic>
#include <malloc.h>
#include <mutex>
#include <unordered_map>

// Qt's hook table for debugging tools (qhooks_p.h is a private header, not installed): a
// version, the table's size, Qt's version, then the object construction and destruction
// callbacks.
extern Q_DECL_IMPORT quintptr qtHookData[];

namespace velmora::soak {

namespace {

constexpr int kAddQObject = 3;
constexpr int kRemoveQObject = 4;
using ObjectHook = void (*)(QObject*);

// Signed, since an object older than the hooks is still subtracted when it dies.
std::atomic<qint64> g_objects { 0 };
ObjectHook g_previousAdd = nullptr;
ObjectHook g_previousRemove = nullptr;

bool g_tracking = false;
std::mutex g_liveMutex;
std::unordered_map<QObject*, quint64> g_live;
quint64 g_serial = 0;

void added(QObject* object)
{
    g_objects.fetch_add(1, std::memory_order_relaxed);
    if (g_tracking) {
        const std::lock_guard lock(g_liveMutex);
        // Qt calls this from QObject's own constructor, before the derived class exists, so only
        // the address is kept and the class name is read later.
        g_live[object] = ++g_serial;
    }
    if (g_previousAdd)
        g_previousAdd(object);
}

void removed(QObject* object)
{
    g_objects.fetch_sub(1, std::memory_order_relaxed);
    if (g_tracking) {
        const std::lock_guard lock(g_liveMutex);
        g_live.erase(object);
    }
    if (g_previousRemove)
        g_previousRemove(object);
}

qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Sockets and pipes are links to no real path, which QDir lists only with System. An unreadable
// folder gives -1.
int openDescriptors()
{
    // The listing itself opens one descriptor while it reads.
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size()) - 1;
}

} // namespace

void countObjects()
{
    // Call once: a second call would save added() as its own predecessor, and it would call itself
    // without end.
    g_previousAdd = reinterpret_cast<ObjectHook>(qtHookData[kAddQObject]);
    g_previousRemove = reinterpret_cast<ObjectHook>(qtHookData[kRemoveQObject]);
    qtHookData[kAddQObject] = reinterpret_cast<quintptr>(&added);
    qtHookData[kRemoveQObject] = reinterpret_cast<quintptr>(&removed);
}

void trackObjects()
{
    g_tracking = true;
}

quint64 objectSerial()
{
    const std::lock_guard lock(g_liveMutex);
    return g_serial;
}

QMap<QString, int> youngClasses(quint64 since)
{
    const std::lock_guard lock(g_liveMutex);
    QMap<QString, int> classes;
    for (const auto& [object, serial] : g_live) {
        if (serial > since)
            ++classes[QString::fromLatin1(object->metaObject()->className())];
    }
    return classes;
}

Gauges readGauges()
{
    const struct mallinfo2 heap = mallinfo2();
    Gauges g;
    g.rssKiB = residentKiB();
    // uordblks leaves out the large blocks that malloc maps separately; hblkhd adds them.
    g.heapKiB = qint64((heap.uordblks + heap.hblkhd) / 1024);
    g.objects = g_objects.load(std::memory_order_relaxed);
    g.descriptors = openDescriptors();
    return g;
}

QString describe(const Gauges& g)
{
    return QStringLiteral("rss %1 MiB  heap %2 MiB  objects %3  fds %4")
        .arg(g.rssKiB / 1024.0, 0, 'f', 1)
        .arg(g.heapKiB / 1024.0, 0, 'f', 1)
        .arg(g.objects)
        .arg(g.descriptors);
}

} // namespace velmora::soak
