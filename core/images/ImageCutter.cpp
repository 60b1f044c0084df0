#include "images/ImageCutter.h"

#include "images/ImagesLog.h"

#include <QRect>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmora {

namespace {

const QString kLandscape = QStringLiteral("H");
const QString kPortrait = QStringLiteral("V");

// A frame on the picture's edge must not lose its last pixel to a rounding error of the
// division (333.33 units x 1000 / 333.33 is 999.99999...).
int truncated(qreal value)
{
    return int(std::trunc(value + 1e-6));
}

} // namespace

ImageCutter::ImageCutter(QObject* parent)
    : QObject(parent)
{
    m_horizontalTexture.hide();
}

void ImageCutter::setSizeControl(qreal value)
{
    value = std::clamp<qreal>(value, 0, 1);
    if (m_sizeControl == value)
        return;
    m_sizeControl = value;
    emit sizeControlChanged();
}

void ImageCutter::setOrientation(const QString& orientation)
{
    if (m_orientation == orientation)
        return;
    m_orientation = orientation;
    emit currentOrientationChanged();
}

void ImageCutter::setAspectRatio(qreal ratio)
{
    ratio = std::max<qreal>(ratio, 0);
    if (m_aspectRatio == ratio)
        return;
    m_aspectRatio = ratio;
    emit aspectRatioChanged();
    m_fitted = true;
    FitFrame();
}

void ImageCutter::setFrame(qreal x, qreal y, qreal width, qreal height)
{
    if (m_frameX == x && m_frameY == y && m_frameWidth == width && m_frameHeight == height)
        return;
    m_frameX = x;
    m_frameY = y;
    m_frameWidth = width;
    m_frameHeight = height;
    emit frameChanged();
}

QRectF ImageCutter::LargestFrame(const QSizeF& shown, qreal aspectRatio)
{
    QSizeF size = shown;
    if (aspectRatio > 0) {
        const qreal width = std::min(shown.width(), shown.height() * aspectRatio);
        size = QSizeF(width, width / aspectRatio);
    }
    return { -size.width() / 2, -size.height() / 2, size.width(), size.height() };
}

void ImageCutter::FitFrame()
{
    if (m_displayWidth <= 0 || m_displayHeight <= 0)
        return;
    setFrame(LargestFrame({ m_displayWidth, m_displayHeight }, m_aspectRatio));
    sliderFollowsFrame();
}

// The slider's position for the frame's width, as ChangeSize reads it back (600 x slider + 50).
void ImageCutter::sliderFollowsFrame()
{
    setSizeControl((m_frameWidth - 50) / 600);
}

void ImageCutter::holdInside()
{
    if (m_isCuting)
        KeepFrameInside();
}

void ImageCutter::SetPicture(const QImage& picture)
{
    m_uTexture.setPicture(picture);
    m_verticalTexture.setPicture(picture);
    m_horizontalTexture.hide();
    m_verticalTexture.show();
    m_fitted = true;
    FitFrame();
}

void ImageCutter::CutImage()
{
    const QImage& picture = m_uTexture.picture();
    const qreal W = m_displayWidth;
    const qreal H = m_displayHeight;
    if (picture.isNull() || W <= 0 || H <= 0) {
        qCWarning(lcImages) << "nothing to cut: no picture shown";
        return;
    }
    const int texW = picture.width();
    const int texH = picture.height();

    // Pixels per display unit, from the frame's size and its top-right corner measured from the
    // picture's bottom-left corner (the centre-relative bounds plus the picture's half size).
    int bw = truncated(frameWidth() * texW / W);
    int bh = truncated(frameHeight() * texH / H);
    const int x1 = truncated((m_frameX + frameWidth() + W / 2) * texW / W);
    const int y1 = truncated((m_frameY + frameHeight() + H / 2) * texH / H);
    if (bw <= 0 || bh <= 0) {
        qCWarning(lcImages).nospace() << "nothing to cut: a block of " << bw << " x " << bh << " pixels";
        return;
    }

    // The block's bottom-left corner, rows counted from the bottom; a block that overhangs the
    // picture (a frame let outside with cutting disabled) is moved back onto it.
    bw = std::min(bw, texW);
    bh = std::min(bh, texH);
    const int left = std::clamp(x1 - bw, 0, texW - bw);
    const int bottom = std::clamp(y1 - bh, 0, texH - bh);
    const QRect block(left, texH - (bottom + bh), bw, bh); // QImage rows count from the top

    qCInfo(lcImages).nospace() << "cut: picture " << texW << " x " << texH << ", shown " << W << " x " << H
                               << ", frame " << frameWidth() << " x " << frameHeight() << ", block " << bw << " x "
                               << bh << " from (" << left << ", " << bottom << ")";

    m_textureCroped = picture.copy(block);
    m_targetTexture.setPicture(m_textureCroped);
    emit onImageCutHandled(&m_targetTexture);
}

void ImageCutter::ChangeSize()
{
    // The height follows the width in the frame's shape: the configured one, or the frame's own.
    const qreal shape = m_aspectRatio > 0 ? m_aspectRatio : m_frameWidth / m_frameHeight;
    // std::nearbyint rounds in the default mode: to the nearest, halves to the even one.
    qreal width = std::nearbyint(600.0 * m_sizeControl) + 50;
    if (m_displayWidth > 0 && width >= m_displayWidth)
        width = m_displayWidth - 5;
    qreal height = width / shape;
    if (m_displayHeight > 0 && height >= m_displayHeight) {
        height = m_displayHeight - 5;
        width = height * shape;
    }
    shapedByUser();
    setFrame(m_frameX, m_frameY, width, height);
    holdInside();
}

void ImageCutter::Rotate()
{
    m_verticalTexture.hide();
    m_horizontalTexture.hide();
    const QImage turned = RotatedQuarter(m_uTexture.picture());
    m_uTexture.setPicture(turned);
    if (m_orientation == kPortrait) {
        m_horizontalTexture.setPicture(turned);
        m_horizontalTexture.show();
        setOrientation(kLandscape);
    } else {
        m_verticalTexture.setPicture(turned);
        m_verticalTexture.show();
        setOrientation(kPortrait);
    }
    m_fitted = true;
    FitFrame();
}

void ImageCutter::Cancel()
{
    emit onCutCancelled();
}

void ImageCutter::CutEnable()
{
    if (!m_isCuting) {
        m_isCuting = true;
        emit isCutingChanged();
    }
    KeepFrameInside();
}

void ImageCutter::CutDisable()
{
    if (m_isCuting) {
        m_isCuting = false;
        emit isCutingChanged();
    }
}

void ImageCutter::KeepFrameInside()
{
    if (m_displayWidth <= 0 || m_displayHeight <= 0)
        return;
    const qreal shrink = std::min({ qreal(1), m_displayWidth / m_frameWidth, m_displayHeight / m_frameHeight });
    const qreal width = m_frameWidth * shrink;
    const qreal height = m_frameHeight * shrink;
    // The lower bound wins where rounding leaves the frame a hair wider than the picture.
    const qreal x = std::max(-m_displayWidth / 2, std::min(m_frameX, m_displayWidth / 2 - width));
    const qreal y = std::max(-m_displayHeight / 2, std::min(m_frameY, m_displayHeight / 2 - height));
    setFrame(x, y, width, height);
}

void ImageCutter::setDisplaySize(qreal width, qreal height)
{
    if (m_displayWidth != width || m_displayHeight != height) {
        m_displayWidth = width;
        m_displayHeight = height;
        emit displaySizeChanged();
        if (m_fitted)
            FitFrame();
    }
    holdInside();
}

void ImageCutter::moveFrame(qreal x, qreal y)
{
    shapedByUser();
    setFrame(x, y, m_frameWidth, m_frameHeight);
    holdInside();
}

void ImageCutter::dragCorner(int corner, qreal x, qreal y)
{
    const bool right = corner == TopRight || corner == BottomRight;
    const bool top = corner == TopLeft || corner == TopRight;
    // The opposite corner stays where it is.
    const qreal fixedX = right ? m_frameX : m_frameX + m_frameWidth;
    const qreal fixedY = top ? m_frameY : m_frameY + m_frameHeight;
    const bool bounded = m_isCuting && m_displayWidth > 0 && m_displayHeight > 0;
    const qreal unbounded = std::numeric_limits<qreal>::infinity();
    const qreal roomX = !bounded ? unbounded : right ? m_displayWidth / 2 - fixedX : fixedX + m_displayWidth / 2;
    const qreal roomY = !bounded ? unbounded : top ? m_displayHeight / 2 - fixedY : fixedY + m_displayHeight / 2;
    const QSizeF size = draggedSize(right ? x - fixedX : fixedX - x, top ? y - fixedY : fixedY - y, roomX, roomY);
    shapedByUser();
    setFrame(
        right ? fixedX : fixedX - size.width(), top ? fixedY : fixedY - size.height(), size.width(), size.height());
    sliderFollowsFrame();
    holdInside();
}

// The frame's size for a corner dragged `width` x `height` away from the fixed one, with `roomX`
// x `roomY` up to the picture's edges; the room wins over the minimum side.
QSizeF ImageCutter::draggedSize(qreal width, qreal height, qreal roomX, qreal roomY) const
{
    if (m_aspectRatio <= 0)
        return { std::min(std::max(width, kMinimumSide), roomX), std::min(std::max(height, kMinimumSide), roomY) };
    const qreal a = m_aspectRatio;
    const qreal least = kMinimumSide * std::max<qreal>(1, a); // both sides at least kMinimumSide
    const qreal wanted = std::max({ width, height * a, least });
    const qreal fitted = std::min({ wanted, roomX, roomY * a });
    return { fitted, fitted / a };
}

QImage ImageCutter::RotatedQuarter(const QImage& picture)
{
    if (picture.isNull())
        return picture;
    // In QImage's rows-from-the-top terms the pixel (x, y) goes to (y, w - 1 - x): a turn of
    // -90 degrees, which Qt performs exactly and in the same format.
    return picture.transformed(QTransform().rotate(-90));
}

} // namespace velmora
