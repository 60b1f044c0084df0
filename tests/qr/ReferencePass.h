#pragma once

#define ZX_USE_UTF8 // Result::text() as UTF-8

#include "qr/QRProController.h"

#include <ZXing/ReadBarcode.h>

#include <QImage>

#include <algorithm>

namespace velmora::test {

// The decoding pass the camera path ran before its grey sample, kept as the yardstick of speed
// and of reading: the frame's centred square copied and converted to RGBX, read for every
// symbology at full size with rotations and the reader's own downscaling, and, when nothing is
// found, inverted and read again for QR codes.
inline QRProController::PassResult referencePass(const QImage& frame)
{
    const int side = std::min(frame.width(), frame.height());
    QImage square = frame.copy((frame.width() - side) / 2, (frame.height() - side) / 2, side, side)
                        .convertToFormat(QImage::Format_RGBX8888);
    const auto read = [&square](ZXing::BarcodeFormats formats) {
        ZXing::DecodeHints hints;
        hints.setTryHarder(true).setTryRotate(true).setFormats(formats);
        return ZXing::ReadBarcode(ZXing::ImageView(square.constBits(), square.width(), square.height(),
                                      ZXing::ImageFormat::RGBX, int(square.bytesPerLine())),
            hints);
    };
    ZXing::Result result = read({});
    if (!result.isValid()) {
        square.invertPixels();
        result = read(ZXing::BarcodeFormat::QRCode);
    }
    if (!result.isValid())
        return { QRProController::PassResult::Kind::NoSymbol, {} };
    return { QRProController::PassResult::Kind::Found, QString::fromStdString(result.text()) };
}

} // namespace velmora::test
