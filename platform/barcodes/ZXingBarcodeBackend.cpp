/*
 * Writes and reads barcodes with ZXing, converting between its types and Qt's at the edges. Encode
 * turns a text into a bit matrix and paints that as a QImage; Read lays a view over a grey
 * picture's pixels and returns the text found. ZXing can throw, so both catch the exception and
 * pass its message on through tell(). The define has to come before the ZXing headers, since they
 * choose the return type of Result::text() by it.
 */
#define ZX_USE_UTF8 // Result::text() as UTF-8

#include "platform/barcodes/ZXingBarcodeBackend.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

#include <exception>

namespace velmora {

namespace {

ZXing::BarcodeFormat formatOf(BarcodeBackend::Symbology symbology)
{
    switch (symbology) {
    case BarcodeBackend::Symbology::QRCode:
        return ZXing::BarcodeFormat::QRCode;
    case BarcodeBackend::Symbology::Code39:
        return ZXing::BarcodeFormat::Code39;
    case BarcodeBackend::Symbology::Code128:
        return ZXing::BarcodeFormat::Code128;
    case BarcodeBackend::Symbology::EAN8:
        return ZXing::BarcodeFormat::EAN8;
    case BarcodeBackend::Symbology::EAN13:
        return ZXing::BarcodeFormat::EAN13;
    }
    // Reached only by a value that is not a single listed symbology, such as two flags combined.
    return ZXing::BarcodeFormat::None;
}

// Translates flag by flag, as the two libraries number their formats independently: QRCode with
// EAN13 gives ZXing's QRCode and EAN13 bits.
ZXing::BarcodeFormats formatsOf(BarcodeBackend::Symbologies symbologies)
{
    ZXing::BarcodeFormats formats;
    for (auto symbology : { BarcodeBackend::Symbology::QRCode, BarcodeBackend::Symbology::Code39,
             BarcodeBackend::Symbology::Code128, BarcodeBackend::Symbology::EAN8, BarcodeBackend::Symbology::EAN13 }) {
        if (symbologies.testFlag(symbology))
            formats |= formatOf(symbology);
    }
    return formats;
}

QImage pictureOf(const ZXing::BitMatrix& matrix)
{
    // RGB32 holds one QRgb per pixel, which is what allows the cast of each scan line below.
    QImage picture(matrix.width(), matrix.height(), QImage::Format_RGB32);
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < matrix.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < matrix.width(); ++x)
            line[x] = matrix.get(x, y) ? black : white;
    }
    return picture;
}

void tell(QString* error, const std::exception& e)
{
    // error may be null when the caller wants no reason; an exception with an empty message gets a
    // general one.
    if (error)
        *error = *e.what() ? QString::fromUtf8(e.what()) : QStringLiteral("the barcode library failed");
}

} // namespace

QImage ZXingBarcodeBackend::Encode(
    const QString& text, Symbology symbology, QSize size, int errorCorrection, QString* error)
{
    try {
        const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(formatOf(symbology))
                                            .setEncoding(ZXing::CharacterSet::UTF8)
                                            .setEccLevel(errorCorrection)
                                            .encode(text.toStdWString(), size.width(), size.height());
        return pictureOf(matrix);
    } catch (const std::exception& e) {
        tell(error, e); // a text beyond the largest symbol, or a size the writer cannot draw
        return {};
    }
}

// The picture is already at the size to read, so the reader does not shrink it again; a QR code
// is found at any turn without rotating the picture, a linear one needs the rotations.
std::optional<QString> ZXingBarcodeBackend::Read(
    const QImage& grey, Symbologies symbologies, bool tryHarder, QString* error) const
{
    // Converts only when needed. The copy must live as long as the view below, which points into
    // its pixels.
    const QImage lum
        = grey.format() == QImage::Format_Grayscale8 ? grey : grey.convertToFormat(QImage::Format_Grayscale8);
    // A null picture is answered like one without a code, leaving error untouched.
    if (lum.isNull())
        return std::nullopt;
    try {
        ZXing::DecodeHints hints;
        hints.setFormats(formatsOf(symbologies)).setTryHarder(tryHarder).setTryDownscale(false);
        // Rotation is off only when QR is the sole symbology asked for; QR together with EAN13
        // turns it on.
        hints.setTryRotate(symbologies != Symbologies(Symbology::QRCode));
        // The row stride is passed because QImage pads rows to four bytes: a grey row 101 pixels
        // wide takes 104.
        const ZXing::ImageView view(
            lum.constBits(), lum.width(), lum.height(), ZXing::ImageFormat::Lum, int(lum.bytesPerLine()));
        const ZXing::Result result = ZXing::ReadBarcode(view, hints);
        // Finding no code is a normal outcome, so no error is set.
        if (!result.isValid())
            return std::nullopt;
        return QString::fromStdString(result.text());
    } catch (const std::exception& e) {
        tell(error, e);
        return std::nullopt;
    }
}

} // namespace velmora
