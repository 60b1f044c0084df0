// The QR component's own costs, as shares of the interval between two decoding passes (15
// frames at 60 fps, 250 ms): one decoding pass over the centred square of a 1280 x 720 camera
// frame that holds a code, the same pass over a frame without any code (the common case at the
// gate), and the encoding of a six-character code to 512 px with a logo. Medians over runs.

#include "QrPictures.h"

#include "qr/QRProController.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace velmora;

namespace {

constexpr double kPassIntervalMs = 15.0 * 1000.0 / 60.0; // 250 ms
constexpr double kDecodeBudget = 0.25;
constexpr QSize kFrameSize(1280, 720);
const QString kCode = QStringLiteral("K7M2QX");

// A gate scene without a code: a sky-to-ground gradient with a few cars, posts and signs, the
// same for every run.
QImage gateScene()
{
    QImage frame(kFrameSize, QImage::Format_RGB32);
    QPainter painter(&frame);
    QLinearGradient light(0, 0, 0, kFrameSize.height());
    light.setColorAt(0, QColor(150, 180, 210));
    light.setColorAt(1, QColor(70, 70, 60));
    painter.fillRect(frame.rect(), light);
    QRandomGenerator random(20261224);
    for (int i = 0; i < 40; ++i) {
        painter.setBrush(QColor::fromRgb(random.bounded(256), random.bounded(256), random.bounded(256)));
        painter.setPen(Qt::NoPen);
        const QRect shape(random.bounded(kFrameSize.width()), random.bounded(kFrameSize.height()),
            20 + random.bounded(240), 10 + random.bounded(160));
        if (i % 2)
            painter.drawEllipse(shape);
        else
            painter.drawRect(shape);
    }
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("Sans"), 28));
    painter.drawText(QRect(400, 80, 480, 60), Qt::AlignCenter, QStringLiteral("ACCESO VISITAS"));
    return frame;
}

// The scene with a visitor's phone held up to the camera, its screen showing the code.
QImage gateSceneWithCode()
{
    QImage frame = gateScene();
    const QImage code = test::qrPicture(kCode, 300);
    QPainter painter(&frame);
    painter.fillRect(QRect((kFrameSize.width() - 340) / 2, (kFrameSize.height() - 340) / 2, 340, 340), Qt::white);
    painter.drawImage((kFrameSize.width() - code.width()) / 2, (kFrameSize.height() - code.height()) / 2, code);
    return frame;
}

// A round logo of 256 px with a transparent surround: scaled to 102 px in a 512 px code.
QImage logo()
{
    QImage picture(256, 256, QImage::Format_RGBA8888);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(20, 90, 160));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(picture.rect().adjusted(8, 8, -8, -8));
    return picture;
}

// The pass the camera path runs: the centred square (the frame's height), then the read.
QRProController::PassResult decodingPass(const QImage& frame)
{
    return QRProController::DecodeSample(QRProController::SampleSquare(frame, std::min(frame.width(), frame.height())));
}

double millisecondsOf(const std::function<void()>& work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return double(clock.nsecsElapsed()) / 1e6;
}

struct Spread {
    double min = 0, median = 0, max = 0;
};

Spread spreadOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return { v.front(), v[v.size() / 2], v.back() };
}

void report(const char* what, const Spread& ms, double budget)
{
    const double share = ms.median / kPassIntervalMs;
    std::printf("%-28s median %7.2f ms (min %.2f, max %.2f) = %.3f of the 250 ms interval", what, ms.median, ms.min,
        ms.max, share);
    if (budget > 0)
        std::printf(" (budget %.2f) %s", budget, share <= budget ? "within budget" : "OVER BUDGET");
    std::printf("\n");
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;

    const QImage withCode = gateSceneWithCode();
    const QImage withoutCode = gateScene();
    QRProController encoder;
    encoder.enableDecoding = false;
    encoder.e_QRLogoTex = logo();

    // Each run must see what the camera path would see, or the figures mean nothing.
    const QRProController::PassResult found = decodingPass(withCode);
    if (found.kind != QRProController::PassResult::Kind::Found || found.text != kCode) {
        std::fprintf(stderr, "the frame's code was not read\n");
        return 1;
    }
    if (decodingPass(withoutCode).kind != QRProController::PassResult::Kind::NoSymbol) {
        std::fprintf(stderr, "a code was read in the frame without one\n");
        return 1;
    }
    if (encoder.Encode(kCode) != 0) {
        std::fprintf(stderr, "the code was not encoded\n");
        return 1;
    }

    std::vector<double> decodeCode, decodeEmpty, encode;
    for (int i = 0; i < runs; ++i) { // interleaved, so that all three see the same machine state
        decodeCode.push_back(millisecondsOf([&] { decodingPass(withCode); }));
        decodeEmpty.push_back(millisecondsOf([&] { decodingPass(withoutCode); }));
        encode.push_back(millisecondsOf([&] { encoder.Encode(kCode); }));
    }
    std::printf("QR on a %dx%d frame, %d runs:\n", kFrameSize.width(), kFrameSize.height(), runs);
    report("decoding pass, code in view", spreadOf(decodeCode), kDecodeBudget);
    report("decoding pass, no code", spreadOf(decodeEmpty), 0);
    report("encoding, 512 px with logo", spreadOf(encode), 0);
    return 0;
}
