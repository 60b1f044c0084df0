#pragma once

#include "ui/Widget.h"

#include <QObject>

namespace velmora {

// A received picture shown in full, zoomed with a slider from 1x to 2x of the width it had on
// opening: a picture opened 300 units wide is 450 wide at slider 0.5 and 399 at 0.33.
class ImageViewerController : public QObject {
    Q_OBJECT
    Q_PROPERTY(velmora::Widget* image READ Image CONSTANT)
    Q_PROPERTY(qreal zoomImage READ zoomImage WRITE setZoomImage NOTIFY zoomImageChanged)
    Q_PROPERTY(qreal initWidth READ initWidth NOTIFY sizeChanged)
    Q_PROPERTY(qreal currentSize READ CurrentSize NOTIFY sizeChanged)

public:
    explicit ImageViewerController(QObject* parent = nullptr);

    // The picture widget ("Image"); the view sizes it to CurrentSize.
    Widget* Image() { return &m_image; }
    qreal zoomImage() const { return m_zoom; }
    qreal initWidth() const { return m_initWidth; }
    qreal CurrentSize() const { return m_currentSize; }

    // The viewer opens with the picture widget this wide: initWidth and CurrentSize take it,
    // and the slider goes back to 0.
    Q_INVOKABLE void Open(qreal width);
    // The slider moved: CurrentSize := initWidth + slider x initWidth, fraction dropped.
    void setZoomImage(qreal value);

signals:
    void zoomImageChanged();
    void sizeChanged();

private:
    void setSizes(qreal initWidth, qreal currentSize);

    Widget m_image { QStringLiteral("Image"), this };
    qreal m_zoom = 0;
    qreal m_initWidth = 0;
    qreal m_currentSize = 0;
};

} // namespace velmora
