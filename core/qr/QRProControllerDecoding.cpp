// The decoding pass: the grey sample of the camera square (interface thread) and its read (worker).

#include "qr/QRProController.h"

#include "platform/BarcodeBackend.h"

#include <QLoggingCategory>

#include <algorithm>
#include <optional>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcQr)

namespace velmora {

namespace {

// The reader is handed grey pictures of at most this side: a pass over a 720 px square then reads
// a quarter of its pixels, and a code of 21 modules with its quiet zone still gets two grey pixels
// a module from 116 frame pixels up.
constexpr int kReadSide = 360;
// When the square is shrunk, its middle is also read at full resolution, for the codes too far
// away to survive the shrinking; the guard aims the middle of the picture at the code.
constexpr int kMiddleSide = 240;

// Steps of at most 16 pixels keep each channel's sum of a 16 x 16 block within 16 bits.
constexpr int kLargestStep = 16;

// The grey level the reader itself would compute, (306 R + 601 G + 117 B) / 1024, of the mean of
// `count` pixels from their channel sums, with a multiplication instead of a division.
class BlockGrey {
public:
    explicit BlockGrey(uint count)
        : m_count(count)
        , m_reciprocal((quint64(1) << 32) / (1024 * quint64(count)) + 1)
    {
    }
    uchar operator()(uint r, uint g, uint b) const
    {
        const quint64 weighted = 306 * r + 601 * g + 117 * b + 512 * m_count;
        return uchar(std::min<quint64>((weighted * m_reciprocal) >> 32, 255));
    }

private:
    uint m_count;
    quint64 m_reciprocal;
};

// A grey picture of `side` / `step` pixels, each the mean of a step x step block of the square of
// `side` pixels at `origin` of a frame of four bytes a pixel. Two channels are summed together in
// the halves of one word (bits 0 and 16), the third alone; `redLow` says which half holds red.
// `fixedStep` > 0 is the step known when compiling, for the usual small steps, whose inner loop
// the compiler then unrolls.
template <bool redLow, int fixedStep>
QImage shrunkFourBytes(const QImage& frame, QPoint origin, int side, int runtimeStep)
{
    const int step = fixedStep > 0 ? fixedStep : runtimeStep;
    QImage grey(side / step, side / step, QImage::Format_Grayscale8);
    const int width = grey.width();
    const BlockGrey toGrey(uint(step * step));
    std::vector<const quint32*> lines(static_cast<size_t>(step));
    for (int y = 0; y < grey.height(); ++y) {
        for (int dy = 0; dy < step; ++dy) {
            const uchar* line = frame.constScanLine(origin.y() + y * step + dy);
            lines[size_t(dy)] = reinterpret_cast<const quint32*>(line) + origin.x();
        }
        uchar* out = grey.scanLine(y);
        for (int x = 0; x < width; ++x) {
            quint32 pair = 0, green = 0;
            for (int dy = 0; dy < step; ++dy) {
                const quint32* block = lines[size_t(dy)] + x * step;
                for (int dx = 0; dx < step; ++dx) {
                    pair += block[dx] & 0x00ff00ffu;
                    green += (block[dx] >> 8) & 0xffu;
                }
            }
            const uint low = pair & 0xffffu, high = pair >> 16;
            out[x] = redLow ? toGrey(low, green, high) : toGrey(high, green, low);
        }
    }
    return grey;
}

QImage shrunkGrey(const QImage& frame, QPoint origin, int side, int step)
{
    QImage grey(side / step, side / step, QImage::Format_Grayscale8);
    const uint count = uint(step * step);
    for (int y = 0; y < grey.height(); ++y) {
        uchar* out = grey.scanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            uint sum = 0;
            for (int dy = 0; dy < step; ++dy) {
                const uchar* line = frame.constScanLine(origin.y() + y * step + dy) + origin.x() + x * step;
                for (int dx = 0; dx < step; ++dx)
                    sum += line[dx];
            }
            out[x] = uchar(sum / count);
        }
    }
    return grey;
}

template <bool redLow> QImage shrunkFourBytes(const QImage& frame, QPoint origin, int side, int step)
{
    switch (step) {
    case 1:
        return shrunkFourBytes<redLow, 1>(frame, origin, side, step);
    case 2:
        return shrunkFourBytes<redLow, 2>(frame, origin, side, step);
    case 3:
        return shrunkFourBytes<redLow, 3>(frame, origin, side, step);
    default:
        return shrunkFourBytes<redLow, 0>(frame, origin, side, step);
    }
}

QImage greySquare(const QImage& frame, QPoint origin, int side, int step)
{
    switch (frame.format()) {
    case QImage::Format_RGB32: // 0xAARRGGBB words
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return shrunkFourBytes<false>(frame, origin, side, step);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    case QImage::Format_RGBX8888: // the bytes R, G, B, A: red in the low byte of a word
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return shrunkFourBytes<true>(frame, origin, side, step);
#endif
    case QImage::Format_Grayscale8:
        return shrunkGrey(frame, origin, side, step);
    default: // a format cameras seldom deliver: only the square is converted
        return shrunkFourBytes<false>(
            frame.copy(QRect(origin, QSize(side, side))).convertToFormat(QImage::Format_RGB32), {}, side, step);
    }
}

using Symbology = BarcodeBackend::Symbology;

// The linear symbologies this component also makes; a code is a QR code almost always.
constexpr BarcodeBackend::Symbologies kLinearFormats
    = BarcodeBackend::Symbologies(Symbology::Code128) | Symbology::Code39 | Symbology::EAN8 | Symbology::EAN13;

// The reads of one pass; after the reader fails once, the pass reads nothing more.
class SampleReader {
public:
    explicit SampleReader(const BarcodeBackend& reader)
        : m_reader(reader)
    {
    }
    std::optional<QString> operator()(const QImage& grey, BarcodeBackend::Symbologies formats, bool tryHarder)
    {
        if (grey.isNull() || failed())
            return std::nullopt;
        return m_reader.Read(grey, formats, tryHarder, &m_error);
    }
    bool failed() const { return !m_error.isEmpty(); }
    const QString& error() const { return m_error; }

private:
    const BarcodeBackend& m_reader;
    QString m_error;
};

} // namespace

QRProController::Sample QRProController::SampleSquare(const QImage& frame, int side)
{
    side = std::min({ side, frame.width(), frame.height() });
    if (side <= 0)
        return {};
    const QPoint origin((frame.width() - side) / 2, (frame.height() - side) / 2);
    const int step = std::clamp(side / kReadSide, 1, kLargestStep);
    Sample sample;
    sample.square = greySquare(frame, origin, side, step);
    if (step > 1) {
        const int middle = std::min(kMiddleSide, side);
        sample.middle = greySquare(frame, origin + QPoint(side - middle, side - middle) / 2, middle, 1);
    }
    return sample;
}

// QR codes get the reader's harder search over the shrunk square and its middle; the linear
// symbologies only the plain search, which costs next to nothing (the harder one scans every
// line of the picture in four turns). This version of the reader does not look for
// light-on-dark codes itself, so a sample without a code is read again inverted, for QR codes
// with the plain search: inverting the small grey sample costs next to nothing, and a phone's
// screen in dark mode shows a sharp, high-contrast code.
QRProController::PassResult QRProController::DecodeSample(Sample sample)
{
    const BarcodeBackend* barcodes = Barcodes();
    if (!barcodes)
        return { PassResult::Kind::Failed, {} }; // without the barcode plug-in, whose loading logged why
    SampleReader read(*barcodes);
    std::optional<QString> text = read(sample.square, Symbology::QRCode, true);
    if (!text)
        text = read(sample.square, kLinearFormats, false);
    if (!text)
        text = read(sample.middle, Symbology::QRCode, true);
    for (QImage* grey : { &sample.square, &sample.middle }) {
        if (text || read.failed())
            break;
        grey->invertPixels();
        text = read(*grey, Symbology::QRCode, false);
    }
    if (text)
        return { PassResult::Kind::Found, *text };
    if (read.failed()) {
        qCWarning(lcQr).noquote() << "decoding failed:" << read.error();
        return { PassResult::Kind::Failed, {} };
    }
    return { PassResult::Kind::NoSymbol, {} };
}

} // namespace velmora
