// The barcode plug-in from the decoding workers: the first decoding pass of a run may load it on a
// worker while others wait for it, passes read at once, and what a worker loaded serves the
// interface thread too.

#include "QrPictures.h"
#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "platform/BarcodeBackend.h"
#include "qr/QRProController.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <thread>
#include <vector>

using namespace velmora;
using Kind = QRProController::PassResult::Kind;

// Runs several first decoding passes at once in a process that has not loaded the barcode plug-in,
// then encodes on the main thread with what they loaded. Qt Test runs the slots in declaration
// order, and the first one needs the plug-in still unloaded, so nothing that encodes or decodes
// through QRProController may come before it. One log capture spans both slots.
class TestBarcodeThreads : public QObject {
    Q_OBJECT

    std::unique_ptr<test::LogCapture> m_log;

private slots:
    void initTestCase()
    {
        test::freshRun();
        m_log = std::make_unique<test::LogCapture>();
    }
    void cleanupTestCase() { m_log.reset(); }

    void firstPassesOnWorkersLoadOnceAndRead()
    {
        QVERIFY(!BarcodesLoaded());
        // Drawn by ZXing directly, because qrPicture() goes through Encode() and would load the
        // plug-in before the workers start.
        const QImage frame = test::frameAround(test::referenceQrPicture(QStringLiteral("K7Q2ZX"), 300));
        const QRProController::Sample sample = QRProController::SampleSquare(frame, 480);

        constexpr int kWorkers = 4;
        std::vector<QRProController::PassResult> results(kWorkers);
        std::vector<std::thread> workers;
        // The vector already holds its four results, so each worker writes its own element without
        // a lock and nothing reallocates under them.
        for (int i = 0; i < kWorkers; ++i)
            workers.emplace_back([&, i] { results[size_t(i)] = QRProController::DecodeSample(sample); });
        // Joined before any check: a failing QCOMPARE returns from the slot, and destroying a
        // thread that is still joinable terminates the process.
        for (std::thread& worker : workers)
            worker.join();

        for (const QRProController::PassResult& result : results) {
            QCOMPARE(result.kind, Kind::Found);
            QCOMPARE(result.text, QStringLiteral("K7Q2ZX"));
        }
        QVERIFY(BarcodesLoaded());
        QCOMPARE(m_log->matching(QStringLiteral("barcodes (QR codes) loaded from")).size(), 1);
        QVERIFY2(!m_log->contains(QStringLiteral("different thread")), qPrintable(m_log->texts().join('\n')));
    }

    void theInterfaceThreadWritesWithWhatAWorkerLoaded()
    {
        QRProController qr;
        qr.enableEncoding = true;
        qr.Open();
        QSignalSpy finished(&qr, &QRProController::onQREncodeFinished);
        QCOMPARE(qr.Encode(QStringLiteral("K7Q2ZX")), 0);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(test::readText(finished.at(0).at(0).value<QImage>()), QStringLiteral("K7Q2ZX"));
    }
};

QTEST_GUILESS_MAIN(TestBarcodeThreads)
#include "tst_barcode_threads.moc"
