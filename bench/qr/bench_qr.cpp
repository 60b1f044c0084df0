// The QR component's own costs: one decoding pass over the centred square of a 1280 x 720 camera
// frame that holds a code, the same pass over a frame without any code (the common case at the
// gate), and the encoding of a six-character code to 512 px with a logo; and how many of a set of
// awkward pictures a pass reads. The reference pass (the one the camera path ran before its grey
// sample) is timed interleaved in the same run: budgets are ratios to it.

#include "GateScenes.h"
#include "ReferencePass.h"

#include "qr/QRProController.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace velmora;
using Pass = std::function<QRProController::PassResult(const QImage&)>;

namespace {

constexpr double kFrameMs = 1000.0 / 60.0; // a pass may run on every frame the camera delivers
constexpr QSize kFrameSize = test::kGateFrameSize;
const QString kCode = QStringLiteral("K7M2QX");

// The reference pass took 5.0 ms with a code and 12.5 ms without on a quiet machine; the budgets
// of 10 ms and 5 ms are these ratios to it.
constexpr double kCodeBudget = 10.0 / 5.0;
constexpr double kNoCodeBudget = 5.0 / 12.5;

// The scene with a visitor's phone held up to the camera, its screen showing the code.
QImage gateSceneWithCode()
{
    QImage frame = test::gateScene();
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

// The pass the camera path runs: the sample of the centred square (the frame's height), then the read.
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

void reportTime(const char* what, const Spread& ms)
{
    std::printf("  %-34s median %7.2f ms (min %.2f, max %.2f) = %.3f of a 60 fps frame\n", what, ms.median, ms.min,
        ms.max, ms.median / kFrameMs);
}

// The ratios of the pass to the reference pass, run by run.
void reportRatio(const char* what, const std::vector<double>& pass, const std::vector<double>& reference, double budget)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < pass.size(); ++i)
        ratios.push_back(pass[i] / reference[i]);
    const Spread r = spreadOf(ratios);
    std::printf("  %-34s ratio to the reference: median %.2f (min %.2f, max %.2f), budget %.2f: %s\n", what, r.median,
        r.min, r.max, budget, r.median <= budget ? "within budget" : "OVER BUDGET");
}

bool reads(const Pass& pass, const QImage& frame, const QString& expected)
{
    const QRProController::PassResult result = pass(frame);
    const QString read = result.kind == QRProController::PassResult::Kind::Found ? result.text : QString();
    return read == expected;
}

// How many of the awkward pictures a pass reads as expected; the ones it misses are listed.
void reportAwkwardPictures(const char* what, const Pass& pass, const QList<test::AwkwardPicture>& pictures)
{
    int right = 0;
    QStringList missed;
    for (const test::AwkwardPicture& picture : pictures) {
        if (reads(pass, picture.frame, picture.expected))
            ++right;
        else
            missed << picture.name;
    }
    std::printf(
        "  %-10s %d of %d (%.1f%%)", what, right, int(pictures.size()), 100.0 * right / double(pictures.size()));
    std::printf(missed.isEmpty() ? "\n" : "; missed: %s\n", qPrintable(missed.join(QStringLiteral("; "))));
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;

    const QImage withCode = gateSceneWithCode();
    const QImage withoutCode = test::gateScene();
    QRProController encoder;
    encoder.enableDecoding = false;
    encoder.e_QRLogoTex = logo();

    // Each run must see what the camera path would see, or the figures mean nothing.
    for (const Pass& pass : { Pass(decodingPass), Pass(test::referencePass) }) {
        if (!reads(pass, withCode, kCode) || !reads(pass, withoutCode, QString())) {
            std::fprintf(stderr, "a pass misread the gate scenes\n");
            return 1;
        }
    }
    if (encoder.Encode(kCode) != 0) {
        std::fprintf(stderr, "the code was not encoded\n");
        return 1;
    }

    std::vector<double> code, noCode, referenceCode, referenceNoCode, encode;
    for (int i = 0; i < runs; ++i) { // interleaved, so that all see the same machine state
        code.push_back(millisecondsOf([&] { decodingPass(withCode); }));
        referenceCode.push_back(millisecondsOf([&] { test::referencePass(withCode); }));
        noCode.push_back(millisecondsOf([&] { decodingPass(withoutCode); }));
        referenceNoCode.push_back(millisecondsOf([&] { test::referencePass(withoutCode); }));
        encode.push_back(millisecondsOf([&] { encoder.Encode(kCode); }));
    }
    std::printf("QR on a %dx%d frame, %d runs:\n", kFrameSize.width(), kFrameSize.height(), runs);
    reportTime("decoding pass, code in view", spreadOf(code));
    reportTime("reference pass, code in view", spreadOf(referenceCode));
    reportRatio("decoding pass, code in view", code, referenceCode, kCodeBudget);
    reportTime("decoding pass, no code", spreadOf(noCode));
    reportTime("reference pass, no code", spreadOf(referenceNoCode));
    reportRatio("decoding pass, no code", noCode, referenceNoCode, kNoCodeBudget);
    reportTime("encoding, 512 px with logo", spreadOf(encode));

    const QList<test::AwkwardPicture> pictures = test::awkwardPictures();
    std::printf("awkward pictures read as expected:\n");
    reportAwkwardPictures("pass", decodingPass, pictures);
    reportAwkwardPictures("reference", test::referencePass, pictures);
    return 0;
}
