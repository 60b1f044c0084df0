// The cropper: the frame it starts on, the block under the frame, the corners that resize it, the
// frame's size from the slider, the quarter turn, the frame held inside the picture, a cancel;
// and the viewer's zoom.

#include "TestDoubles.h"

#include "images/ImageCutter.h"
#include "images/ImageViewerController.h"

#include <QSignalSpy>
#include <QtTest>

using namespace velmora;

namespace {

// Every pixel says where it is: red and green hold the low bytes of x and y, blue their high
// nibbles. A crop or a turn can then be checked pixel by pixel against the source.
QImage coordinatePicture(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    // Painted as RGB32 and converted only at the end, so the arithmetic is the same for every
    // format. All pixels are opaque, so neither the premultiplied nor the 24-bit format changes a
    // colour.
    QImage picture(width, height, QImage::Format_RGB32);
    // Pixel (824, 568) gets red 56, green 56 and blue 0x32, since 824 = 3 * 256 + 56 and 568 = 2 *
    // 256 + 56. Each coordinate has 12 bits, so positions are unique up to 4095 only; a larger y
    // would spill into the nibble of x.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(x & 0xff, y & 0xff, ((x >> 8) << 4) | (y >> 8)));
    return picture.convertToFormat(format);
}

// The inverse of coordinatePicture(): the high nibble of blue goes back above red, the low one
// above green. Blue 0x32 with red and green 56 gives (824, 568) again.
QPoint origin(QRgb colour)
{
    return { qRed(colour) | ((qBlue(colour) >> 4) << 8), qGreen(colour) | ((qBlue(colour) & 0xf) << 8) };
}

QPoint originAt(const QImage& picture, int x, int y)
{
    return origin(picture.pixel(x, y));
}

// The cropper counts y upwards from the centre of the shown picture, so top() of this rectangle is
// the frame's lower edge. The expected rectangles in the cases are written the same way.
QRectF frameOf(const ImageCutter& cutter)
{
    return { cutter.frameX(), cutter.frameY(), cutter.frameWidth(), cutter.frameHeight() };
}

// The user's frame of `side` units, its bottom-left corner at (x, y) from the centre.
void shapeFrame(ImageCutter& cutter, qreal x, qreal y, qreal side)
{
    // The bottom-left corner stays fixed during this drag, so the new corner is given relative to
    // it. Resizing comes before moving: a starting frame as high as the picture has no vertical
    // play, and a move made first would be held at the edge. The side must not be under the least
    // frame of 40 units.
    cutter.dragCorner(ImageCutter::TopRight, cutter.frameX() + side, cutter.frameY() + side);
    cutter.moveFrame(x, y);
}

} // namespace

// Each case builds its own cropper or viewer, so no state passes from one to the next; a slot
// ending in _data fills the rows for the slot of the same name. Frames are in displayed units from
// the picture's centre with y up, blocks in picture pixels from the top-left with y down.
class TestImageCutter : public QObject {
    Q_OBJECT

private slots:
    // A block comes from the frame by shifting it half the shown size and scaling by picture over
    // shown size. In the truncated row the scale is 1000 / 300, so the corner is 100 * 3.33 = 333
    // across and 62.5 * 3.33 = 208 up, and the top row is 750 - 208 - 333 = 209. The overhanging
    // frame would start at column 912; its block is shifted left to 824 and not trimmed, so it
    // stays 200 wide.
    void cutTakesTheBlockUnderTheFrame_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSizeF>("shown");
        QTest::addColumn<QPointF>("frame"); // bottom-left corner of the 100 x 100 frame, from the centre
        QTest::addColumn<bool>("cutting");
        QTest::addColumn<QRect>("block"); // in QImage terms: rows from the top

        // Top-right corners together: the 200 x 200 block whose bottom-left corner is (824, 568)
        // counted from the bottom, that is the top rows 0..199 of columns 824..1023.
        QTest::newRow("top-right corner at half size")
            << QSize(1024, 768) << QSizeF(512, 384) << QPointF(156, 92) << true << QRect(824, 0, 200, 200);
        QTest::newRow("bottom-left corner at half size")
            << QSize(1024, 768) << QSizeF(512, 384) << QPointF(-256, -192) << true << QRect(0, 568, 200, 200);
        // 333.3 pixels a side, corner at (666.7, 541.7): all truncated, bottom-left (333, 208).
        QTest::newRow("fractions truncated")
            << QSize(1000, 750) << QSizeF(300, 225) << QPointF(-50, -50) << true << QRect(333, 209, 333, 333);
        // Cutting disabled, the frame 44 units past the right edge: the block is kept on the picture.
        QTest::newRow("overhanging frame")
            << QSize(1024, 768) << QSizeF(512, 384) << QPointF(200, 92) << false << QRect(824, 0, 200, 200);
    }
    void cutTakesTheBlockUnderTheFrame()
    {
        QFETCH(QSize, picture);
        QFETCH(QSizeF, shown);
        QFETCH(QPointF, frame);
        QFETCH(bool, cutting);
        QFETCH(QRect, block);

        const QImage source = coordinatePicture(picture.width(), picture.height());
        ImageCutter cutter;
        cutter.SetPicture(source);
        cutter.setDisplaySize(shown.width(), shown.height());
        if (!cutting)
            cutter.CutDisable();
        // Must follow CutDisable(), or the move would be held at the picture's edge and the
        // overhanging row could never be set up. The next check makes sure the frame really is
        // where the row wants it.
        shapeFrame(cutter, frame.x(), frame.y(), 100);
        QCOMPARE(frameOf(cutter), QRectF(frame, QSizeF(100, 100)));
        // The spy and the log capture start only after the frame is in place, so they see just
        // what the cut itself causes.
        QSignalSpy cut(&cutter, &ImageCutter::onImageCutHandled);
        test::LogCapture log;

        cutter.CutImage();

        const QImage cropped = cutter.textureCroped();
        // The size goes first because a failed QCOMPARE leaves the case, which keeps the corner
        // reads below inside the image. The two corners then name the wrong source position
        // directly, where the comparison of whole images could only say that they differ.
        QCOMPARE(cropped.size(), block.size());
        QCOMPARE(originAt(cropped, 0, 0), block.topLeft());
        QCOMPARE(originAt(cropped, cropped.width() - 1, cropped.height() - 1), block.bottomRight());
        QCOMPARE(cropped, source.copy(block));
        QCOMPARE(cutter.targetTexture()->picture(), cropped);
        QCOMPARE(cut.count(), 1);
        QCOMPARE(cut.at(0).at(0).value<Widget*>(), cutter.targetTexture());
        // The log counts the block's corner from the bottom of the picture. QRect::bottom() is the
        // last row inside the block, hence the extra 1: for the truncated row 750 - 541 - 1 = 208.
        const int bottom = picture.height() - block.bottom() - 1;
        QVERIFY2(log.contains(QStringLiteral("block %1 x %2 from (%3, %4)")
                                  .arg(block.width())
                                  .arg(block.height())
                                  .arg(block.left())
                                  .arg(bottom)),
            qPrintable(log.texts().join(QLatin1Char('\n'))));
    }

    // The frame a picture starts with, and the block a cut takes with it untouched.
    void theFrameStartsOnTheLargestCropOfItsShape_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSizeF>("shown");
        QTest::addColumn<qreal>("shape"); // width / height, 0 for a free frame
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<QRect>("block"); // in QImage terms: rows from the top

        // The picture's own ratio is 4:3. A narrower shape is bounded by the height, a wider one
        // by the width: 3:4 gives 384 * 0.75 = 288 units across, 2:1 gives 512 / 2 = 256 units
        // high. At two pixels a unit the 3:4 block starts at column (256 - 144) * 2 = 224.
        const QSize wide(1024, 768);
        const QSizeF wideShown(512, 384);
        QTest::newRow("wide, square") << wide << wideShown << 1.0 << QRectF(-192, -192, 384, 384)
                                      << QRect(128, 0, 768, 768);
        QTest::newRow("wide, free") << wide << wideShown << 0.0 << QRectF(-256, -192, 512, 384)
                                    << QRect(QPoint(0, 0), wide);
        QTest::newRow("wide, 2:1") << wide << wideShown << 2.0 << QRectF(-256, -128, 512, 256)
                                   << QRect(0, 128, 1024, 512);
        QTest::newRow("wide, 3:4") << wide << wideShown << 0.75 << QRectF(-144, -192, 288, 384)
                                   << QRect(224, 0, 576, 768);

        // With a ratio of 0.6 this picture is narrower than each fixed shape here, so the width
        // bounds them all: 3:4 is 300 / 0.75 = 400 units high and its block starts at row (250 -
        // 200) * 2 = 100.
        const QSize tall(600, 1000);
        const QSizeF tallShown(300, 500);
        QTest::newRow("tall, square") << tall << tallShown << 1.0 << QRectF(-150, -150, 300, 300)
                                      << QRect(0, 200, 600, 600);
        QTest::newRow("tall, free") << tall << tallShown << 0.0 << QRectF(-150, -250, 300, 500)
                                    << QRect(QPoint(0, 0), tall);
        QTest::newRow("tall, 2:1") << tall << tallShown << 2.0 << QRectF(-150, -75, 300, 150)
                                   << QRect(0, 350, 600, 300);
        QTest::newRow("tall, 3:4") << tall << tallShown << 0.75 << QRectF(-150, -200, 300, 400)
                                   << QRect(0, 100, 600, 800);

        // On a square picture the bound changes sides at 1:1, so 2:1 fills the width and 3:4 the
        // height.
        const QSize square(800, 800);
        const QSizeF squareShown(400, 400);
        QTest::newRow("square, square") << square << squareShown << 1.0 << QRectF(-200, -200, 400, 400)
                                        << QRect(QPoint(0, 0), square);
        QTest::newRow("square, free") << square << squareShown << 0.0 << QRectF(-200, -200, 400, 400)
                                      << QRect(QPoint(0, 0), square);
        QTest::newRow("square, 2:1") << square << squareShown << 2.0 << QRectF(-200, -100, 400, 200)
                                     << QRect(0, 200, 800, 400);
        QTest::newRow("square, 3:4") << square << squareShown << 0.75 << QRectF(-150, -200, 300, 400)
                                     << QRect(100, 0, 600, 800);

        // 875/3 units for 900 pixels: the division gives 899.99999..., and the receipt keeps its
        // last column and row.
        const qreal width = 875.0 / 3;
        // Together with the "fractions truncated" row this pins the rounding down from both sides:
        // 333.3 has to become 333, while a hair under 900 has to stay 900.
        QTest::newRow("receipt at a fractional size, free")
            << QSize(900, 1200) << QSizeF(width, width * 4 / 3) << 0.0
            << QRectF(-width / 2, -width * 2 / 3, width, width * 4 / 3) << QRect(0, 0, 900, 1200);
    }
    void theFrameStartsOnTheLargestCropOfItsShape()
    {
        QFETCH(QSize, picture);
        QFETCH(QSizeF, shown);
        QFETCH(qreal, shape);
        QFETCH(QRectF, frame);
        QFETCH(QRect, block);

        // The static calculation is checked by itself first, so a failure here points at the shape
        // arithmetic and one further down at the way the cropper applies it.
        QCOMPARE(ImageCutter::LargestFrame(shown, shape), frame);
        const QImage source = coordinatePicture(picture.width(), picture.height());
        ImageCutter cutter;
        cutter.setAspectRatio(shape);
        cutter.SetPicture(source);
        // The view reports the width first, then the height: the frame follows to the end.
        cutter.setDisplaySize(shown.width(), shown.height() / 2);
        // At half height the wide picture's square was only 192 units. Nobody has touched the
        // frame yet, so it has to grow to 384 now instead of being kept like a user's frame.
        cutter.setDisplaySize(shown.width(), shown.height());
        QCOMPARE(frameOf(cutter), frame);
        // The slider runs over widths from 50 to 650 units, so a frame 384 wide puts it at 334 /
        // 600, about 0.557.
        QCOMPARE(cutter.sizeControl(), std::clamp((frame.width() - 50) / 600, 0.0, 1.0));
        cutter.CutImage();
        QCOMPARE(cutter.textureCroped(), source.copy(block));
    }

    // Once the user moved the frame, a new displayed size keeps it (inside the picture); a new
    // picture, a new shape or a turn starts it over.
    void theFrameStartsOverOnANewPicture()
    {
        // The shape is never set before the first frames here, so they also rely on the cropper
        // starting out square.
        ImageCutter cutter;
        cutter.SetPicture(coordinatePicture(1024, 768));
        cutter.setDisplaySize(512, 384);
        shapeFrame(cutter, 100, 50, 120);
        // The frame keeps its 120 units and is only pushed in: the furthest corner is now 200 -
        // 120 = 80 across and 150 - 120 = 30 up.
        cutter.setDisplaySize(400, 300);
        QCOMPARE(frameOf(cutter), QRectF(80, 30, 120, 120));

        cutter.SetPicture(coordinatePicture(600, 1000));
        cutter.setDisplaySize(240, 400);
        QCOMPARE(frameOf(cutter), QRectF(-120, -120, 240, 240));

        // A move makes the frame the user's again. Without it the new shape would be applied to an
        // untouched frame, and the case would not show that a user's frame is dropped.
        cutter.moveFrame(0, 0);
        cutter.setAspectRatio(0);
        QCOMPARE(frameOf(cutter), QRectF(-120, -200, 240, 400));

        // Again a user's frame, this time for the turn to discard. The free shape survives the
        // turn, so the frame ends up covering the whole turned picture.
        shapeFrame(cutter, 0, 0, 60);
        cutter.Rotate();
        cutter.setDisplaySize(400, 240);
        QCOMPARE(frameOf(cutter), QRectF(-200, -120, 400, 240));
    }

    // A corner dragged from the starting frame of a 400 x 300 picture, the opposite one fixed.
    void cornersResizeWithinThePicture_data()
    {
        QTest::addColumn<qreal>("shape");
        QTest::addColumn<int>("corner");
        QTest::addColumn<QPointF>("dragTo");
        QTest::addColumn<QRectF>("frame");

        // The enumerators are copied into ints because QTest checks each value streamed into a row
        // against the type of its column, and the column is an int.
        const int topLeft = ImageCutter::TopLeft;
        const int topRight = ImageCutter::TopRight;
        const int bottomLeft = ImageCutter::BottomLeft;
        const int bottomRight = ImageCutter::BottomRight;
        // Free, from (-200, -150, 400, 300).
        QTest::newRow("free, top-right in") << 0.0 << topRight << QPointF(100, 50) << QRectF(-200, -150, 300, 200);
        QTest::newRow("free, bottom-left in") << 0.0 << bottomLeft << QPointF(-100, -50) << QRectF(-100, -50, 300, 200);
        QTest::newRow("free, top-left in") << 0.0 << topLeft << QPointF(-150, 0) << QRectF(-150, -150, 350, 150);
        QTest::newRow("free, bottom-right past the picture")
            << 0.0 << bottomRight << QPointF(500, -400) << QRectF(-200, -150, 400, 300);
        // Dragged beyond the fixed corner, the frame neither flips over nor vanishes; each side
        // stops at the least length of 40.
        QTest::newRow("free, past the opposite corner")
            << 0.0 << topRight << QPointF(-300, -300) << QRectF(-200, -150, 40, 40);
        // Square, from (-150, -150, 300, 300): the farther direction wins, the room bounds it.
        QTest::newRow("square, bottom-right in")
            << 1.0 << bottomRight << QPointF(100, -100) << QRectF(-150, -100, 250, 250);
        // From the fixed corner (-150, -150) the drag goes 150 across and 250 up, so the side
        // becomes 250. In the next row the fixed corner is (150, -150): there is room for 350 to
        // the left but only 300 up, so the side is 300.
        QTest::newRow("square, the farther direction")
            << 1.0 << topRight << QPointF(0, 100) << QRectF(-150, -150, 250, 250);
        QTest::newRow("square, top-left past the picture")
            << 1.0 << topLeft << QPointF(-400, 400) << QRectF(-150, -150, 300, 300);
        // 2:1, from (-200, -100, 400, 200).
        QTest::newRow("2:1, top-right in") << 2.0 << topRight << QPointF(0, 0) << QRectF(-200, -100, 200, 100);
        // The drag asks for a height of 1100 and so a width of 2200. From (-200, -100) there are
        // 400 units to the right and 250 up, which would allow a width of 500, so the 400 decides.
        QTest::newRow("2:1, bounded by the width")
            << 2.0 << topRight << QPointF(0, 1000) << QRectF(-200, -100, 400, 200);
        // The least length applies to the shorter side: a height of 40 makes the width 80. The
        // top-right corner (200, 100) stays put, which places the frame at (120, 60).
        QTest::newRow("2:1, the least frame") << 2.0 << bottomLeft << QPointF(195, 95) << QRectF(120, 60, 80, 40);
    }
    void cornersResizeWithinThePicture()
    {
        QFETCH(qreal, shape);
        QFETCH(int, corner);
        QFETCH(QPointF, dragTo);
        QFETCH(QRectF, frame);

        ImageCutter cutter;
        cutter.setAspectRatio(shape);
        cutter.SetPicture(coordinatePicture(800, 600));
        cutter.setDisplaySize(400, 300);
        cutter.dragCorner(corner, dragTo.x(), dragTo.y());
        QCOMPARE(frameOf(cutter), frame);
        // The clamp matters for the least free frame: its 40 units lie below the slider's range
        // and would give a negative position, so the slider rests at 0.
        QCOMPARE(cutter.sizeControl(), std::clamp((frame.width() - 50) / 600, 0.0, 1.0));
        // Whatever the drag, the cut stays on the picture and is the block under the frame.
        cutter.CutImage();
        // The 800 x 600 picture is shown at half size, so each unit of the frame is two pixels.
        QCOMPARE(cutter.textureCroped().size(), (frame.size() * 2).toSize());
    }

    // Cutting disabled, a corner goes past the picture; enabled again, the frame shrinks back
    // onto it in its shape.
    void aFrameLargerThanThePictureShrinksBackInside()
    {
        ImageCutter cutter;
        cutter.setAspectRatio(0);
        cutter.SetPicture(coordinatePicture(800, 600));
        cutter.setDisplaySize(400, 300);
        // Needed before the drag, which would otherwise stop at the picture's edge and never
        // produce a frame that is too large.
        cutter.CutDisable();
        cutter.dragCorner(ImageCutter::TopRight, 300, 200);
        QCOMPARE(frameOf(cutter), QRectF(-200, -150, 500, 350));
        // The tighter of 400 / 500 and 300 / 350 is 0.8, and both sides shrink by it: 500 x 350
        // becomes 400 x 280. Clipping each side separately would give 400 x 300 and lose the
        // shape.
        cutter.CutEnable();
        QCOMPARE(frameOf(cutter), QRectF(-200, -150, 400, 280));
    }

    // Cancelling the cropper cuts nothing and touches neither the picture nor the frame.
    void aCancelCutsNothing()
    {
        const QImage source = coordinatePicture(400, 300);
        ImageCutter cutter;
        cutter.SetPicture(source);
        cutter.setDisplaySize(400, 300);
        shapeFrame(cutter, 10, 10, 100);
        QSignalSpy cut(&cutter, &ImageCutter::onImageCutHandled);
        QSignalSpy cancelled(&cutter, &ImageCutter::onCutCancelled);

        cutter.Cancel();

        QCOMPARE(cancelled.count(), 1);
        QCOMPARE(cut.count(), 0);
        // No cut came before, so both the cropped image and the widget that shows it must still be
        // empty.
        QVERIFY(cutter.textureCroped().isNull());
        QVERIFY(!cutter.targetTexture()->hasPicture());
        QCOMPARE(cutter.uTexture()->picture(), source);
        QCOMPARE(frameOf(cutter), QRectF(10, 10, 100, 100));
    }

    // Two ways to have nothing: no picture at all, and a picture whose shown size is unknown,
    // without which a frame cannot be scaled to pixels.
    void nothingToCutWithoutAShownPicture()
    {
        ImageCutter cutter;
        QSignalSpy cut(&cutter, &ImageCutter::onImageCutHandled);
        // Has to be announced before the call. QTest fails the case if the exact warning does not
        // arrive, and each announcement covers one message, so the second cut needs its own.
        QTest::ignoreMessage(QtWarningMsg, "nothing to cut: no picture shown");
        cutter.CutImage();
        cutter.SetPicture(coordinatePicture(64, 48)); // the view has not reported a size yet
        QTest::ignoreMessage(QtWarningMsg, "nothing to cut: no picture shown");
        cutter.CutImage();
        QCOMPARE(cut.count(), 0);
        QVERIFY(cutter.textureCroped().isNull());
        QVERIFY(!cutter.targetTexture()->hasPicture());
    }

    // The side is 600 times the slider, rounded half to even, plus 50: 0.1875 gives 112.5, then
    // 112, then 162, while 0.3125 gives 187.5, then 188, then 238. A side that reaches the shown
    // width becomes that width less 5, and then the same is done with the height.
    void sliderSetsTheFrameSide_data()
    {
        QTest::addColumn<qreal>("slider");
        QTest::addColumn<QSizeF>("shown");
        QTest::addColumn<qreal>("side");

        QTest::newRow("0") << 0.0 << QSizeF(512, 384) << 50.0;
        QTest::newRow("0.5") << 0.5 << QSizeF(1024, 768) << 350.0;
        QTest::newRow("1") << 1.0 << QSizeF(1024, 768) << 650.0;
        QTest::newRow("1, narrower picture") << 1.0 << QSizeF(640, 900) << 635.0;
        // The bound already applies when the frame is exactly as wide as the picture: 650 against
        // 650 gives 645.
        QTest::newRow("1, as wide as the frame") << 1.0 << QSizeF(650, 900) << 645.0;
        QTest::newRow("1, lower picture") << 1.0 << QSizeF(1000, 500) << 495.0;
        QTest::newRow("1, width then height") << 1.0 << QSizeF(512, 384) << 379.0; // 507, then 379
        QTest::newRow("250.5 rounds down to even") << 0.4175 << QSizeF(1024, 768) << 300.0;
        QTest::newRow("112.5 rounds down to even") << 0.1875 << QSizeF(1024, 768) << 162.0;
        QTest::newRow("187.5 rounds up to even") << 0.3125 << QSizeF(1024, 768) << 238.0;
    }
    void sliderSetsTheFrameSide()
    {
        QFETCH(qreal, slider);
        QFETCH(QSizeF, shown);
        QFETCH(qreal, side);

        ImageCutter cutter;
        // The picture's pixels play no part here; the side depends on the shown size alone, which
        // need not match the picture's shape.
        cutter.SetPicture(coordinatePicture(64, 48));
        cutter.setDisplaySize(shown.width(), shown.height());
        cutter.setSizeControl(slider);
        cutter.ChangeSize();
        QCOMPARE(cutter.frameWidth(), side);
        QCOMPARE(cutter.frameHeight(), side);
    }

    // The formats differ in bytes per pixel. QImage pads each row to a multiple of four bytes, so
    // the RGB888 rows take 15 bytes padded to 16 before the turn and 9 padded to 12 after it; a
    // turn that ignored the padding would skew the picture.
    void quarterTurnIsCounterclockwise_data()
    {
        QTest::addColumn<QImage::Format>("format");
        QTest::newRow("RGB32") << QImage::Format_RGB32;
        QTest::newRow("ARGB32 premultiplied") << QImage::Format_ARGB32_Premultiplied;
        QTest::newRow("RGB888") << QImage::Format_RGB888;
    }
    void quarterTurnIsCounterclockwise()
    {
        QFETCH(QImage::Format, format);
        // Unequal sides, so swapping width and height anywhere shows up in the size or in the
        // pixels.
        const int w = 5;
        const int h = 3;
        const QImage source = coordinatePicture(w, h, format);
        const QImage turned = ImageCutter::RotatedQuarter(source);
        QCOMPARE(turned.size(), QSize(h, w));
        QCOMPARE(turned.format(), format);
        // Rows counted from the bottom: column x, row y goes to column h - 1 - y, row x.
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // QImage counts rows from the top, so y is flipped within height h here, and the
                // new row x within height w below. The source's top-right pixel (4, 0) lands on
                // the turned picture's top-left (0, 0), which is the counterclockwise direction.
                const QRgb from = source.pixel(x, h - 1 - y);
                const QRgb to = turned.pixel(h - 1 - y, w - 1 - x);
                QCOMPARE(to, from);
            }
        }
    }

    void rotateTurnsThePictureIntoTheOtherArea()
    {
        const QImage source = coordinatePicture(40, 30);
        ImageCutter cutter;
        cutter.SetPicture(source);
        cutter.setDisplaySize(320, 240);
        // Asks for 590 units, cut down to 315 by the width and to 235 by the height. The frame is
        // thus no longer the starting one, and the turn has something to reset.
        cutter.setSizeControl(0.9);
        cutter.ChangeSize();
        QCOMPARE(cutter.currentOrientation(), QStringLiteral("H"));
        QSignalSpy orientation(&cutter, &ImageCutter::currentOrientationChanged);

        cutter.Rotate();
        QCOMPARE(cutter.currentOrientation(), QStringLiteral("V"));
        // The frame starts over on the largest square, centred, the slider on its width; the
        // view then reports the turned picture's size.
        QCOMPARE(frameOf(cutter), QRectF(-120, -120, 240, 240));
        QCOMPARE(cutter.sizeControl(), (240.0 - 50) / 600);
        // The largest square is bounded by the shorter shown side, 240 in both orientations, so
        // the view's report must leave the frame as it is.
        cutter.setDisplaySize(240, 320);
        QCOMPARE(frameOf(cutter), QRectF(-120, -120, 240, 240));
        // Each orientation has its own widget and just one of the two is shown, while uTexture()
        // carries the current picture in either.
        QVERIFY(cutter.verticalTexture()->shown());
        QVERIFY(!cutter.horizontalTexture()->shown());
        const QImage quarter = ImageCutter::RotatedQuarter(source);
        QCOMPARE(cutter.uTexture()->picture(), quarter);
        QCOMPARE(cutter.verticalTexture()->picture(), quarter);

        cutter.Rotate();
        QCOMPARE(cutter.currentOrientation(), QStringLiteral("H"));
        // One change for each turn; the two letters alone would not reveal a signal sent twice.
        QCOMPARE(orientation.count(), 2);
        QVERIFY(cutter.horizontalTexture()->shown());
        QVERIFY(!cutter.verticalTexture()->shown());
        const QImage half = cutter.horizontalTexture()->picture();
        QCOMPARE(cutter.uTexture()->picture(), half);
        QCOMPARE(half.size(), source.size());
        // Two quarter turns make a half turn, so both coordinates are mirrored. A second turn made
        // from the untouched source instead of the turned picture would fail already at the size
        // check.
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                QCOMPARE(half.pixel(x, y), source.pixel(source.width() - 1 - x, source.height() - 1 - y));
    }

    // The furthest corner is half the shown size less the side of 100: 256 - 100 = 156 and 192 -
    // 100 = 92 for H, 144 - 100 = 44 across for V. The nearest is minus half the shown size.
    void frameIsHeldInsideThePicture_data()
    {
        QTest::addColumn<int>("turns");
        QTest::addColumn<QSizeF>("shown");
        QTest::addColumn<QPointF>("dragTo");
        QTest::addColumn<QPointF>("frame");

        QTest::newRow("H, inside") << 0 << QSizeF(512, 384) << QPointF(10, -20) << QPointF(10, -20);
        QTest::newRow("H, past the top-right") << 0 << QSizeF(512, 384) << QPointF(300, 300) << QPointF(156, 92);
        QTest::newRow("H, past the bottom-left") << 0 << QSizeF(512, 384) << QPointF(-400, -300) << QPointF(-256, -192);
        QTest::newRow("V, past the top-right") << 1 << QSizeF(288, 384) << QPointF(300, 300) << QPointF(44, 92);
        QTest::newRow("V, past the bottom-left") << 1 << QSizeF(288, 384) << QPointF(-400, -300) << QPointF(-144, -192);
    }
    void frameIsHeldInsideThePicture()
    {
        QFETCH(int, turns);
        QFETCH(QSizeF, shown);
        QFETCH(QPointF, dragTo);
        QFETCH(QPointF, frame);

        ImageCutter cutter;
        cutter.SetPicture(coordinatePicture(1024, 768));
        cutter.setDisplaySize(512, 384);
        // The turn precedes the new shown size, as it does in the view, because a turn starts the
        // frame over.
        for (int i = 0; i < turns; ++i)
            cutter.Rotate();
        cutter.setDisplaySize(shown.width(), shown.height());
        // Resizes in place by moving the frame to the corner it already has, so the move after it
        // is the only one under test.
        shapeFrame(cutter, cutter.frameX(), cutter.frameY(), 100);
        cutter.moveFrame(dragTo.x(), dragTo.y());
        QCOMPARE(QPointF(cutter.frameX(), cutter.frameY()), frame);
    }

    void frameRoamsFreeWhileCuttingIsDisabled()
    {
        ImageCutter cutter;
        cutter.SetPicture(coordinatePicture(1024, 768));
        cutter.setDisplaySize(512, 384);
        shapeFrame(cutter, 0, 0, 100);
        cutter.CutDisable();
        QVERIFY(!cutter.isCuting());
        cutter.moveFrame(300, -300);
        QCOMPARE(QPointF(cutter.frameX(), cutter.frameY()), QPointF(300, -300));

        cutter.CutEnable();
        // Enabling the cut has to pull the frame in by itself, without waiting for the next move.
        QCOMPARE(QPointF(cutter.frameX(), cutter.frameY()), QPointF(156, -192));

        // A smaller display, or a larger frame, pulls the frame back in as well.
        cutter.setDisplaySize(256, 192);
        // Half the display is now 128 x 96, so the corner can be at most 128 - 100 = 28 across;
        // -192 is raised to -96.
        QCOMPARE(QPointF(cutter.frameX(), cutter.frameY()), QPointF(28, -96));
        cutter.setSizeControl(0.25);
        cutter.ChangeSize(); // 150 + 50 = 200, bounded by the height: 187
        // The larger side leaves 128 - 187 = -59 as the furthest corner across. Vertically -96 is
        // still within -96 to -91 and stays.
        QCOMPARE(QPointF(cutter.frameX(), cutter.frameY()), QPointF(-59, -96));
    }

    // The size is the opening width times one plus the slider, with the fraction cut off: 301 *
    // 1.5 = 451.5 gives 451.
    void viewerZoomsFromItsOpeningWidth_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("slider");
        QTest::addColumn<qreal>("size");

        QTest::newRow("0") << 300.0 << 0.0 << 300.0;
        QTest::newRow("0.5") << 300.0 << 0.5 << 450.0;
        QTest::newRow("0.33") << 300.0 << 0.33 << 399.0;
        QTest::newRow("1") << 300.0 << 1.0 << 600.0;
        QTest::newRow("fraction dropped") << 301.0 << 0.5 << 451.0;
    }
    void viewerZoomsFromItsOpeningWidth()
    {
        QFETCH(qreal, width);
        QFETCH(qreal, slider);
        QFETCH(qreal, size);

        ImageViewerController viewer;
        viewer.Open(width);
        QCOMPARE(viewer.initWidth(), width);
        QCOMPARE(viewer.CurrentSize(), width);
        viewer.setZoomImage(slider);
        QCOMPARE(viewer.CurrentSize(), size);
        // The zoom is always reckoned from the opening width, so that width must not change;
        // otherwise successive slider moves would compound.
        QCOMPARE(viewer.initWidth(), width);

        // Opened again, it starts over from the new width.
        viewer.Open(200);
        // The slider position must go back to 0 too, or the new width would appear already
        // enlarged.
        QCOMPARE(viewer.zoomImage(), 0.0);
        QCOMPARE(viewer.CurrentSize(), 200.0);
    }
};

// QImage needs no GUI application, so a core one is enough here. The generated moc file is
// included below because the Q_OBJECT class lives in this source and not in a header.
QTEST_GUILESS_MAIN(TestImageCutter)
#include "tst_images_cutter.moc"
