// Draws the built-in place pictures (and the template's designed picture) into PNG files.
// Run once by hand when a picture changes; the PNGs beside this file are what the build uses.
//
//   g++ -std=c++20 -fPIC make_pictures.cpp -o /tmp/make_pictures $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/make_pictures .

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

constexpr int kSize = 192;
const QColor kInk(255, 255, 255);

// Paints the rounded background and leaves the painter with no pen and the gradient as brush. Each
// drawing calls it first, then sets the brush or pen it needs.
void tile(QPainter& p, const QColor& base)
{
    QLinearGradient fill(0, 0, 0, kSize);
    fill.setColorAt(0, base.lighter(118));
    fill.setColorAt(1, base.darker(112));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(4, 4, kSize - 8, kSize - 8), 36, 36);
}

void house(QPainter& p)
{
    tile(p, QColor(0xF0, 0x8A, 0x4B));
    p.setBrush(kInk);
    QPolygonF roof({ QPointF(96, 34), QPointF(160, 90), QPointF(32, 90) });
    p.drawPolygon(roof);
    // The walls start at 86, four units above the roof's base at 90, so the overlap leaves no seam
    // between them.
    p.drawRect(QRectF(48, 86, 96, 70));
    // The door and windows are painted over the white walls in a darker shade of the tile, so they
    // must come last.
    p.setBrush(QColor(0xF0, 0x8A, 0x4B).darker(115));
    p.drawRoundedRect(QRectF(84, 112, 26, 44), 4, 4);
    p.drawRect(QRectF(58, 100, 18, 18));
    p.drawRect(QRectF(118, 100, 18, 18));
}

void tennis(QPainter& p)
{
    tile(p, QColor(0x2F, 0x6F, 0xD1));
    p.setBrush(QColor(0xDD, 0xF2, 0x4B));
    p.drawEllipse(QPointF(96, 96), 58, 58);
    QPainterPath ball;
    ball.addEllipse(QPointF(96, 96), 58, 58);
    // The seams run past the ball and are cut at its edge. The left arc ends near (56, 46), about
    // 64 from the centre at (96, 96), while the radius is 58.
    p.setClipPath(ball);
    QPen seam(kInk, 7, Qt::SolidLine, Qt::RoundCap);
    p.setPen(seam);
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. This arc
    // starts at -60 degrees and spans 120, so it bulges right; the next starts at 120 and bulges
    // left.
    p.drawArc(QRectF(-4, 38, 80, 116), -60 * 16, 120 * 16);
    p.drawArc(QRectF(116, 38, 80, 116), 120 * 16, 120 * 16);
    p.setClipping(false);
}

void gym(QPainter& p)
{
    tile(p, QColor(0x8E, 0x44, 0xAD));
    p.setBrush(kInk);
    // The parts meet edge to edge: the bar covers 56 to 136, the inner plates start at 40 and 136,
    // and the outer ones at 26 and 152. Changing one width means moving its neighbours.
    p.drawRoundedRect(QRectF(56, 90, 80, 12), 4, 4);
    for (const qreal x : { 40.0, 136.0 }) {
        p.drawRoundedRect(QRectF(x, 62, 16, 68), 5, 5);
    }
    for (const qreal x : { 26.0, 152.0 }) {
        p.drawRoundedRect(QRectF(x, 74, 14, 44), 5, 5);
    }
}

void park(QPainter& p)
{
    tile(p, QColor(0x4C, 0xAF, 0x50));
    p.setBrush(kInk);
    p.drawRoundedRect(QRectF(88, 100, 16, 58), 4, 4);
    p.drawEllipse(QPointF(96, 66), 36, 34);
    p.drawEllipse(QPointF(68, 92), 28, 26);
    p.drawEllipse(QPointF(124, 92), 28, 26);
    p.drawRoundedRect(QRectF(40, 154, 112, 8), 4, 4);
}

void club(QPainter& p)
{
    tile(p, QColor(0xC0, 0x39, 0x2B));
    p.setBrush(kInk);
    QPolygonF pediment({ QPointF(96, 34), QPointF(160, 70), QPointF(32, 70) });
    p.drawPolygon(pediment);
    p.drawRect(QRectF(36, 74, 120, 10));
    // The columns start at 46, 74, 102 and 130. The last ends at 146, leaving the same 10 units to
    // the beam's edge as on the left.
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(46 + i * 28, 90, 16, 50));
    p.drawRect(QRectF(36, 144, 120, 10));
    p.drawRect(QRectF(28, 156, 136, 8));
}

void pool(QPainter& p)
{
    tile(p, QColor(0x1E, 0x9B, 0xD7));
    QPen rail(kInk, 9, Qt::SolidLine, Qt::RoundCap);
    p.setPen(rail);
    // Without this, drawPath would fill the open curves with the gradient brush that tile left
    // set.
    p.setBrush(Qt::NoBrush);
    for (const qreal x : { 70.0, 116.0 }) {
        QPainterPath path(QPointF(x - 14, 40));
        path.quadTo(QPointF(x, 34), QPointF(x, 52));
        path.lineTo(QPointF(x, 112));
        p.drawPath(path);
    }
    p.drawLine(QPointF(70, 66), QPointF(116, 66));
    p.drawLine(QPointF(70, 92), QPointF(116, 92));
    QPen wave(kInk, 8, Qt::SolidLine, Qt::RoundCap);
    p.setPen(wave);
    for (const qreal y : { 128.0, 152.0 }) {
        QPainterPath path(QPointF(34, y));
        // Four arcs of 31 units run from 34 to 158. Even ones bend up and odd ones down; a control
        // point 10 units off the line gives a bend of 5.
        for (int i = 0; i < 4; ++i)
            path.quadTo(QPointF(34 + i * 31 + 15.5, y + (i % 2 ? 10 : -10)), QPointF(34 + (i + 1) * 31, y));
        p.drawPath(path);
    }
}

void golf(QPainter& p)
{
    tile(p, QColor(0x2E, 0x7D, 0x32));
    p.setBrush(QColor(0x1B, 0x4D, 0x1E));
    p.drawEllipse(QPointF(96, 150), 40, 10);
    p.setPen(QPen(kInk, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(96, 150), QPointF(96, 36));
    // The pen is switched off again so that the flag and ball get no white outline.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xD5, 0x4F));
    // The flag starts at 99 because the pole, 6 wide and centred on 96, reaches that far.
    p.drawPolygon(QPolygonF({ QPointF(99, 36), QPointF(148, 54), QPointF(99, 72) }));
    p.setBrush(kInk);
    p.drawEllipse(QPointF(140, 146), 10, 10);
}

void place(QPainter& p)
{
    tile(p, QColor(0x78, 0x90, 0x9C));
    p.setBrush(kInk);
    QPainterPath pin;
    pin.moveTo(96, 164);
    pin.cubicTo(QPointF(60, 118), QPointF(50, 100), QPointF(50, 80));
    // The arc's circle has its centre at (96, 80) and radius 46. It starts at (50, 80), where the
    // first curve ended, and sweeps clockwise over the top to (142, 80).
    pin.arcTo(QRectF(50, 34, 92, 92), 180, -180);
    pin.cubicTo(QPointF(142, 100), QPointF(132, 118), QPointF(96, 164));
    p.drawPath(pin);
    p.setBrush(QColor(0x78, 0x90, 0x9C));
    p.drawEllipse(QPointF(96, 80), 18, 18);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const QList<std::pair<QString, std::function<void(QPainter&)>>> pictures = {
        { QStringLiteral("house"), house },
        { QStringLiteral("tennis"), tennis },
        { QStringLiteral("gym"), gym },
        { QStringLiteral("park"), park },
        { QStringLiteral("club"), club },
        { QStringLiteral("pool"), pool },
        { QStringLiteral("golf"), golf },
        { QStringLiteral("place"), place },
    };
    for (const auto& [name, draw] : pictures) {
        QImage picture(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels; this clears them and keeps the area outside the
        // rounded tile transparent.
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
        painter.end();
        // The first failed save ends the run with code 1, leaving the files already written. The
        // folder has to exist, as saving does not create it.
        if (!picture.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")))
            return 1;
    }
    return 0;
}
