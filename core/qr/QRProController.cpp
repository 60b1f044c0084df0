/*
 * Draws texts as QR or linear code pictures and reads codes from camera frames. Encode does its
 * work within the call. Scanning is driven by OnFrame: startPass samples a frame and hands the
 * sample to a worker, finishPass takes the result back, and reportFound emits the text. A found
 * text raises m_decoding, which holds off further passes until StartDecode lowers it.
 */
#include "qr/QRProController.h"

#include "platform/BarcodeBackend.h"
#include "platform/CameraFeed.h"
#include "time/Clock.h"
#include "ui/Widget.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

// Defined at global scope because the decoding half declares the same category there, outside the
// namespace.
Q_LOGGING_CATEGORY(lcQr, "velmora.qr")

namespace velmora {

namespace {

constexpr int kSmallestCamera = 100;
constexpr int kPermissionSettleMs = 100;
constexpr int kCode128MaxLength = 80;
constexpr int kHighestErrorCorrection = 8; // the writer's 0...8 scale; 7 and 8 select level H

bool allDigits(const QString& text)
{
    // The pattern is anchored and needs one character at least, so an empty text is refused along
    // with a mixed one.
    static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]+")));
    return digits.match(text).hasMatch();
}

bool lettersAndDigits(const QString& text)
{
    static const QRegularExpression alnum(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9]+")));
    return alnum.match(text).hasMatch();
}

} // namespace

QRProController::QRProController(QObject* parent)
    : QObject(parent)
{
    // The watcher emits in the thread it lives in, so finishPass shares its members with OnFrame
    // without a lock.
    connect(&m_pass, &QFutureWatcher<PassResult>::finished, this, &QRProController::finishPass);
}

QRProController::~QRProController() = default;

void QRProController::setCamera(CameraFeed* camera)
{
    // The former camera's answer must not count for the new one, and a request still pending there
    // must not keep the new camera from asking.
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
        // The smaller side decides before the bounds apply: 512 x 90 becomes 128 x 128.
        const int side = std::clamp(std::min(e_QRCodeWidth, e_QRCodeHeight), 128, 1024);
        e_QRCodeWidth = side;
        e_QRCodeHeight = side;
    }
}

// The bytes the largest QR symbol (version 40) holds at the highest error correction.
constexpr int kQrMostBytes = 1273;

int QRProController::Encode(const QString& text)
{
    using Symbology = BarcodeBackend::Symbology;
    QString content = text;
    Symbology symbology = Symbology::QRCode;
    int width = e_QRCodeWidth;
    int height = e_QRCodeHeight;
    switch (eCodeFormat) {
    // The character count is tested first because UTF-8 never takes fewer bytes than QString has
    // units, so a huge text is refused unconverted. The byte count catches the rest: 700 times "ñ"
    // is 1400 bytes.
    case Format::QRCode:
        // Longer than the largest symbol holds: no symbol, and the writer takes more than a frame
        // to find that out.
        if (text.size() > kQrMostBytes || text.toUtf8().size() > kQrMostBytes) {
            qCWarning(lcQr) << "no symbol for a text of" << text.size() << "characters";
            return -1;
        }
        break;
    case Format::Code39:
        if (!allDigits(text))
            return -39;
        symbology = Symbology::Code39;
        height = e_QRCodeHeight / 2;
        break;
    case Format::Code128:
        if (!lettersAndDigits(text) || text.size() > kCode128MaxLength)
            return -128;
        symbology = Symbology::Code128;
        height = e_QRCodeWidth / 2;
        break;
    case Format::EAN8:
        if (!allDigits(text) || (text.size() != 7 && text.size() != 8))
            return -8;
        content = text.left(7); // the encoder adds the check digit
        symbology = Symbology::EAN8;
        height = e_QRCodeWidth / 2;
        break;
    case Format::EAN13:
        if (!allDigits(text) || (text.size() != 12 && text.size() != 13))
            return -13;
        // A 13th digit is not used: texts that share their first 12 digits make the same symbol.
        content = text.left(12);
        symbology = Symbology::EAN13;
        height = e_QRCodeWidth / 2;
        break;
    case Format::None:
        return -1;
    }

    BarcodeBackend* writer = Barcodes();
    if (!writer)
        return -1; // without the barcode plug-in, whose loading logged why
    QString error;
    QImage picture = writer->Encode(content, symbology, QSize(width, height), kHighestErrorCorrection, &error);
    if (picture.isNull()) {
        qCWarning(lcQr).noquote() << "no symbol for a text of" << text.size() << "characters:" << error;
        return -1;
    }
    // drawLogo writes the scan lines as QRgb words, which needs 32 bits a pixel.
    picture.convertTo(QImage::Format_RGB32);
    if (eCodeFormat == Format::QRCode)
        drawLogo(picture);
    m_picture = picture;
    emit onQREncodeFinished(m_picture);
    return 0;
}

// Centres the logo over the symbol, shrunk if needed but never enlarged, and blends it by its
// alpha.
void QRProController::drawLogo(QImage& picture) const
{
    if (e_QRLogoTex.isNull())
        return;
    const int largest = std::max(e_QRLogoTex.width(), e_QRLogoTex.height());
    const float allowed = e_EmbedLogoRatio * float(picture.width());
    QImage logo = e_QRLogoTex.convertToFormat(QImage::Format_RGBA8888);
    if (allowed < float(largest)) {
        // With a ratio of 0.2 and a picture 512 wide, 102.4 pixels are allowed: a 256 x 128 logo
        // gets the factor 0.4 and becomes 102 x 51. A very thin logo can round down to no height,
        // and is then left out.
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
        // The allowance comes from the picture's width alone, so a logo can be taller than a flat
        // picture: 200 rows over 100 give a top of -50, and the rows outside are skipped.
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

// The flags are lowered even if the camera still waits for permission; reading then begins with
// the first frames after it plays.
void QRProController::StartDecode()
{
    StartCamera();
    m_decoding = false;
    m_tempDecodeing = false;
    ++m_generation;
}

void QRProController::StopDecode()
{
    // Both flags go up: the first stops new passes, the second keeps OnFrame from reporting the
    // previous text again.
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
        // Repeated calls while the question is open ask only once; after a refusal the next call
        // asks again.
        if (!m_awaitingPermission) {
            m_awaitingPermission = true;
            m_camera->requestPermission();
        }
        return;
    }
    if (!m_camera->isPlaying())
        m_camera->play();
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
    // A pass costs a millisecond or two: every frame that comes while none runs is read, so a
    // code is read on the first frame that holds it whole, or on the next one.
    if (playing && !m_decoding && !m_passRunning)
        startPass();
    // After a find this is normally a no-op, since finishPass has reported already. While scanning
    // goes on, the flag is kept down for the next text.
    if (m_decoding)
        reportFound();
    else
        m_tempDecodeing = false;
}

void QRProController::reportFound()
{
    if (m_tempDecodeing)
        return;
    // Raised before the signal, so a slot that runs OnFrame causes no second report, and a
    // StartDecode from a slot keeps its reset.
    m_tempDecodeing = true;
    emit onQRScanFinished(m_dataText);
}

void QRProController::startPass()
{
    const QSize size = m_camera->size();
    const int w = size.width();
    const int h = size.height();
    if (w < kSmallestCamera || h < kSmallestCamera)
        return;
    // The first usable frame size fixes the side for good: 1280 x 720 gives 720. SampleSquare
    // bounds it again if a later frame is smaller.
    if (!m_blockWidthSet && w > kSmallestCamera && h > kSmallestCamera) {
        m_blockWidth = std::min(w, h);
        m_blockWidthSet = true;
    }
    const QImage frame = m_camera->currentFrame();
    if (frame.isNull())
        return;
    Sample sample = SampleSquare(frame, m_blockWidth);
    Barcodes(); // loaded here, on the interface thread, rather than by the worker

    ++m_passes;
    m_passRunning = true;
    m_passGeneration = m_generation;
    // The worker owns its sample and calls a static method, so it touches no field of the
    // controller.
    m_pass.setFuture(QtConcurrent::run([sample = std::move(sample)] { return DecodeSample(sample); }));
}

void QRProController::finishPass()
{
    // Lowered before the generation check; otherwise a dropped pass would block every later one.
    m_passRunning = false;
    const PassResult result = m_pass.result();
    if (m_passGeneration != m_generation)
        return; // started before the last StartDecode or StopDecode
    switch (result.kind) {
    case PassResult::Kind::Found:
        m_dataText = result.text;
        // Set before the report, because a slot may call StartDecode; raising the flag afterwards
        // would stop the scan just restarted.
        m_decoding = true;
        reportFound(); // now, not on the next sampled frame a whole interval later
        break;
    case PassResult::Kind::Failed:
        m_decoding = false;
        break;
    // No flag changes, so the next frame starts another pass.
    case PassResult::Kind::NoSymbol:
        break;
    }
}

} // namespace velmora
