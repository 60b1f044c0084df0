#pragma once

#include "ui/Widget.h"

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QString>

namespace velmora {

// The cropper's model: a picture shown in a display area, a frame the user drags and resizes
// over it, a slider for the frame's size and a quarter turn. Lengths are display units (the
// view's logical pixels). Positions are measured from the displayed picture's centre with y
// growing upwards; the frame's position (frameX, frameY) is its bottom-left corner. A 1024 x 768
// picture shown at 512 x 384 with a 100 x 100 frame at (156, 92), its top-right corner on the
// picture's, crops the 200 x 200 block whose bottom-left corner is pixel (824, 568) counted
// from the bottom: the QImage block at (824, 0).
//
// The frame's shape is aspectRatio (width / height): 1, a square, unless the screen says
// otherwise; 0 leaves it free. A new picture, a turn or a new shape starts the frame on the
// largest one of that shape centred on the picture, and it follows the displayed size until
// the user moves or resizes it.
//
// The view reports the displayed picture's size (setDisplaySize), drags the frame (moveFrame)
// and its corners (dragCorner); while isCuting the frame is held inside the picture after every
// change.
class ImageCutter : public QObject {
    Q_OBJECT
    Q_PROPERTY(velmora::Widget* uTexture READ uTexture CONSTANT)
    Q_PROPERTY(velmora::Widget* verticalTexture READ verticalTexture CONSTANT)
    Q_PROPERTY(velmora::Widget* horizontalTexture READ horizontalTexture CONSTANT)
    Q_PROPERTY(velmora::Widget* uCutter READ uCutter CONSTANT)
    Q_PROPERTY(velmora::Widget* targetTexture READ targetTexture CONSTANT)
    Q_PROPERTY(qreal sizeControl READ sizeControl WRITE setSizeControl NOTIFY sizeControlChanged)
    Q_PROPERTY(QString currentOrientation READ currentOrientation NOTIFY currentOrientationChanged)
    Q_PROPERTY(bool isCuting READ isCuting NOTIFY isCutingChanged)
    Q_PROPERTY(qreal frameX READ frameX NOTIFY frameChanged)
    Q_PROPERTY(qreal frameY READ frameY NOTIFY frameChanged)
    Q_PROPERTY(qreal frameWidth READ frameWidth NOTIFY frameChanged)
    Q_PROPERTY(qreal frameHeight READ frameHeight NOTIFY frameChanged)
    Q_PROPERTY(qreal displayWidth READ displayWidth NOTIFY displaySizeChanged)
    Q_PROPERTY(qreal displayHeight READ displayHeight NOTIFY displaySizeChanged)
    Q_PROPERTY(qreal aspectRatio READ aspectRatio WRITE setAspectRatio NOTIFY aspectRatioChanged)

public:
    enum Corner { TopLeft, TopRight, BottomLeft, BottomRight };
    Q_ENUM(Corner)
    // A dragged corner stops this far from the opposite one (unless the picture is smaller).
    static constexpr qreal kMinimumSide = 40;

    explicit ImageCutter(QObject* parent = nullptr);

    Widget* uTexture() { return &m_uTexture; }
    Widget* verticalTexture() { return &m_verticalTexture; }
    Widget* horizontalTexture() { return &m_horizontalTexture; }
    Widget* uCutter() { return &m_uCutter; }
    Widget* targetTexture() { return &m_targetTexture; }

    qreal sizeControl() const { return m_sizeControl; }
    void setSizeControl(qreal value);
    QString currentOrientation() const { return m_orientation; }
    bool isCuting() const { return m_isCuting; }
    qreal frameX() const { return m_frameX; }
    qreal frameY() const { return m_frameY; }
    qreal frameWidth() const { return m_frameWidth; }
    qreal frameHeight() const { return m_frameHeight; }
    qreal displayWidth() const { return m_displayWidth; }
    qreal displayHeight() const { return m_displayHeight; }
    QImage textureCroped() const { return m_textureCroped; }
    qreal aspectRatio() const { return m_aspectRatio; }
    // Width / height of the frame, 0 for a free one; the frame starts over in the new shape.
    void setAspectRatio(qreal ratio);

    // The largest frame of the shape centred on a picture shown at `shown` (the whole picture
    // for a free shape), as (x, y) its bottom-left corner from the centre and its size.
    static QRectF LargestFrame(const QSizeF& shown, qreal aspectRatio);

    // A picture arrived: into uTexture and the portrait area, which is shown (the landscape
    // area is hidden); the frame starts on the largest one of its shape. The orientation stays.
    void SetPicture(const QImage& picture);

    // Crops the block under the frame, shows it in targetTexture, keeps it as textureCroped
    // and raises onImageCutHandled(targetTexture).
    Q_INVOKABLE void CutImage();
    // The frame's width from the slider: round-half-even(600 x slider) + 50, kept below the
    // displayed width (that width - 5 when not less than it); the height follows in the shape
    // (a free frame keeps its own), kept below the displayed height the same way, the width
    // following it back. A square frame's side is so the slider's.
    Q_INVOKABLE void ChangeSize();
    // The picture turns a quarter counterclockwise into the other area and the frame starts
    // over on the largest one of its shape.
    Q_INVOKABLE void Rotate();
    // The largest frame of the shape, centred; the slider follows its width.
    Q_INVOKABLE void FitFrame();
    // The user leaves the cropper without a cut: onCutCancelled, and nothing else changes.
    Q_INVOKABLE void Cancel();
    Q_INVOKABLE void CutEnable();
    Q_INVOKABLE void CutDisable();
    // Shrinks a frame larger than the displayed picture (its shape kept), then clamps its corner
    // to [min x, max x - width] x [min y, max y - height]. Nothing to do before the view has
    // reported a size.
    Q_INVOKABLE void KeepFrameInside();

    Q_INVOKABLE void setDisplaySize(qreal width, qreal height);
    Q_INVOKABLE void moveFrame(qreal x, qreal y);
    // The frame's `corner` (a Corner) dragged to (x, y) while the opposite corner stays: of its
    // shape, as large as the farther of the two directions asks, at least kMinimumSide a side
    // and, while isCuting, no further than the picture's edges.
    Q_INVOKABLE void dragCorner(int corner, qreal x, qreal y);

    // The quarter turn: w x h becomes h x w, the pixel at column x, row y counted from the
    // bottom goes to column h - 1 - y, row x (same pixel format).
    static QImage RotatedQuarter(const QImage& picture);

signals:
    void onImageCutHandled(velmora::Widget* targetTexture);
    void onCutCancelled();
    void sizeControlChanged();
    void currentOrientationChanged();
    void isCutingChanged();
    void frameChanged();
    void displaySizeChanged();
    void aspectRatioChanged();

private:
    void setFrame(qreal x, qreal y, qreal width, qreal height);
    void setFrame(const QRectF& frame) { setFrame(frame.x(), frame.y(), frame.width(), frame.height()); }
    QSizeF draggedSize(qreal width, qreal height, qreal roomX, qreal roomY) const;
    // The user shaped the frame: it no longer starts over when the displayed size changes.
    void shapedByUser() { m_fitted = false; }
    void sliderFollowsFrame();
    void holdInside();
    void setOrientation(const QString& orientation);

    Widget m_uTexture { QStringLiteral("uTexture"), this };
    Widget m_verticalTexture { QStringLiteral("verticalTexture"), this };
    Widget m_horizontalTexture { QStringLiteral("horizontalTexture"), this };
    Widget m_uCutter { QStringLiteral("uCutter"), this };
    Widget m_targetTexture { QStringLiteral("targetTexture"), this };

    qreal m_sizeControl = 0.2;
    QString m_orientation = QStringLiteral("H");
    bool m_isCuting = true;
    qreal m_frameX = -50;
    qreal m_frameY = -50;
    qreal m_frameWidth = 100;
    qreal m_frameHeight = 100;
    qreal m_aspectRatio = 1;
    bool m_fitted = true;
    qreal m_displayWidth = 0;
    qreal m_displayHeight = 0;
    QImage m_textureCroped;
};

} // namespace velmora
