#pragma once

#include "ui/Widget.h"

#include <QImage>
#include <QObject>
#include <QString>

namespace velmora {

// The cropper's model: a picture shown in a display area, a square frame the user drags over
// it, a slider for the frame's size and a quarter turn. Lengths are display units (the view's
// logical pixels). Positions are measured from the displayed picture's centre with y growing
// upwards; the frame's position (frameX, frameY) is its bottom-left corner. A 1024 x 768
// picture shown at 512 x 384 with a 100 x 100 frame at (156, 92), its top-right corner on the
// picture's, crops the 200 x 200 block whose bottom-left corner is pixel (824, 568) counted
// from the bottom: the QImage block at (824, 0).
//
// The view reports the displayed picture's size (setDisplaySize) and drags the frame
// (moveFrame); while isCuting the frame is held inside the picture after every change.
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

public:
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
    qreal frameWidth() const { return m_frameSize; }
    qreal frameHeight() const { return m_frameSize; }
    qreal displayWidth() const { return m_displayWidth; }
    qreal displayHeight() const { return m_displayHeight; }
    QImage textureCroped() const { return m_textureCroped; }

    // A picture arrived: into uTexture and the portrait area, which is shown (the landscape
    // area is hidden). The orientation, slider and frame stay as they are.
    void SetPicture(const QImage& picture);

    // Crops the block under the frame, shows it in targetTexture, keeps it as textureCroped
    // and raises onImageCutHandled(targetTexture).
    Q_INVOKABLE void CutImage();
    // The frame's side from the slider: round-half-even(600 x slider) + 50, kept below the
    // displayed width and then the displayed height (that side - 5 when not less than it).
    Q_INVOKABLE void ChangeSize();
    // Slider 0.2, frame 100; the picture turns a quarter counterclockwise into the other area.
    Q_INVOKABLE void Rotate();
    Q_INVOKABLE void CutEnable();
    Q_INVOKABLE void CutDisable();
    // Clamps the frame's corner to [min x, max x - width] x [min y, max y - height] of the
    // displayed picture. Nothing to do before the view has reported a size.
    Q_INVOKABLE void KeepFrameInside();

    Q_INVOKABLE void setDisplaySize(qreal width, qreal height);
    Q_INVOKABLE void moveFrame(qreal x, qreal y);

    // The quarter turn: w x h becomes h x w, the pixel at column x, row y counted from the
    // bottom goes to column h - 1 - y, row x (same pixel format).
    static QImage RotatedQuarter(const QImage& picture);

signals:
    void onImageCutHandled(velmora::Widget* targetTexture);
    void sizeControlChanged();
    void currentOrientationChanged();
    void isCutingChanged();
    void frameChanged();
    void displaySizeChanged();

private:
    void setFrame(qreal x, qreal y, qreal size);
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
    qreal m_frameSize = 100;
    qreal m_displayWidth = 0;
    qreal m_displayHeight = 0;
    QImage m_textureCroped;
};

} // namespace velmora
