/*
 * Holds the installed picker as a plain pointer and shrinks pictures to a size limit, never
 * enlarging them.
 */
#include "platform/PhotoPicker.h"

#include <QSize>

#include <algorithm>

namespace velmora {

namespace {
PhotoPicker* g_current = nullptr;
}

PhotoPicker* PhotoPicker::current()
{
    return g_current;
}

void PhotoPicker::install(PhotoPicker* picker)
{
    g_current = picker;
}

QImage ScaledWithin(const QImage& picture, int maxSize)
{
    if (picture.isNull() || maxSize <= 0 || (picture.width() <= maxSize && picture.height() <= maxSize))
        return picture;
    QSize size = picture.size().scaled(maxSize, maxSize, Qt::KeepAspectRatio);
    // A very thin picture would lose its short side: 3000 x 2 within 1000 scales to 1000 x 0,
    // raised here to 1000 x 1.
    size = size.expandedTo(QSize(1, 1));
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace velmora
