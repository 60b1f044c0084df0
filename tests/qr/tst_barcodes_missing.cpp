// A run where the barcode plug-in cannot be loaded: no code picture is made (-1, the reason
// logged once), a decoding pass fails without a crash, and scanning goes on without reporting.

#include "QrPictures.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "platform/BarcodeBackend.h"
#include "platform/FileCameraFeed.h"
#include "qr/QRProController.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace velmora;
using Format = QRProController::Format;

namespace {

// A camera frame with a QR code in its middle.
QImage frameWithACode()
{
    return test::frameAround(test::referenceQrPicture(QStringLiteral("K7Q2ZX"), 300));
}

} // namespace

class TestBarcodesMissing : public QObject {
    Q_OBJECT

    std::unique_ptr<test::LogCapture> m_log; // the whole run, so that the loading's one line is seen

private slots:
    void initTestCase()
    {
        // The name is set before any slot encodes or decodes, so the first attempt to load already
        // looks for the missing plug-in.
        UseBarcodePlugin(QStringLiteral("velmora_no_such_barcodes"));
        test::freshRun();
        m_log = std::make_unique<test::LogCapture>();
    }
    void cleanupTestCase() { m_log.reset(); }

    void encodeAnswersNoSymbol_data()
    {
        QTest::addColumn<Format>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("QR code") << Format::QRCode << "K7Q2ZX";
        QTest::newRow("Code 128") << Format::Code128 << "K7Q2ZX";
        // Twelve digits are an EAN-13 number without its check digit, so the text is fit and the
        // -1 comes from the plug-in alone.
        QTest::newRow("EAN-13") << Format::EAN13 << "750100000001";
        QTest::newRow("QR code again") << Format::QRCode << "https://velmora.test/acceso/42";
    }
    void encodeAnswersNoSymbol()
    {
        QFETCH(Format, format);
        QFETCH(QString, text);
        QRProController qr;
        qr.enableEncoding = true;
        qr.eCodeFormat = format;
        qr.Open();
        QSignalSpy finished(&qr, &QRProController::onQREncodeFinished);
        QCOMPARE(qr.Encode(text), -1);
        QCOMPARE(finished.count(), 0);
        QVERIFY(!BarcodesLoaded());
    }

    void textsUnfitForTheSymbologyKeepTheirCodes()
    {
        QRProController qr;
        qr.eCodeFormat = Format::EAN8;
        // Letters cannot go into an EAN-8 symbol; getting -8 here and not -1 shows that the text's
        // own error wins over the missing plug-in.
        QCOMPARE(qr.Encode(QStringLiteral("12AB")), -8);
    }

    void aDecodingPassFails()
    {
        const QImage frame = frameWithACode();
        const QRProController::PassResult result
            = QRProController::DecodeSample(QRProController::SampleSquare(frame, 480));
        // The frame does hold a code, so Failed must stay distinct from NoSymbol, which would
        // claim that the picture was read and found empty.
        QCOMPARE(result.kind, QRProController::PassResult::Kind::Failed);
        QVERIFY(result.text.isEmpty());
    }

    void scanningGoesOnWithoutReporting()
    {
        FileCameraFeed camera(QList<QImage> { frameWithACode() });
        QRProController qr;
        qr.setCamera(&camera);
        qr.Open();
        QSignalSpy scanned(&qr, &QRProController::onQRScanFinished);
        qr.StartDecode();
        for (int frame = 0; frame < 46; ++frame) {
            qr.OnFrame();
            WAIT_VERIFY(!qr.isDecodePassRunning());
        }
        QCOMPARE(qr.decodePasses(), 46); // every frame, each after the last pass ended
        QCOMPARE(scanned.count(), 0);
        QVERIFY(camera.isPlaying());
    }

    void theReasonIsLoggedOnce()
    {
        const QStringList lines = m_log->matching(QStringLiteral("no barcodes (QR codes) in this run"));
        // Four encodings, one direct pass and four camera passes have failed by now, yet the
        // reason appears once; run alone, this slot would have no attempt to count.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(QStringLiteral("velmora_no_such_barcodes")), qPrintable(lines.first()));
    }
};

QTEST_GUILESS_MAIN(TestBarcodesMissing)
#include "tst_barcodes_missing.moc"
