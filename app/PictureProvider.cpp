/*
 * Finds a picture in the registry by the part of the id before the first slash, then fits it to
 * the requested size.
 */
#include "app/PictureProvider.h"

#include "ui/PictureRegistry.h"

namespace velmora {

QImage PictureProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    // For an id such as "7/3" only "7" is looked up; the generation behind the slash plays no part
    // in the search.
    QImage picture = PictureRegistry::get(id.section(QLatin1Char('/'), 0, 0));
    if (!picture.isNull() && requestedSize.isValid())
        picture = picture.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (size)
        *size = picture.size();
    return picture;
}

} // namespace velmora
