/*
 * Keeps one process-wide map from key to image behind a mutex; put replaces what a key held, and
 * get hands back a copy, or a null image for an unknown key.
 */
#include "ui/PictureRegistry.h"

#include <QHash>
#include <QMutex>

namespace velmora::PictureRegistry {

namespace {
QMutex& lock()
{
    static QMutex m;
    return m;
}
QHash<QString, QImage>& pictures()
{
    static QHash<QString, QImage> map;
    return map;
}
} // namespace

void put(const QString& key, const QImage& picture)
{
    QMutexLocker guard(&lock());
    pictures().insert(key, picture);
}

void remove(const QString& key)
{
    QMutexLocker guard(&lock());
    pictures().remove(key);
}

QImage get(const QString& key)
{
    QMutexLocker guard(&lock());
    return pictures().value(key);
}

} // namespace velmora::PictureRegistry
