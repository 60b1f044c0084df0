/*
 * Draws the demo pictures in code and turns them into PNG bytes, so no image files have to be
 * supplied. The table in pictures() pairs each file name with a function that makes its image; the
 * landscape drawings go through scene(), the portraits through avatar(). render() draws one
 * picture by name, while ensure() fills a media directory with those that are absent. Shapes are
 * painted from back to front, so the order of the calls within a drawing decides what covers what.
 */
#include "DemoPictures.h"

#include "Media.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSaveFile>

#include <functional>
#include <future>
#include <stdexcept>
#include <vector>

namespace velmora::devserver::DemoPictures {

namespace {

// The drawings use fixed coordinates for this 640 by 400 canvas, so another size would need most
// of them moved, not just these values.
constexpr int kWidth = 640;
constexpr int kHeight = 400;
constexpr int kAvatarSide = 256;

// The colours of one scene, filled by position in pictures(): swapping two fields here would
// recolour the scenes without a compile error.
struct Palette {
    QColor skyTop;
    QColor skyBottom;
    QColor ground;
    QColor wall;
    QColor roof;
    QColor door;
};

// Takes 0xRRGGBB; fromRgb() ignores the alpha byte, so the colour is opaque. For instance 0x7a5230
// gives red 122, green 82, blue 48.
QColor rgb(quint32 value)
{
    return QColor::fromRgb(value);
}

// Fills the whole canvas, so it must come first. Below the horizon the gradient simply continues
// in skyBottom until something is painted over it.
void sky(QPainter& p, const Palette& c, int horizon)
{
    QLinearGradient g(0, 0, 0, horizon);
    g.setColorAt(0, c.skyTop);
    g.setColorAt(1, c.skyBottom);
    p.fillRect(0, 0, kWidth, kHeight, g);
    // Sun, soft.
    QRadialGradient sun(QPointF(540, 80), 70);
    // The alpha falls from 255 to 230 at 45 % of the radius, 31.5 pixels, and to 0 at 70, so the
    // disc has no hard edge.
    sun.setColorAt(0, QColor(255, 244, 200, 255));
    sun.setColorAt(0.45, QColor(255, 226, 150, 230));
    sun.setColorAt(1, QColor(255, 226, 150, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(540, 80), 70, 70);
}

// Two overlapping hills, the lighter one behind, and a flat strip that hides their lower parts.
// With the horizon at 270 the strip covers y 310 to 400, the bottom of the canvas.
void ground(QPainter& p, const Palette& c, int horizon)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c.ground.lighter(115));
    p.drawEllipse(QRectF(-200, horizon - 40, 700, 200));
    p.setBrush(c.ground);
    p.drawEllipse(QRectF(200, horizon - 20, 700, 220));
    p.fillRect(0, horizon + 40, kWidth, kHeight - horizon - 40, c.ground.darker(105));
}

// `base` is the foot of the trunk, and all lengths scale with `size`. The trunk ends at 0.9 of it
// while the crown begins at 1.05 - 0.42 = 0.63, so the two overlap without a gap.
void tree(QPainter& p, QPointF base, qreal size, QColor leaves)
{
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0x7a5230));
    p.drawRoundedRect(QRectF(base.x() - size * 0.08, base.y() - size * 0.9, size * 0.16, size * 0.9), 4, 4);
    p.setBrush(leaves);
    p.drawEllipse(QPointF(base.x(), base.y() - size * 1.05), size * 0.45, size * 0.42);
    p.setBrush(leaves.lighter(112));
    p.drawEllipse(QPointF(base.x() - size * 0.12, base.y() - size * 1.15), size * 0.22, size * 0.2);
}

void palm(QPainter& p, QPointF base, qreal height)
{
    QPainterPath trunk;
    trunk.moveTo(base + QPointF(-7, 0));
    // Both control points lie to the left of the line from foot to top, which bends the trunk. It
    // narrows from 14 pixels at the foot to 10 at the top.
    trunk.quadTo(base + QPointF(-18, -height * 0.5), base + QPointF(-4, -height));
    trunk.lineTo(base + QPointF(6, -height));
    trunk.quadTo(base + QPointF(-6, -height * 0.5), base + QPointF(7, 0));
    trunk.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0x8b6a43));
    p.drawPath(trunk);
    const QPointF top = base + QPointF(1, -height);
    // Six leaves at -150, -100, -50, 0, 50 and 100 degrees. Each is an ellipse starting at the
    // origin, which translate() has moved to the top of the trunk; save() and restore() keep the
    // rotations from adding up.
    for (int i = 0; i < 6; ++i) {
        p.save();
        p.translate(top);
        p.rotate(-150 + i * 50);
        p.setBrush(i % 2 ? rgb(0x2f8f4e) : rgb(0x3aa55d));
        p.drawEllipse(QRectF(0, -9, height * 0.55, 18));
        p.restore();
    }
}

// Leaves its white pen set on the painter, so a caller that wants shapes without an outline
// afterwards has to set Qt::NoPen again, as house() does.
void window(QPainter& p, QRectF r)
{
    p.setPen(QPen(rgb(0xffffff), 4));
    p.setBrush(rgb(0xcfe8f7));
    p.drawRoundedRect(r, 3, 3);
    p.setPen(QPen(rgb(0xffffff), 3));
    p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
    p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
}

// A one-storey house; `wide` for a longer front with a garage, `treeLeft` for the tree's side.
void house(QPainter& p, const Palette& c, bool wide, bool treeLeft)
{
    const int horizon = 270;
    sky(p, c, horizon);
    ground(p, c, horizon);
    // The front is centred: a width of 250 puts its left edge at 195, and 330 puts it at 155. The
    // door, windows, garage and tree are placed from these two values.
    const qreal w = wide ? 330 : 250;
    const qreal left = (kWidth - w) / 2;
    const qreal top = 180;
    const qreal bottom = 320;
    // Walls, with a slight shade on the side.
    p.setPen(Qt::NoPen);
    p.setBrush(c.wall);
    p.drawRect(QRectF(left, top, w, bottom - top));
    p.setBrush(c.wall.darker(108));
    p.drawRect(QRectF(left + w - 24, top, 24, bottom - top));
    // Roof.
    QPainterPath roof;
    // The eaves reach 26 pixels beyond each wall and the ridge stands at y = 92. The roof starts 4
    // pixels below the wall's top, and the darker beam drawn next covers that joint.
    roof.moveTo(left - 26, top + 4);
    roof.lineTo(left + w * 0.5, top - 88);
    roof.lineTo(left + w + 26, top + 4);
    roof.closeSubpath();
    p.setBrush(c.roof);
    p.drawPath(roof);
    p.setBrush(c.roof.darker(120));
    p.drawRect(QRectF(left - 26, top, w + 52, 10));
    // Door, windows, garage.
    p.setBrush(c.door);
    // Half the door's 48 pixels are taken off the middle, so it is centred at x = 320 for both
    // widths.
    const qreal doorX = left + w * 0.5 - 24;
    p.drawRoundedRect(QRectF(doorX, bottom - 86, 48, 86), 4, 4);
    p.setBrush(rgb(0xf2d16b));
    p.drawEllipse(QPointF(doorX + 38, bottom - 42), 4, 4);
    window(p, QRectF(left + 26, top + 34, 58, 52));
    // The garage takes the place of the right-hand window and keeps the same 26 pixel margin to
    // the wall's edge.
    if (wide) {
        p.setPen(Qt::NoPen);
        p.setBrush(c.wall.darker(125));
        p.drawRect(QRectF(left + w - 118, bottom - 78, 92, 78));
        p.setPen(QPen(c.wall.darker(140), 2));
        // Four lines, 78 / 5 = 15.6 pixels apart, divide the gate into five equal panels.
        for (int i = 1; i < 5; ++i)
            p.drawLine(QPointF(left + w - 118, bottom - 78 + i * 15.6), QPointF(left + w - 26, bottom - 78 + i * 15.6));
    } else {
        window(p, QRectF(left + w - 84, top + 34, 58, 52));
    }
    // Path to the door.
    QPainterPath path;
    // Widens from the door's 48 pixels to 112 at the bottom edge of the canvas, which gives the
    // impression of depth.
    path.moveTo(doorX, bottom);
    path.lineTo(doorX + 48, bottom);
    path.lineTo(doorX + 80, kHeight);
    path.lineTo(doorX - 32, kHeight);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(rgb(0xe3d5bd));
    p.drawPath(path);
    // Drawn last and 70 pixels clear of the wall, on the left or the right. Its foot is 10 pixels
    // below the house, so it appears to stand nearer.
    tree(p, QPointF(treeLeft ? left - 70 : left + w + 70, bottom + 10), 120, c.ground.darker(135));
}

// The guard station: a booth with a barrier across the entrance.
void booth(QPainter& p, const Palette& c)
{
    const int horizon = 270;
    sky(p, c, horizon);
    ground(p, c, horizon);
    // The road covers the lower 82 pixels, so it has to follow ground() and precede the booth,
    // whose base at y = 320 overlaps it slightly.
    p.fillRect(QRectF(0, 318, kWidth, 82), rgb(0x8d8f94));
    p.fillRect(QRectF(0, 354, kWidth, 6), rgb(0xf4f4f4));
    p.setPen(Qt::NoPen);
    p.setBrush(c.wall);
    p.drawRect(QRectF(120, 170, 150, 150));
    p.setBrush(c.roof);
    p.drawRect(QRectF(104, 150, 182, 26));
    window(p, QRectF(142, 196, 106, 60));
    p.setBrush(c.door);
    p.drawRect(QRectF(230, 262, 30, 58));
    // Barrier post and arm, striped.
    p.setBrush(rgb(0x4a4d52));
    p.drawRect(QRectF(300, 250, 24, 70));
    // Eight pieces of 36 pixels, red on even and white on odd indexes, run from the post's right
    // edge at 324 to 612.
    for (int i = 0; i < 8; ++i) {
        p.setBrush(i % 2 ? rgb(0xffffff) : rgb(0xd9412b));
        p.drawRect(QRectF(324 + i * 36, 256, 36, 14));
    }
    // The palms come last, so the right one stands in front of the end of the barrier arm.
    palm(p, QPointF(60, 330), 200);
    palm(p, QPointF(600, 330), 170);
}

// A tower of flats, for a condominium.
void tower(QPainter& p, const Palette& c)
{
    const int horizon = 300;
    sky(p, c, horizon);
    ground(p, c, horizon);
    p.setPen(Qt::NoPen);
    p.setBrush(c.wall);
    p.drawRect(QRectF(220, 60, 200, 290));
    // The shaded strip covers x 400 to 420. The last window column ends at 236 + 3 * 44 + 30 =
    // 398, just short of it.
    p.setBrush(c.wall.darker(110));
    p.drawRect(QRectF(400, 60, 20, 290));
    p.setBrush(c.roof);
    p.drawRect(QRectF(210, 48, 220, 16));
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 4; ++col) {
            // Numbers the windows from 0 to 23 and lights 2, 7, 12, 17 and 22. A fixed rule
            // instead of a random one makes each run draw the same picture.
            const bool lit = (row * 4 + col) % 5 == 2;
            p.setBrush(lit ? rgb(0xf7d774) : rgb(0xcfe8f7));
            p.drawRect(QRectF(236 + col * 44, 78 + row * 40, 30, 26));
        }
    }
    p.setBrush(c.door);
    p.drawRect(QRectF(298, 310, 44, 40));
    tree(p, QPointF(150, 360), 110, c.ground.darker(135));
    tree(p, QPointF(500, 360), 90, c.ground.darker(125));
}

// An association: its entrance arch between hills and palms.
void entrance(QPainter& p, const Palette& c)
{
    const int horizon = 250;
    sky(p, c, horizon);
    p.setPen(Qt::NoPen);
    // Paints its own hills rather than calling ground(), as they are larger and sit higher behind
    // the arch.
    p.setBrush(c.ground.lighter(125));
    p.drawEllipse(QRectF(-120, 170, 520, 220));
    p.setBrush(c.ground.lighter(110));
    p.drawEllipse(QRectF(260, 160, 560, 240));
    p.fillRect(QRectF(0, 290, kWidth, 110), c.ground);
    // Road.
    QPainterPath road;
    // The road widens from 100 pixels at y = 300 to 300 at the bottom edge, centred on x = 320
    // like the arch.
    road.moveTo(270, 300);
    road.lineTo(370, 300);
    road.lineTo(470, kHeight);
    road.lineTo(170, kHeight);
    road.closeSubpath();
    p.setBrush(rgb(0x9a9ca1));
    p.drawPath(road);
    // Pillars and arch.
    p.setBrush(c.wall);
    p.drawRect(QRectF(200, 150, 44, 160));
    p.drawRect(QRectF(396, 150, 44, 160));
    QPainterPath arch;
    // The outer curve runs from left to right and the inner one back, closing a band. At the
    // middle the outer edge is at y = 100 and the inner at 128, so the band is 28 pixels thick
    // there and 24 at its ends.
    arch.moveTo(192, 160);
    arch.quadTo(320, 40, 448, 160);
    arch.lineTo(448, 184);
    arch.quadTo(320, 72, 192, 184);
    arch.closeSubpath();
    p.setBrush(c.roof);
    p.drawPath(arch);
    p.setBrush(c.roof.darker(115));
    p.drawRect(QRectF(194, 142, 56, 14));
    p.drawRect(QRectF(390, 142, 56, 14));
    palm(p, QPointF(110, 320), 190);
    palm(p, QPointF(530, 320), 210);
}

// A person's picture: head and shoulders on a round, soft background.
QImage avatar(QColor background, QColor shirt, QColor skin, QColor hair)
{
    QImage image(kAvatarSide, kAvatarSide, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. Clearing it to transparent also leaves the corners
    // outside the circle see-through.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(100, 80), 220);
    g.setColorAt(0, background.lighter(130));
    g.setColorAt(1, background);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QRectF(0, 0, kAvatarSide, kAvatarSide));
    // The shoulders reach down to y = 320 on a 256 pixel image; the clip cuts them along the round
    // background.
    QPainterPath clip;
    clip.addEllipse(QRectF(0, 0, kAvatarSide, kAvatarSide));
    p.setClipPath(clip);
    p.setBrush(shirt);
    p.drawEllipse(QRectF(38, 170, 180, 150));
    p.setBrush(skin.darker(108));
    p.drawRect(QRectF(112, 140, 32, 40));
    // The hair is painted before the face, which covers its middle, and the fringe after it, so
    // the face appears framed by hair.
    p.setBrush(hair);
    p.drawEllipse(QRectF(70, 46, 116, 128));
    p.drawRect(QRectF(70, 108, 116, 60));
    p.setBrush(skin);
    p.drawEllipse(QRectF(84, 64, 88, 100));
    p.setBrush(hair);
    QPainterPath fringe;
    fringe.moveTo(80, 100);
    fringe.quadTo(110, 40, 178, 96);
    fringe.quadTo(150, 66, 80, 100);
    p.drawPath(fringe);
    return image;
}

// Gives a drawing function an opaque, cleared canvas with antialiasing on. The function is called
// before this returns, so the callers' lambdas may capture local variables by reference.
QImage scene(const std::function<void(QPainter&)>& draw)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return image;
}

// A paper slip on a desk: a header band in the bank's colour, lines of text as bars, a stamp.
QImage receipt(QColor band, QColor stamp)
{
    return scene([&](QPainter& p) {
        p.fillRect(0, 0, kWidth, kHeight, rgb(0x8d6e63));
        p.setPen(Qt::NoPen);
        // A half-transparent copy of the slip, 8 pixels down and to the right, is painted first
        // and shows as its shadow.
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawRoundedRect(QRectF(184, 28, 290, 360), 8, 8);
        p.setBrush(rgb(0xfbfaf6));
        p.drawRoundedRect(QRectF(176, 20, 290, 360), 8, 8);
        p.fillRect(QRectF(176, 20, 290, 56), band);
        p.setBrush(rgb(0xb0b0b0));
        // Seven bars stand for lines of text; rows 2 and 5 are 150 pixels long instead of 240,
        // like the ends of paragraphs.
        for (int row = 0; row < 7; ++row)
            p.drawRoundedRect(QRectF(200, 100 + row * 30, row % 3 == 2 ? 150 : 240, 10), 4, 4);
        p.setBrush(rgb(0x424242));
        p.drawRoundedRect(QRectF(330, 320, 110, 18), 4, 4);
        p.setPen(QPen(stamp, 6));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(250, 320), 36, 36);
    });
}

// A water meter's dial with its counter.
QImage meter()
{
    return scene([&](QPainter& p) {
        p.fillRect(0, 0, kWidth, kHeight, rgb(0x9e9e9e));
        p.setPen(Qt::NoPen);
        // Two discs around the same centre, with radii 160 and 130, leave a blue ring 30 pixels
        // wide.
        p.setBrush(rgb(0x1565c0));
        p.drawEllipse(QPointF(320, 200), 160, 160);
        p.setBrush(rgb(0xeceff1));
        p.drawEllipse(QPointF(320, 200), 130, 130);
        p.setBrush(rgb(0x212121));
        p.drawRoundedRect(QRectF(230, 150, 180, 40), 6, 6);
        p.setBrush(rgb(0xd32f2f));
        p.drawRect(QRectF(318, 210, 4, 80));
    });
}

// The household's car seen from the side, on the street.
void car(QPainter& p, QColor body)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xcf, 0xe8, 0xf7));
    p.drawRect(QRectF(0, 0, kWidth, kHeight));
    p.setBrush(QColor(0x9e, 0xa7, 0xad));
    p.drawRect(QRectF(0, kHeight * 0.72, kWidth, kHeight * 0.28));
    // Sizes are fractions of the canvas: the body is 448 wide, starts at x = 96 and spans y 168 to
    // 264. The wheels, centred on its lower edge with radius 36, reach y = 300 and so stand on the
    // street that begins at 288.
    const qreal w = kWidth * 0.7, x = (kWidth - w) / 2, y = kHeight * 0.42;
    p.setBrush(body);
    p.drawRoundedRect(QRectF(x, y, w, kHeight * 0.24), 18, 18);
    QPainterPath cabin;
    // The cabin's lower edge lies 2 pixels inside the body, so no seam shows between two shapes of
    // the same colour.
    cabin.moveTo(x + w * 0.22, y + 2);
    cabin.lineTo(x + w * 0.34, y - kHeight * 0.16);
    cabin.lineTo(x + w * 0.70, y - kHeight * 0.16);
    cabin.lineTo(x + w * 0.84, y + 2);
    cabin.closeSubpath();
    p.drawPath(cabin);
    p.setBrush(QColor(0xd6, 0xee, 0xfa));
    p.drawRect(QRectF(x + w * 0.36, y - kHeight * 0.13, w * 0.15, kHeight * 0.12));
    p.drawRect(QRectF(x + w * 0.54, y - kHeight * 0.13, w * 0.15, kHeight * 0.12));
    p.setBrush(QColor(0x26, 0x32, 0x38));
    for (const qreal cx : { x + w * 0.2, x + w * 0.8 })
        p.drawEllipse(QPointF(cx, y + kHeight * 0.24), kHeight * 0.09, kHeight * 0.09);
}

// The household's dog, a round face with floppy ears.
void dog(QPainter& p, QColor fur)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe9, 0xf5, 0xe1));
    p.drawRect(QRectF(0, 0, kWidth, kHeight));
    // Everything is measured from this centre, (320, 210), and the radius r = 120, so the face can
    // be moved or scaled by changing these two.
    const QPointF c(kWidth / 2.0, kHeight / 2.0 + 10);
    const qreal r = kHeight * 0.3;
    p.setBrush(fur.darker(130));
    // The ears reach from 0.65 r to 1.35 r on either side. They are painted before the head, which
    // hides their inner part.
    p.drawEllipse(QRectF(c.x() - r * 1.35, c.y() - r * 0.9, r * 0.7, r * 1.5));
    p.drawEllipse(QRectF(c.x() + r * 0.65, c.y() - r * 0.9, r * 0.7, r * 1.5));
    p.setBrush(fur);
    p.drawEllipse(c, r, r);
    p.setBrush(fur.lighter(125));
    p.drawEllipse(QPointF(c.x(), c.y() + r * 0.4), r * 0.5, r * 0.38);
    p.setBrush(QColor(0x2b, 0x21, 0x1c));
    p.drawEllipse(QPointF(c.x() - r * 0.38, c.y() - r * 0.15), r * 0.1, r * 0.1);
    p.drawEllipse(QPointF(c.x() + r * 0.38, c.y() - r * 0.15), r * 0.1, r * 0.1);
    p.drawEllipse(QPointF(c.x(), c.y() + r * 0.28), r * 0.14, r * 0.1);
}

// The name is a reference and must be bound to a string that lives as long as the list, not to a
// temporary. The image is drawn only when make() is called.
struct Picture {
    const QString& name;
    std::function<QImage()> make;
};

const QList<Picture>& pictures()
{
    // The lambda that uses this palette captures it by value, because it runs after this function
    // has returned.
    const Palette dusk { rgb(0x5aa9e6), rgb(0xcdeafe), rgb(0x7cc47f), rgb(0xf6f1e7), rgb(0xc8553d), rgb(0x6b4f3a) };
    // Built once, on the first call, and constant afterwards. The entries therefore keep their
    // addresses, which ensure() relies on when its threads refer to them.
    static const QList<Picture> all = {
        { kLasPalmas, [=] { return scene([&](QPainter& p) { entrance(p, dusk); }); } },
        { kLosArcos,
            [] {
                const Palette c { rgb(0xf2a65a), rgb(0xfde2c4), rgb(0x9cc98d), rgb(0xe8dcc8), rgb(0x8c5a3c),
                    rgb(0x5a3d2b) };
                return scene([&](QPainter& p) { entrance(p, c); });
            } },
        { kCasaOlivo,
            [] {
                const Palette c { rgb(0x6cb4ee), rgb(0xd8effc), rgb(0x8bc58a), rgb(0xf3ead8), rgb(0x7f9a4e),
                    rgb(0x5b4636) };
                return scene([&](QPainter& p) { house(p, c, false, true); });
            } },
        { kCasaJacaranda,
            [] {
                const Palette c { rgb(0x8e9be8), rgb(0xe4e2fb), rgb(0x86c08a), rgb(0xf5f0fa), rgb(0x8a5fbf),
                    rgb(0x4b3a5e) };
                return scene([&](QPainter& p) { house(p, c, false, false); });
            } },
        { kCasaCeiba,
            [] {
                const Palette c { rgb(0x4fa3d9), rgb(0xcde9f7), rgb(0x6fb27a), rgb(0xfaf3e3), rgb(0xb5533c),
                    rgb(0x3f4d5a) };
                return scene([&](QPainter& p) { house(p, c, true, false); });
            } },
        { kCasaLaurel,
            [] {
                const Palette c { rgb(0x71c1d9), rgb(0xe0f4f1), rgb(0x7fbf7f), rgb(0xeef5e9), rgb(0x3e7d5a),
                    rgb(0x6a4a35) };
                return scene([&](QPainter& p) { house(p, c, false, true); });
            } },
        { kCasaNogal,
            [] {
                const Palette c { rgb(0x5d9fd6), rgb(0xdbe9f5), rgb(0x8fbf73), rgb(0xf1e4d0), rgb(0x7a4b2a),
                    rgb(0x4a3323) };
                return scene([&](QPainter& p) { house(p, c, true, true); });
            } },
        { kCaseta,
            [] {
                const Palette c { rgb(0x5aa9e6), rgb(0xd6ecfb), rgb(0x86c27f), rgb(0xf0ede6), rgb(0x2f5d8a),
                    rgb(0x34495e) };
                return scene([&](QPainter& p) { booth(p, c); });
            } },
        { kCasaAlmendro,
            [] {
                const Palette c { rgb(0xf0a7a0), rgb(0xfde8df), rgb(0x93c78a), rgb(0xfbf4ec), rgb(0xd2776b),
                    rgb(0x6d4c41) };
                return scene([&](QPainter& p) { house(p, c, true, false); });
            } },
        { kTorreMagnolia,
            [] {
                const Palette c { rgb(0xf2a65a), rgb(0xfde2c4), rgb(0x9cc98d), rgb(0xf4ecf1), rgb(0xb0607f),
                    rgb(0x5a3d4b) };
                return scene([&](QPainter& p) { tower(p, c); });
            } },
        { kLucia, [] { return avatar(rgb(0x5fb0a8), rgb(0xe07a5f), rgb(0xf1c7a5), rgb(0x4a2f27)); } },
        { kCasaEncino,
            [] {
                const Palette c { rgb(0x64b5f6), rgb(0xe3f2fd), rgb(0x81c784), rgb(0xfff3e0), rgb(0x8d6e63),
                    rgb(0x4e342e) };
                return scene([&](QPainter& p) { house(p, c, true, true); });
            } },
        { kReceiptTransfer, [] { return receipt(rgb(0x1e88e5), rgb(0x43a047)); } },
        { kReceiptDeposit, [] { return receipt(rgb(0xe53935), rgb(0x3949ab)); } },
        { kWaterMeter, [] { return meter(); } },
        { kStaffRosa, [] { return avatar(rgb(0x9fc5e8), rgb(0xffffff), rgb(0xd9a67e), rgb(0x2e2420)); } },
        { kStaffCarmen, [] { return avatar(rgb(0xf6c28b), rgb(0x6a8caf), rgb(0xc68b62), rgb(0x3b2a22)); } },
        { kFamilyCar, [] { return scene([](QPainter& p) { car(p, rgb(0xf4f4f4).darker(105)); }); } },
        { kCanela, [] { return scene([](QPainter& p) { dog(p, rgb(0xd9a05b)); }); } },
    };
    return all;
}

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // An encoder failure is reported as empty bytes, which ensure() turns into an exception.
    if (!image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

} // namespace

// Draws and encodes anew on each call. Empty bytes mean either that the name is not in the table
// or that encoding failed.
QByteArray render(const QString& name)
{
    for (const Picture& picture : pictures()) {
        if (picture.name == name)
            return png(picture.make());
    }
    return {};
}

// Creates only files that do not exist and returns how many it wrote, 0 when all are present. A
// changed drawing thus reaches an existing directory only after its old file has been removed.
int ensure(const MediaStore& media)
{
    // Drawing and compressing take most of a fresh start; the pictures are drawn side by side
    // (QPainter on separate QImages is safe on any thread) and written one by one.
    const QDir dir(media.directory());
    // A future from std::async waits for its task when destroyed, so an exception in the writing
    // loop leaves this function only after the remaining drawings have finished.
    std::vector<std::pair<QString, std::future<QByteArray>>> drawn;
    for (const Picture& picture : pictures()) {
        const QString path = dir.filePath(picture.name);
        if (!QFileInfo::exists(path))
            drawn.emplace_back(path, std::async(std::launch::async, [&picture] { return png(picture.make()); }));
    }
    int written = 0;
    for (auto& [path, future] : drawn) {
        // Waits for this picture and rethrows whatever its thread threw.
        const QByteArray bytes = future.get();
        if (bytes.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
            throw std::runtime_error("cannot draw the demo pictures");
        // QSaveFile writes to a temporary file and puts it in place on commit(). A failed write
        // therefore leaves no partial file that the exists() test would take for a finished
        // picture on the next start.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            throw std::runtime_error("cannot write the demo pictures into " + dir.absolutePath().toStdString());
        ++written;
    }
    return written;
}

} // namespace velmora::devserver::DemoPictures
