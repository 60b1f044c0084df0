#define ZX_USE_UTF8 // Result::text() as UTF-8

#include "qr/QRProController.h"

#include "platform/CameraFeed.h"
#include "time/Clock.h"
#include "ui/Widget.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

Q_LOGGING_CATEGORY(lcQr, "velmora.qr")

namespace velmora {

namespace {

constexpr int kFramesPerPass = 15;
constexpr int kSmallestCamera = 100;
constexpr int kPermissionSettleMs = 100;
constexpr int kCode128MaxLength = 80;
constexpr int kHighestErrorCorrection = 8; // ZXing's 0...8 scale; 7 and 8 select level H

bool allDigits(const QString& text)
{
    static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+")));
    return digits.match(text).hasMatch();
}

bool lettersAndDigits(const QString& text)
{
    static const QRegularExpression alnum(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9]+")));
    return alnum.match(text).hasMatch();
}

// The reader is handed grey pictures of at most this side: a pass over a 720 px square then reads
// a quarter of its pixels, and a code of 21 modules still gets about two pixels a module when it
// fills a third of the square.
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
    std::vector<quint32> pairs(static_cast<size_t>(width)), greens(static_cast<size_t>(width));
    for (int y = 0; y < grey.height(); ++y) {
        std::fill(pairs.begin(), pairs.end(), 0u);
        std::fill(greens.begin(), greens.end(), 0u);
        for (int dy = 0; dy < step; ++dy) {
            const auto* line = reinterpret_cast<const quint32*>(frame.constScanLine(origin.y() + y * step + dy));
            line += origin.x();
            for (int x = 0; x < width; ++x) {
                quint32 pair = 0, green = 0;
                for (int dx = 0; dx < step; ++dx, ++line) {
                    pair += *line & 0x00ff00ffu;
                    green += (*line >> 8) & 0xffu;
                }
                pairs[size_t(x)] += pair;
                greens[size_t(x)] += green;
            }
        }
        uchar* out = grey.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const uint low = pairs[size_t(x)] & 0xffffu, high = pairs[size_t(x)] >> 16;
            out[x] = redLow ? toGrey(low, greens[size_t(x)], high) : toGrey(high, greens[size_t(x)], low);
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

template <bool redLow>
QImage shrunkFourBytes(const QImage& frame, QPoint origin, int side, int step)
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

// The linear symbologies this component also makes; a code is a QR code almost always.
const ZXing::BarcodeFormats kLinearFormats = ZXing::BarcodeFormat::Code128 | ZXing::BarcodeFormat::Code39
    | ZXing::BarcodeFormat::EAN8 | ZXing::BarcodeFormat::EAN13;

// The grey picture is already at the size to read, so the reader does not shrink it again; a QR
// code is found at any turn without rotating the picture, a linear one needs the rotations.
std::optional<QString> readGrey(const QImage& grey, ZXing::BarcodeFormats formats, bool tryHarder)
{
    if (grey.isNull())
        return std::nullopt;
    ZXing::DecodeHints hints;
    hints.setFormats(formats).setTryHarder(tryHarder).setTryDownscale(false);
    hints.setTryRotate(formats != ZXing::BarcodeFormat::QRCode);
    const ZXing::ImageView view(
        grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return std::nullopt;
    return QString::fromStdString(result.text());
}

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
    try {
        std::optional<QString> text = readGrey(sample.square, ZXing::BarcodeFormat::QRCode, true);
        if (!text)
            text = readGrey(sample.square, kLinearFormats, false);
        if (!text)
            text = readGrey(sample.middle, ZXing::BarcodeFormat::QRCode, true);
        for (QImage* grey : { &sample.square, &sample.middle }) {
            if (text)
                break;
            grey->invertPixels();
            text = readGrey(*grey, ZXing::BarcodeFormat::QRCode, false);
        }
        if (!text)
            return { PassResult::Kind::NoSymbol, {} };
        return { PassResult::Kind::Found, *text };
    } catch (const std::exception& e) {
        qCWarning(lcQr) << "decoding failed:" << e.what();
        return { PassResult::Kind::Failed, {} };
    }
}

QRProController::QRProController(QObject* parent)
    : QObject(parent)
{
    connect(&m_pass, &QFutureWatcher<PassResult>::finished, this, &QRProController::finishPass);
}

QRProController::~QRProController() = default;

void QRProController::setCamera(CameraFeed* camera)
{
    disconnect(m_permissionAnswer);
    m_awaitingPermission = false;
    m_camera = camera;
    if (camera)
        m_permissionAnswer = connect(camera, &CameraFeed::permissionAnswered, this, &QRProController::answerPermission);
}

CameraFeed* QRProController::camera() const
{
    return m_camera;
}

void QRProController::Open()
{
    if (enableEncoding) {
        const int side = std::clamp(std::min(e_QRCodeWidth, e_QRCodeHeight), 128, 1024);
        e_QRCodeWidth = side;
        e_QRCodeHeight = side;
    }
}

int QRProController::Encode(const QString& text)
{
    QString content = text;
    ZXing::BarcodeFormat format = ZXing::BarcodeFormat::QRCode;
    int width = e_QRCodeWidth;
    int height = e_QRCodeHeight;
    switch (eCodeFormat) {
    case Format::QRCode:
        break;
    case Format::Code39:
        if (!allDigits(text))
            return -39;
        format = ZXing::BarcodeFormat::Code39;
        height = e_QRCodeHeight / 2;
        break;
    case Format::Code128:
        if (!lettersAndDigits(text) || text.size() > kCode128MaxLength)
            return -128;
        format = ZXing::BarcodeFormat::Code128;
        height = e_QRCodeWidth / 2;
        break;
    case Format::EAN8:
        if (!allDigits(text) || (text.size() != 7 && text.size() != 8))
            return -8;
        content = text.left(7); // the encoder adds the check digit
        format = ZXing::BarcodeFormat::EAN8;
        height = e_QRCodeWidth / 2;
        break;
    case Format::EAN13:
        if (!allDigits(text) || (text.size() != 12 && text.size() != 13))
            return -13;
        content = text.left(12);
        format = ZXing::BarcodeFormat::EAN13;
        height = e_QRCodeWidth / 2;
        break;
    case Format::None:
        return -1;
    }

    ZXing::BitMatrix matrix;
    try {
        matrix = ZXing::MultiFormatWriter(format)
                     .setEncoding(ZXing::CharacterSet::UTF8)
                     .setEccLevel(kHighestErrorCorrection)
                     .encode(content.toStdWString(), width, height);
    } catch (const std::exception& e) {
        // A text beyond the largest symbol, or a size the writer cannot draw.
        qCWarning(lcQr) << "no symbol for a text of" << text.size() << "characters:" << e.what();
        return -1;
    }

    QImage picture(matrix.width(), matrix.height(), QImage::Format_RGB32);
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < matrix.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < matrix.width(); ++x)
            line[x] = matrix.get(x, y) ? black : white;
    }
    if (eCodeFormat == Format::QRCode)
        drawLogo(picture);
    m_picture = picture;
    emit onQREncodeFinished(m_picture);
    return 0;
}

void QRProController::drawLogo(QImage& picture) const
{
    if (e_QRLogoTex.isNull())
        return;
    const int largest = std::max(e_QRLogoTex.width(), e_QRLogoTex.height());
    const float allowed = e_EmbedLogoRatio * float(picture.width());
    QImage logo = e_QRLogoTex.convertToFormat(QImage::Format_RGBA8888);
    if (allowed < float(largest)) {
        const float factor = allowed / float(largest);
        const int w = int(float(logo.width()) * factor);
        const int h = int(float(logo.height()) * factor);
        if (w <= 0 || h <= 0)
            return;
        logo = logo.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    const int left = (picture.width() - logo.width()) / 2;
    const int top = (picture.height() - logo.height()) / 2;
    for (int y = 0; y < logo.height(); ++y) {
        const int py = top + y;
        if (py < 0 || py >= picture.height())
            continue;
        const uchar* source = logo.constScanLine(y);
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(py));
        for (int x = 0; x < logo.width(); ++x) {
            const int px = left + x;
            if (px < 0 || px >= picture.width())
                continue;
            const uchar* l = source + 4 * x; // R, G, B, A
            const float a = float(l[3]) / 255.0f;
            const QRgb s = line[px];
            const auto mix = [a](int from, int to) { return qRound(float(from) + float(to - from) * a); };
            line[px] = qRgb(mix(qRed(s), l[0]), mix(qGreen(s), l[1]), mix(qBlue(s), l[2]));
        }
    }
}

void QRProController::StartDecode()
{
    StartCamera();
    m_decoding = false;
    m_tempDecodeing = false;
    m_frameCount = 0; // the next frame is decoded
    ++m_generation;
}

void QRProController::StopDecode()
{
    m_decoding = true;
    m_tempDecodeing = true;
    ++m_generation;
    StopCamera();
}

void QRProController::StartCamera()
{
    if (!m_camera)
        return;
    if (m_camera->permission() != CameraFeed::Permission::Granted) {
        if (!m_awaitingPermission) {
            m_awaitingPermission = true;
            m_camera->requestPermission();
        }
        return;
    }
    if (!m_camera->isPlaying()) {
        m_camera->play();
        m_frameCount = 0; // a code already in view is read on the camera's first frame
    }
}

void QRProController::answerPermission(bool granted)
{
    if (!m_awaitingPermission)
        return;
    m_awaitingPermission = false;
    if (granted)
        Clock::singleShot(this, kPermissionSettleMs, [this] { StartCamera(); });
}

void QRProController::StopCamera()
{
    if (m_camera && m_camera->isPlaying())
        m_camera->stop();
    if (textureCamera && textureCamera->shown())
        textureCamera->setPicture(QImage());
}

void QRProController::FlashLight(bool on)
{
    flashLight = on;
    if (nativeCamera && m_camera && m_camera->isPlaying())
        m_camera->setTorch(on);
}

void QRProController::OnFrame()
{
    const bool playing = m_camera && m_camera->isPlaying();
    if (playing && textureCamera && textureCamera->shown())
        textureCamera->setPicture(m_camera->currentFrame());
    if (!enableDecoding)
        return;
    if (m_frameCount++ % kFramesPerPass != 0)
        return;
    if (playing && !m_decoding && !startPass())
        m_frameCount = 0; // this frame could not be sampled: the next one tries
    if (m_decoding)
        reportFound();
    else
        m_tempDecodeing = false;
}

void QRProController::reportFound()
{
    if (m_tempDecodeing)
        return;
    m_tempDecodeing = true;
    emit onQRScanFinished(m_dataText);
}

bool QRProController::startPass()
{
    if (m_passRunning)
        return m_passGeneration == m_generation;
    const QSize size = m_camera->size();
    const int w = size.width();
    const int h = size.height();
    if (w < kSmallestCamera || h < kSmallestCamera)
        return false;
    if (!m_blockWidthSet && w > kSmallestCamera && h > kSmallestCamera) {
        m_blockWidth = std::min(w, h);
        m_blockWidthSet = true;
    }
    const QImage frame = m_camera->currentFrame();
    if (frame.isNull())
        return false;
    Sample sample = SampleSquare(frame, m_blockWidth);

    ++m_passes;
    m_passRunning = true;
    m_passGeneration = m_generation;
    m_pass.setFuture(QtConcurrent::run([sample = std::move(sample)] { return DecodeSample(sample); }));
    return true;
}

void QRProController::finishPass()
{
    m_passRunning = false;
    const PassResult result = m_pass.result();
    if (m_passGeneration != m_generation)
        return; // started before the last StartDecode or StopDecode
    switch (result.kind) {
    case PassResult::Kind::Found:
        m_dataText = result.text;
        m_decoding = true;
        reportFound(); // now, not on the next sampled frame a whole interval later
        break;
    case PassResult::Kind::Failed:
        m_decoding = false;
        break;
    case PassResult::Kind::NoSymbol:
        break;
    }
}

} // namespace velmora
