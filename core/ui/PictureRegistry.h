#pragma once

#include <QImage>
#include <QString>

namespace velmora {

// Pictures held by widgets, looked up by the view's image provider. Used on the interface
// thread by widgets and from the image provider's thread by the view, hence the lock inside.
namespace PictureRegistry {
void put(const QString& key, const QImage& picture);
void remove(const QString& key);
QImage get(const QString& key);
} // namespace PictureRegistry

} // namespace velmora
