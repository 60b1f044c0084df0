#pragma once

// Camera frames of the gate, made at run time: the scene without a code, and a set of awkward
// pictures of a visitor's code (small, tilted, blurred, low contrast, light on dark, noisy) made
// with the client's own encoder and transformed with QPainter, each with the text it should read.

#include "QrPictures.h"

#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QRandomGenerator>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

namespace velmora::test {

inline constexpr QSize kGateFrameSize(1280, 720);

// A gate scene without a code: a sky-to-ground gradient with a few cars, posts and signs, the
// same on every call.
inline QImage gateScene(QSize size = kGateFrameSize)
{
    QImage frame(size, QImage::Format_RGB32);
    QPainter painter(&frame);
    QLinearGradient light(0, 0, 0, size.height());
    light.setColorAt(0, QColor(150, 180, 210));
    light.setColorAt(1, QColor(70, 70, 60));
    painter.fillRect(frame.rect(), light);
    QRandomGenerator random(20261224);
    for (int i = 0; i < 40; ++i) {
        painter.setBrush(QColor::fromRgb(random.bounded(256), random.bounded(256), random.bounded(256)));
        painter.setPen(Qt::NoPen);
        const QRect shape(random.bounded(size.width()), random.bounded(size.height()), 20 + random.bounded(240),
            10 + random.bounded(160));
        if (i % 2)
            painter.drawEllipse(shape);
        else
            painter.drawRect(shape);
    }
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("Sans"), 28));
    painter.drawText(QRect(size.width() / 2 - 240, 80, 480, 60), Qt::AlignCenter, QStringLiteral("ACCESO VISITAS"));
    return frame;
}

// How a code appears in front of the camera.
struct CodeShot {
    int side = 240; // the code picture's side in frame pixels, quiet zone included
    qreal angle = 0; // turned in the picture plane, degrees
    qreal lean = 0; // held leaning away: the far edge this share shorter than the near one
    int blur = 0; // out of focus: radius of the blur, frame pixels
    int dark = 0, light = 255; // the grey levels of the modules and of the background
    bool inverted = false; // light on dark, as a phone in dark mode shows it
    int noise = 0; // sensor noise: largest change of a pixel's level
    QPoint offset; // from the frame's centre
};

// A box blur of the given radius along rows, then along columns.
inline QImage boxBlurred(const QImage& frame, int radius)
{
    if (radius <= 0)
        return frame;
    QImage blurred = frame.convertToFormat(QImage::Format_RGB32);
    const int w = blurred.width(), h = blurred.height();
    const auto blurLine = [radius](QRgb* first, int n, qsizetype stride) {
        std::vector<QRgb> line(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            line[size_t(i)] = first[i * stride];
        int r = 0, g = 0, b = 0, count = 0;
        for (int i = 0; i < std::min(radius, n); ++i, ++count)
            r += qRed(line[size_t(i)]), g += qGreen(line[size_t(i)]), b += qBlue(line[size_t(i)]);
        for (int i = 0; i < n; ++i) {
            if (i + radius < n) {
                const QRgb in = line[size_t(i + radius)];
                r += qRed(in), g += qGreen(in), b += qBlue(in), ++count;
            }
            if (i - radius - 1 >= 0) {
                const QRgb out = line[size_t(i - radius - 1)];
                r -= qRed(out), g -= qGreen(out), b -= qBlue(out), --count;
            }
            first[i * stride] = qRgb(r / count, g / count, b / count);
        }
    };
    auto* pixels = reinterpret_cast<QRgb*>(blurred.bits());
    const qsizetype stride = blurred.bytesPerLine() / 4;
    for (int y = 0; y < h; ++y)
        blurLine(pixels + y * stride, w, 1);
    for (int x = 0; x < w; ++x)
        blurLine(pixels + x, h, stride);
    return blurred;
}

// The gate scene with the code held up to the camera as the shot says.
inline QImage shotOf(const QString& text, const CodeShot& shot, QSize size = kGateFrameSize)
{
    QImage code = qrPicture(text, 256).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < code.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(code.scanLine(y));
        for (int x = 0; x < code.width(); ++x) {
            const bool module = qRed(line[x]) < 128;
            const int level = module != shot.inverted ? shot.dark : shot.light;
            line[x] = qRgb(level, level, level);
        }
    }

    QImage frame = gateScene(size);
    {
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre = QPointF(size.width() / 2.0, size.height() / 2.0) + shot.offset;
        const qreal half = shot.side / 2.0;
        const qreal far = half * (1.0 - shot.lean);
        // The top edge leans away from the camera: shorter, and nearer the centre.
        const QPolygonF quad { QPointF(-far, -far), QPointF(far, -far), QPointF(half, half), QPointF(-half, half) };
        QTransform place;
        const qreal w = code.width(), h = code.height();
        const QPolygonF corners { QPointF(0, 0), QPointF(w, 0), QPointF(w, h), QPointF(0, h) };
        QTransform::quadToQuad(corners, quad, place);
        painter.setTransform(
            place * QTransform().rotate(shot.angle) * QTransform::fromTranslate(centre.x(), centre.y()));
        painter.drawImage(0, 0, code);
    }
    frame = boxBlurred(boxBlurred(frame, shot.blur), shot.blur / 2);
    if (shot.noise > 0) {
        QRandomGenerator random(1234567);
        for (int y = 0; y < frame.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(frame.scanLine(y));
            for (int x = 0; x < frame.width(); ++x) {
                const int d = random.bounded(2 * shot.noise + 1) - shot.noise;
                const auto level = [d](int c) { return std::clamp(c + d, 0, 255); };
                line[x] = qRgb(level(qRed(line[x])), level(qGreen(line[x])), level(qBlue(line[x])));
            }
        }
    }
    return frame;
}

struct AwkwardPicture {
    QString name;
    QImage frame;
    QString expected; // empty: nothing to read
};

inline const QString kAwkwardCode = QStringLiteral("K7M2QX");

// The set every version of the reader is measured on.
inline QList<AwkwardPicture> awkwardPictures()
{
    struct Row {
        const char* name;
        CodeShot shot;
    };
    const auto sized = [](int side) {
        CodeShot s;
        s.side = side;
        return s;
    };
    const auto with = [](CodeShot s, auto change) {
        change(s);
        return s;
    };
    const CodeShot base = sized(240);
    const std::vector<Row> rows {
        { "small, 44 px", sized(44) },
        { "small, 56 px", sized(56) },
        { "small, 70 px", sized(70) },
        { "small, 90 px", sized(90) },
        { "small, 120 px", sized(120) },
        { "upright, 240 px", base },
        { "large, 480 px", sized(480) },
        { "filling the square, 700 px", sized(700) },
        { "tilted 10 degrees", with(base, [](CodeShot& s) { s.angle = 10; }) },
        { "tilted 30 degrees", with(base, [](CodeShot& s) { s.angle = 30; }) },
        { "tilted 45 degrees", with(base, [](CodeShot& s) { s.angle = 45; }) },
        { "tilted 75 degrees", with(base, [](CodeShot& s) { s.angle = 75; }) },
        { "upside down, tilted", with(base, [](CodeShot& s) { s.angle = 200; }) },
        { "leaning away a fifth", with(base, [](CodeShot& s) { s.lean = 0.2; }) },
        { "leaning away a third", with(base, [](CodeShot& s) { s.lean = 0.33; }) },
        { "leaning and tilted", with(base, [](CodeShot& s) { s.lean = 0.25, s.angle = 25; }) },
        { "small and tilted", with(sized(90), [](CodeShot& s) { s.angle = 35; }) },
        { "blurred, 2 px", with(base, [](CodeShot& s) { s.blur = 2; }) },
        { "blurred, 4 px", with(base, [](CodeShot& s) { s.blur = 4; }) },
        { "blurred, 6 px", with(base, [](CodeShot& s) { s.blur = 6; }) },
        { "blurred, 9 px", with(base, [](CodeShot& s) { s.blur = 9; }) },
        { "small and blurred", with(sized(120), [](CodeShot& s) { s.blur = 2; }) },
        { "large and blurred", with(sized(480), [](CodeShot& s) { s.blur = 10; }) },
        { "low contrast, 80 to 180", with(base, [](CodeShot& s) { s.dark = 80, s.light = 180; }) },
        { "low contrast, 110 to 150", with(base, [](CodeShot& s) { s.dark = 110, s.light = 150; }) },
        { "low contrast, 120 to 138", with(base, [](CodeShot& s) { s.dark = 120, s.light = 138; }) },
        { "dim, 10 to 60", with(base, [](CodeShot& s) { s.dark = 10, s.light = 60; }) },
        { "low contrast and blurred", with(base, [](CodeShot& s) { s.dark = 100, s.light = 160, s.blur = 3; }) },
        { "noisy", with(base, [](CodeShot& s) { s.noise = 40; }) },
        { "noisy and low contrast", with(base, [](CodeShot& s) { s.noise = 25, s.dark = 90, s.light = 170; }) },
        { "off centre", with(base, [](CodeShot& s) { s.offset = QPoint(180, 150); }) },
        { "light on dark", with(base, [](CodeShot& s) { s.inverted = true; }) },
        { "light on dark, small", with(sized(90), [](CodeShot& s) { s.inverted = true; }) },
        { "light on dark, large", with(sized(480), [](CodeShot& s) { s.inverted = true; }) },
        { "light on dark, tilted", with(base, [](CodeShot& s) { s.inverted = true, s.angle = 30; }) },
        { "light on dark, blurred", with(base, [](CodeShot& s) { s.inverted = true, s.blur = 4; }) },
        { "light on dark, low contrast",
            with(base, [](CodeShot& s) { s.inverted = true, s.dark = 60, s.light = 160; }) },
        { "light on dark, leaning", with(base, [](CodeShot& s) { s.inverted = true, s.lean = 0.25; }) },
    };

    QList<AwkwardPicture> pictures;
    for (const Row& row : rows)
        pictures.append({ QString::fromLatin1(row.name), shotOf(kAwkwardCode, row.shot), kAwkwardCode });
    pictures.append({ QStringLiteral("no code"), gateScene(), QString() });
    return pictures;
}

} // namespace velmora::test
