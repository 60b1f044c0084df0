// Code pictures: the QR picture of a text and its logo, the linear symbologies with their
// sizes and refusals, and the square size an encoding screen asks for.

#include "QrPictures.h"
#include "TestEnvironment.h"

#include "qr/QRProController.h"

#include <QTest>

using namespace velmora;
using Format = QRProController::Format;

// Encodes texts with QRProController and checks the picture delivered by onQREncodeFinished,
// either by reading it back with ZXing or by measuring its pixels. Most tests are table-driven: a
// _data function supplies rows, and the test sets the controller's public fields before encoding,
// since size, format and logo are taken from them. The encode helper joins the return code and the
// signal into one result. Refused texts bypass that helper, because they must give an exact code
// and no signal. The metatype declaration lets a ZXing format be a column of such a table.
Q_DECLARE_METATYPE(ZXing::BarcodeFormat)

namespace {

QImage filled(QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGBA8888);
    picture.fill(colour);
    return picture;
}

// The spy is attached before Encode runs, so the picture has to be delivered before Encode
// returns. A nonzero code, no signal or more than one signal gives a null image, which then fails
// the caller's own checks.
QImage encode(QRProController& qr, const QString& text)
{
    QSignalSpy finished(&qr, &QRProController::onQREncodeFinished);
    const int code = qr.Encode(text);
    if (code != 0 || finished.count() != 1) {
        qWarning("Encode returned %d with %d pictures", code, int(finished.count()));
        return {};
    }
    return finished.at(0).at(0).value<QImage>();
}

// The run of pixels of one colour through the middle of the picture, along a row or a column.
struct Run {
    // Stays -1 when the colour is never met, so a missing logo cannot pass for one that starts at
    // pixel 0.
    int start = -1;
    int length = 0;
};

// Counts every matching pixel on the line, not just the first unbroken stretch. The length is
// therefore the true extent only for a solid area whose colour appears nowhere else, as with a red
// logo on a black and white symbol.
Run runThroughMiddle(const QImage& picture, QRgb colour, bool alongRow)
{
    Run run;
    const int n = alongRow ? picture.width() : picture.height();
    for (int i = 0; i < n; ++i) {
        const QRgb pixel = alongRow ? picture.pixel(i, picture.height() / 2) : picture.pixel(picture.width() / 2, i);
        // The mask drops the alpha byte, so only the colour channels are compared.
        if ((pixel & 0xffffff) != (colour & 0xffffff))
            continue;
        if (run.start < 0)
            run.start = i;
        ++run.length;
    }
    return run;
}

} // namespace

class TestQrEncode : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every row of a table too, not only once for each test function.
    void init() { test::freshRun(); }

    void qrPictureReadsBack_data();
    void qrPictureReadsBack();
    void qrPictureIsBlackAndWhite();
    void logoPlacement_data();
    void logoPlacement();
    void logoBlendsByAlpha_data();
    void logoBlendsByAlpha();
    void linearSymbols_data();
    void linearSymbols();
    void refusals_data();
    void refusals();
    void encodingScreenSquaresTheSize_data();
    void encodingScreenSquaresTheSize();
};

void TestQrEncode::qrPictureReadsBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("withLogo");
    QTest::newRow("six-character code") << QStringLiteral("K7Q2ZX") << false;
    QTest::newRow("accents and eñe") << QStringLiteral("Código ñ") << false;
    // The logo hides modules in the middle of the symbol, so this row reads back only if error
    // correction makes up for them.
    QTest::newRow("code under a logo") << QStringLiteral("K7Q2ZX") << true;
}

void TestQrEncode::qrPictureReadsBack()
{
    QFETCH(QString, text);
    QFETCH(bool, withLogo);
    QRProController qr;
    if (withLogo)
        qr.e_QRLogoTex = filled({ 256, 256 }, QColor(200, 30, 30));

    const QImage picture = encode(qr, text);
    // No size is set here, so this also fixes the controller's default of 512 by 512.
    QCOMPARE(picture.size(), QSize(512, 512));
    const ZXing::Result read = test::readPicture(picture);
    QVERIFY(read.isValid());
    QCOMPARE(read.format(), ZXing::BarcodeFormat::QRCode);
    QCOMPARE(QString::fromStdString(read.text()), text);
    // Level H, the strongest QR correction level, is expected without a logo as well.
    QCOMPARE(QString::fromStdString(read.ecLevel()), QStringLiteral("H"));
}

void TestQrEncode::qrPictureIsBlackAndWhite()
{
    QRProController qr;
    const QImage picture = encode(qr, QStringLiteral("K7Q2ZX"));
    QVERIFY(!picture.isNull());
    int black = 0;
    int white = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            // Both constants carry full alpha, so a black or white pixel that is partly
            // transparent fails as well as a grey one.
            if (pixel == qRgb(0, 0, 0))
                ++black;
            else if (pixel == qRgb(255, 255, 255))
                ++white;
            else
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3").arg(x).arg(y).arg(pixel, 8, 16)));
        }
    }
    // Without these two counts a picture of one plain colour would pass the loop above.
    QVERIFY(black > 0);
    QVERIFY(white > 0);
}

void TestQrEncode::logoPlacement_data()
{
    QTest::addColumn<int>("pictureSide");
    QTest::addColumn<QSize>("logo");
    QTest::addColumn<QSize>("drawn");
    // A 512 picture takes a logo of up to 102.4 pixels as it is.
    QTest::newRow("256 logo is scaled to 102") << 512 << QSize(256, 256) << QSize(102, 102);
    QTest::newRow("64 logo is not scaled") << 512 << QSize(64, 64) << QSize(64, 64);
    QTest::newRow("102 logo fits as it is") << 512 << QSize(102, 102) << QSize(102, 102);
    // The longer side sets the scale: 300 goes down to 102, and 150 shrinks by the same factor to
    // 51.
    QTest::newRow("wide logo keeps its shape") << 512 << QSize(300, 150) << QSize(102, 51);
    // (301 - 40) / 2 is 130, which leaves 130 pixels before the logo and 131 after it.
    QTest::newRow("odd sizes centre by integer division") << 301 << QSize(40, 40) << QSize(40, 40);
}

// The symbol itself has no red, so the red run through each middle line is exactly the drawn logo.
void TestQrEncode::logoPlacement()
{
    QFETCH(int, pictureSide);
    QFETCH(QSize, logo);
    QFETCH(QSize, drawn);
    const QRgb red = qRgb(255, 0, 0);
    QRProController qr;
    qr.e_QRCodeWidth = pictureSide;
    qr.e_QRCodeHeight = pictureSide;
    qr.e_QRLogoTex = filled(logo, QColor(red));

    const QImage picture = encode(qr, QStringLiteral("K7Q2ZX"));
    QCOMPARE(picture.size(), QSize(pictureSide, pictureSide));
    const Run across = runThroughMiddle(picture, red, true);
    const Run down = runThroughMiddle(picture, red, false);
    QCOMPARE(QSize(across.length, down.length), drawn);
    // For a logo 102 wide in 512 the start is (512 - 102) / 2 = 205, with 205 pixels left on the
    // other side.
    QCOMPARE(across.start, (pictureSide - drawn.width()) / 2);
    QCOMPARE(down.start, (pictureSide - drawn.height()) / 2);
}

void TestQrEncode::logoBlendsByAlpha_data()
{
    QTest::addColumn<int>("alpha");
    QTest::newRow("opaque logo takes its colour") << 255;
    QTest::newRow("transparent logo keeps the symbol") << 0;
    // 128 / 255 is about 0.502, so a red channel of 40 gives about 20 over black and about 147
    // over white.
    QTest::newRow("half transparent mixes") << 128;
}

void TestQrEncode::logoBlendsByAlpha()
{
    QFETCH(int, alpha);
    const QColor logoColour(40, 120, 220);
    // The same text without a logo shows what lies under each point. This relies on both
    // controllers producing the same symbol.
    QRProController plain;
    const QImage symbol = encode(plain, QStringLiteral("K7Q2ZX"));
    QRProController withLogo;
    withLogo.e_QRLogoTex = filled({ 256, 256 }, QColor(logoColour.red(), logoColour.green(), logoColour.blue(), alpha));
    const QImage picture = encode(withLogo, QStringLiteral("K7Q2ZX"));

    // Every pixel of the middle, black or white in the plain symbol, is mixed the same way.
    for (const QPoint at : { QPoint(256, 256), QPoint(220, 230), QPoint(300, 290) }) {
        // The logo is drawn 102 wide from pixel 205 to 306, so all three sampled points lie inside
        // it.
        const QColor under = symbol.pixelColor(at);
        const QColor got = picture.pixelColor(at);
        const double a = alpha / 255.0;
        const auto mix = [a](int from, int to) { return from + (to - from) * a; };
        // Scaling the logo may move a channel by one step.
        QVERIFY2(qAbs(got.red() - mix(under.red(), logoColour.red())) <= 1.0, qPrintable(got.name()));
        QVERIFY2(qAbs(got.green() - mix(under.green(), logoColour.green())) <= 1.0, qPrintable(got.name()));
        QVERIFY2(qAbs(got.blue() - mix(under.blue(), logoColour.blue())) <= 1.0, qPrintable(got.name()));
        // At the two ends no tolerance is allowed: full alpha must replace the symbol exactly and
        // zero alpha must leave it untouched.
        if (alpha == 255)
            QCOMPARE(got.rgb(), logoColour.rgb());
        if (alpha == 0)
            QCOMPARE(got.rgb(), under.rgb());
    }
}

void TestQrEncode::linearSymbols_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("decoded");
    QTest::addColumn<ZXing::BarcodeFormat>("symbology");
    // Code 39 halves the height; the others take half the width as their height.
    QTest::newRow("Code 39") << Format::Code39 << "12345" << QSize(400, 300) << QSize(400, 150) << "12345"
                             << ZXing::BarcodeFormat::Code39;
    QTest::newRow("Code 128") << Format::Code128 << "Abc123" << QSize(400, 300) << QSize(400, 200) << "Abc123"
                              << ZXing::BarcodeFormat::Code128;
    const QString eighty = QString(80, QLatin1Char('7'));
    // 80 characters is the longest text accepted; the refusals table has the 81st. The asked
    // height of 100 is ignored, as 512 comes from the width.
    QTest::newRow("Code 128 of 80 characters")
        << Format::Code128 << eighty << QSize(1024, 100) << QSize(1024, 512) << eighty << ZXing::BarcodeFormat::Code128;
    // Weights 3, 1, 3... over 1234567 add up to 60, already a multiple of ten, so the check digit
    // is 0.
    QTest::newRow("EAN-8 of 7 digits gets its check digit")
        << Format::EAN8 << "1234567" << QSize(512, 512) << QSize(512, 256) << "12345670" << ZXing::BarcodeFormat::EAN8;
    // The given 9 would be a wrong check digit. It is dropped and worked out again as 0, not
    // refused.
    QTest::newRow("EAN-8 drops the 8th digit")
        << Format::EAN8 << "12345679" << QSize(512, 512) << QSize(512, 256) << "12345670" << ZXing::BarcodeFormat::EAN8;
    // Weights 1, 3, 1... over the 12 digits add up to 83, so 7 is needed to reach 90.
    QTest::newRow("EAN-13 of 12 digits gets its check digit")
        << Format::EAN13 << "590123412345" << QSize(512, 512) << QSize(512, 256) << "5901234123457"
        << ZXing::BarcodeFormat::EAN13;
    QTest::newRow("EAN-13 drops the 13th digit") << Format::EAN13 << "5901234123450" << QSize(512, 512)
                                                 << QSize(512, 256) << "5901234123457" << ZXing::BarcodeFormat::EAN13;
}

void TestQrEncode::linearSymbols()
{
    QFETCH(Format, format);
    QFETCH(QString, text);
    QFETCH(QSize, asked);
    QFETCH(QSize, size);
    QFETCH(QString, decoded);
    QFETCH(ZXing::BarcodeFormat, symbology);
    QRProController qr;
    qr.eCodeFormat = format;
    qr.e_QRCodeWidth = asked.width();
    qr.e_QRCodeHeight = asked.height();
    qr.e_QRLogoTex = filled({ 64, 64 }, Qt::red); // logos are for QR pictures only

    const QImage picture = encode(qr, text);
    QCOMPARE(picture.size(), size);
    // No red on the middle row shows that the logo set above was left out.
    QVERIFY(runThroughMiddle(picture, qRgb(255, 0, 0), true).length == 0);
    const ZXing::Result read = test::readPicture(picture);
    QVERIFY(read.isValid());
    QCOMPARE(read.format(), symbology);
    QCOMPARE(QString::fromStdString(read.text()), decoded);
}

void TestQrEncode::refusals_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    // Each linear format has its own code, the negative of the number in its name; the last two
    // rows share -1. Code 39 as a standard can hold letters, but the controller refuses them.
    QTest::newRow("Code 39 with letters") << Format::Code39 << "12A45" << -39;
    QTest::newRow("Code 39 empty") << Format::Code39 << "" << -39;
    QTest::newRow("Code 128 with a dash") << Format::Code128 << "ABC-1" << -128;
    // Guards against a check that tolerates a final line break, as a dollar sign in many regular
    // expressions does.
    QTest::newRow("Code 128 with a line break after") << Format::Code128 << "ABC1\n" << -128;
    QTest::newRow("Code 128 of 81 characters") << Format::Code128 << QString(81, QLatin1Char('A')) << -128;
    QTest::newRow("Code 128 with an accent") << Format::Code128 << "Código" << -128;
    // Seven or eight digits are accepted, so six and nine test both edges. EAN-13 is tested the
    // same way around 12 and 13.
    QTest::newRow("EAN-8 of 6 digits") << Format::EAN8 << "123456" << -8;
    QTest::newRow("EAN-8 of 9 digits") << Format::EAN8 << "123456789" << -8;
    QTest::newRow("EAN-8 with a letter") << Format::EAN8 << "123456A" << -8;
    QTest::newRow("EAN-13 of 11 digits") << Format::EAN13 << "59012341234" << -13;
    QTest::newRow("EAN-13 of 14 digits") << Format::EAN13 << "59012341234570" << -13;
    QTest::newRow("no symbology") << Format::None << "K7Q2ZX" << -1;
    // Even the largest symbol at the weakest correction level holds fewer than 3000 characters of
    // this kind.
    QTest::newRow("QR text beyond the largest symbol") << Format::QRCode << QString(4000, QLatin1Char('x')) << -1;
}

void TestQrEncode::refusals()
{
    QFETCH(Format, format);
    QFETCH(QString, text);
    QFETCH(int, code);
    QRProController qr;
    qr.eCodeFormat = format;
    QSignalSpy finished(&qr, &QRProController::onQREncodeFinished);
    int result = 0;
    // The text may come straight from a user, so an encoder failure has to arrive as a return code
    // and not as an exception.
    QVERIFY_THROWS_NO_EXCEPTION(result = qr.Encode(text));
    QCOMPARE(result, code);
    QCOMPARE(finished.count(), 0);
}

void TestQrEncode::encodingScreenSquaresTheSize_data()
{
    QTest::addColumn<bool>("enableEncoding");
    QTest::addColumn<QSize>("asked");
    // A side of 0 marks a row whose asked size must stay as it is.
    QTest::addColumn<int>("side");
    QTest::newRow("the smaller side") << true << QSize(2000, 600) << 600;
    // The smaller side, 50, is raised to 128. In the next row the smaller side, 2000, is cut to
    // 1024.
    QTest::newRow("at least 128") << true << QSize(50, 90) << 128;
    QTest::newRow("at most 1024") << true << QSize(3000, 2000) << 1024;
    QTest::newRow("a scanning screen keeps its size") << false << QSize(300, 700) << 0;
}

void TestQrEncode::encodingScreenSquaresTheSize()
{
    QFETCH(bool, enableEncoding);
    QFETCH(QSize, asked);
    QFETCH(int, side);
    QRProController qr;
    qr.enableDecoding = false;
    qr.enableEncoding = enableEncoding;
    qr.e_QRCodeWidth = asked.width();
    qr.e_QRCodeHeight = asked.height();
    // Open is what adjusts the size, so the flags and both sides must be set before it.
    qr.Open();
    const QSize expected = side ? QSize(side, side) : asked;
    QCOMPARE(QSize(qr.e_QRCodeWidth, qr.e_QRCodeHeight), expected);
    // The picture has to follow the adjusted fields, including the 300 by 700 one that is not
    // square.
    QCOMPARE(encode(qr, QStringLiteral("K7Q2ZX")).size(), expected);
}

QTEST_MAIN(TestQrEncode)
#include "tst_qr_encode.moc"
