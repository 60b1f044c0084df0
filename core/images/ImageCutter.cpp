#include "images/ImageCutter.h"

#include "images/ImagesLog.h"

#include <QRect>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

const QString kLandscape = QStringLiteral("H");
const QString kPortrait = QStringLiteral("V");

int truncated(qreal value)
{
    return int(std::trunc(value));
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

void ImageCutter::setFrame(qreal x, qreal y, qreal size)
{
    if (m_frameX == x && m_frameY == y && m_frameSize == size)
        return;
    m_frameX = x;
    m_frameY = y;
    m_frameSize = size;
    emit frameChanged();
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
    // std::nearbyint rounds in the default mode: to the nearest, halves to the even one.
    qreal side = std::nearbyint(600.0 * m_sizeControl) + 50;
    if (m_displayWidth > 0 && side >= m_displayWidth)
        side = m_displayWidth - 5;
    if (m_displayHeight > 0 && side >= m_displayHeight)
        side = m_displayHeight - 5;
    setFrame(m_frameX, m_frameY, side);
    holdInside();
}

void ImageCutter::Rotate()
{
    setSizeControl(0.2);
    setFrame(m_frameX, m_frameY, 100);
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
    holdInside();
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
    const qreal minX = -m_displayWidth / 2;
    const qreal maxX = m_displayWidth / 2;
    const qreal minY = -m_displayHeight / 2;
    const qreal maxY = m_displayHeight / 2;
    // The lower bound wins for a frame larger than the picture: its left and bottom edges stay on it.
    const qreal x = std::max(minX, std::min(m_frameX, maxX - frameWidth()));
    const qreal y = std::max(minY, std::min(m_frameY, maxY - frameHeight()));
    setFrame(x, y, m_frameSize);
}

void ImageCutter::setDisplaySize(qreal width, qreal height)
{
    if (m_displayWidth != width || m_displayHeight != height) {
        m_displayWidth = width;
        m_displayHeight = height;
        emit displaySizeChanged();
    }
    holdInside();
}

void ImageCutter::moveFrame(qreal x, qreal y)
{
    setFrame(x, y, m_frameSize);
    holdInside();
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
