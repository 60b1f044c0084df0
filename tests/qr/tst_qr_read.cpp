// A decoding pass as the camera path runs it: the grey sample taken from frames of each format a
// camera delivers, and what the pass reads of a set of awkward pictures compared with the
// reference pass (the one run before the grey sample), which it must read at least as well.

#include "GateScenes.h"
#include "ReferencePass.h"
#include "TestEnvironment.h"

#include "qr/QRProController.h"

#include <QTest>

using namespace velmora;
using Kind = QRProController::PassResult::Kind;

namespace {

QString readBy(QRProController::PassResult result)
{
    return result.kind == Kind::Found ? result.text : QString();
}

QString passOver(const QImage& frame)
{
    return readBy(
        QRProController::DecodeSample(QRProController::SampleSquare(frame, std::min(frame.width(), frame.height()))));
}

} // namespace

class TestQrRead : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::freshRun(); }

    void sampleOfEachFrameFormat_data();
    void sampleOfEachFrameFormat();
    void sampleSizes_data();
    void sampleSizes();
    void awkwardPicturesReadAtLeastAsWell();
};

void TestQrRead::sampleOfEachFrameFormat_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("RGB32") << QImage::Format_RGB32;
    QTest::newRow("ARGB32 premultiplied") << QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("RGBX8888") << QImage::Format_RGBX8888;
    QTest::newRow("RGBA8888") << QImage::Format_RGBA8888;
    QTest::newRow("grey") << QImage::Format_Grayscale8;
    QTest::newRow("RGB888, converted") << QImage::Format_RGB888;
}

// Every format gives the same grey sample, whose levels are those the reader computes, and the
// pass reads the code in it.
void TestQrRead::sampleOfEachFrameFormat()
{
    QFETCH(QImage::Format, format);
    QImage frame = test::shotOf(test::kAwkwardCode, {}, test::kGateFrameSize);
    const QColor orange(250, 140, 20);
    frame.setPixelColor(frame.width() / 2 - 360, 0, orange); // the square's first block
    frame.setPixelColor(frame.width() / 2 - 359, 0, orange);
    frame.setPixelColor(frame.width() / 2 - 360, 1, orange);
    frame.setPixelColor(frame.width() / 2 - 359, 1, orange);
    const QImage converted = frame.convertToFormat(format);

    const QRProController::Sample sample = QRProController::SampleSquare(converted, 720);
    QCOMPARE(sample.square.format(), QImage::Format_Grayscale8);
    QCOMPARE(sample.square.size(), QSize(360, 360));
    // A grey frame keeps its own levels; colours become the reader's (306 R + 601 G + 117 B) / 1024.
    const int expected = format == QImage::Format_Grayscale8 ? converted.constScanLine(0)[frame.width() / 2 - 360]
                                                             : (306 * 250 + 601 * 140 + 117 * 20 + 512) / 1024;
    QCOMPARE(int(sample.square.constScanLine(0)[0]), expected);
    QCOMPARE(readBy(QRProController::DecodeSample(sample)), test::kAwkwardCode);
}

void TestQrRead::sampleSizes_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<int>("side");
    QTest::addColumn<QSize>("square");
    QTest::addColumn<QSize>("middle");
    QTest::newRow("720p: halved, with its middle") << QSize(1280, 720) << 720 << QSize(360, 360) << QSize(240, 240);
    QTest::newRow("1080p: a third, with its middle") << QSize(1920, 1080) << 1080 << QSize(360, 360) << QSize(240, 240);
    QTest::newRow("VGA: as it is, no middle") << QSize(640, 480) << 480 << QSize(480, 480) << QSize(0, 0);
    QTest::newRow("a block wider than the frame") << QSize(640, 480) << 640 << QSize(480, 480) << QSize(0, 0);
    QTest::newRow("a huge frame: steps of at most 16")
        << QSize(6000, 6000) << 6000 << QSize(375, 375) << QSize(240, 240);
}

void TestQrRead::sampleSizes()
{
    QFETCH(QSize, frame);
    QFETCH(int, side);
    QFETCH(QSize, square);
    QFETCH(QSize, middle);
    QImage picture(frame, QImage::Format_Grayscale8);
    picture.fill(255);
    const QRProController::Sample sample = QRProController::SampleSquare(picture, side);
    QCOMPARE(sample.square.size(), square);
    QCOMPARE(sample.middle.size(), middle);
    QCOMPARE(sample.square.constScanLine(square.height() - 1)[square.width() - 1], uchar(255));
}

// The table of pictures, each with the text it holds (or none): the pass never reads a wrong
// text, and reads at least as many as the reference pass does.
void TestQrRead::awkwardPicturesReadAtLeastAsWell()
{
    int passRight = 0, referenceRight = 0;
    QStringList missed;
    for (const test::AwkwardPicture& picture : test::awkwardPictures()) {
        const QString read = passOver(picture.frame);
        QVERIFY2(read.isEmpty() || read == picture.expected, qPrintable(picture.name + QStringLiteral(": ") + read));
        if (read == picture.expected)
            ++passRight;
        else
            missed << picture.name;
        if (readBy(test::referencePass(picture.frame)) == picture.expected)
            ++referenceRight;
    }
    qInfo("read %d, the reference %d; missed: %s", passRight, referenceRight,
        qPrintable(missed.join(QStringLiteral("; "))));
    QVERIFY2(passRight >= referenceRight, qPrintable(missed.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestQrRead)
#include "tst_qr_read.moc"
