#pragma once

#define ZX_USE_UTF8 // Result::text() and ecLevel() as UTF-8

#include "qr/QRProController.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

#include <QImage>
#include <QPainter>
#include <QSignalSpy>

namespace velmora::test {

// What ZXing's reader finds in a picture, independently of the component under test.
inline ZXing::Result readPicture(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGBX8888);
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    return ZXing::ReadBarcode(
        ZXing::ImageView(rgb.constBits(), rgb.width(), rgb.height(), ZXing::ImageFormat::RGBX, int(rgb.bytesPerLine())),
        hints);
}

inline QString readText(const QImage& picture)
{
    const ZXing::Result result = readPicture(picture);
    return result.isValid() ? QString::fromStdString(result.text()) : QStringLiteral("<nothing>");
}

// The QR picture of a text (or its picture in another symbology), as an encoding-only component
// makes it.
inline QImage qrPicture(const QString& text, int side, QRProController::Format format = QRProController::Format::QRCode)
{
    QRProController qr;
    qr.enableDecoding = false;
    qr.eCodeFormat = format;
    qr.e_QRCodeWidth = side;
    qr.e_QRCodeHeight = side;
    QSignalSpy finished(&qr, &QRProController::onQREncodeFinished);
    if (qr.Encode(text) != 0 || finished.count() != 1)
        return {};
    return finished.at(0).at(0).value<QImage>();
}

// A camera frame: white, with the picture in its middle.
inline QImage frameAround(const QImage& picture, QSize size = { 640, 480 })
{
    QImage frame(size, QImage::Format_RGB32);
    frame.fill(Qt::white);
    QPainter painter(&frame);
    painter.drawImage((size.width() - picture.width()) / 2, (size.height() - picture.height()) / 2, picture);
    return frame;
}

// The QR picture of a text drawn by ZXing itself: no client encoder, and so no barcode plug-in,
// takes part.
inline QImage referenceQrPicture(const QString& text, int side)
{
    const ZXing::BitMatrix matrix
        = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).encode(text.toStdWString(), side, side);
    QImage picture(matrix.width(), matrix.height(), QImage::Format_RGB32);
    for (int y = 0; y < matrix.height(); ++y) {
        for (int x = 0; x < matrix.width(); ++x)
            picture.setPixel(x, y, matrix.get(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
    return picture;
}

} // namespace velmora::test
