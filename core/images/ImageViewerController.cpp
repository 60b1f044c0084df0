/*
 * Keeps the slider and the picture's width in step, starting from the width given on opening.
 */
#include "images/ImageViewerController.h"

#include <algorithm>
#include <cmath>

namespace velmora {

ImageViewerController::ImageViewerController(QObject* parent)
    : QObject(parent)
{
}

void ImageViewerController::setSizes(qreal initWidth, qreal currentSize)
{
    if (m_initWidth == initWidth && m_currentSize == currentSize)
        return;
    m_initWidth = initWidth;
    m_currentSize = currentSize;
    emit sizeChanged();
}

void ImageViewerController::Open(qreal width)
{
    if (m_zoom != 0) {
        m_zoom = 0;
        emit zoomImageChanged();
    }
    setSizes(width, width);
}

void ImageViewerController::setZoomImage(qreal value)
{
    value = std::clamp<qreal>(value, 0, 1);
    if (m_zoom != value) {
        m_zoom = value;
        emit zoomImageChanged();
    }
    // Computed from the opening width, not the current one, so repeated moves do not compound: 250
    // at 0.25 gives 312.5, cut to 312.
    setSizes(m_initWidth, std::trunc(m_initWidth + value * m_initWidth));
}

} // namespace velmora
