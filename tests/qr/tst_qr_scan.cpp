// Scanning with a camera fed from pictures: which frames are sampled, what is reported and
// when, results that arrive too late, the camera permission, the preview and the torch.

#include "QrPictures.h"
#include "TestEnvironment.h"

#include "platform/FileCameraFeed.h"
#include "platform/QtCameraFeed.h"
#include "qr/QRProController.h"
#include "time/Clock.h"
#include "ui/Widget.h"

#include <QTemporaryDir>
#include <QTest>

using namespace velmora;
using Permission = CameraFeed::Permission;

namespace {

// Upper bound for waiting on a decoding pass. A wait ends as soon as the pass does, so the full
// time is spent only when a test is about to fail.
constexpr int kWorkerTimeoutMs = 5000;

// Holds no symbol, so a pass over it ends without a report. It has the default size of
// test::frameAround, so moving from a blank frame to one with a code does not change the frame
// size.
QImage blankFrame()
{
    QImage frame(640, 480, QImage::Format_RGB32);
    frame.fill(Qt::white);
    return frame;
}

// Runs n frames of the scanning loop; after each, waits for a decoding pass it started.
bool runFrames(QRProController& qr, int n)
{
    // The camera is not moved on here: the same picture stays in view for all n frames unless the
    // test calls advance(). The wait handles events, which is what lets a pass end on this thread,
    // so on a true return no pass is running. False means that a pass outlived the timeout, and
    // the remaining frames are not run.
    for (int i = 0; i < n; ++i) {
        qr.OnFrame();
        if (!QTest::qWaitFor([&] { return !qr.isDecodePassRunning(); }, kWorkerTimeoutMs))
            return false;
    }
    return true;
}

// A scanner on a camera that plays the given frames, with its preview widget.
struct Scanner {
    // Leaves the scanner open but idle: the tests call StartDecode() or StartCamera() themselves,
    // so they can first change the permission, the warm-up or the decoding flags.
    explicit Scanner(QList<QImage> frames)
        : camera(std::move(frames))
        , preview(QStringLiteral("imgCamera"))
    {
        qr.setCamera(&camera);
        qr.textureCamera = &preview;
        qr.Open();
    }
    // The order of these members matters. They are destroyed from the last to the first, so the
    // spy goes before qr, and qr before the camera and the preview whose addresses it was given.
    FileCameraFeed camera;
    Widget preview;
    QRProController qr;
    QSignalSpy scanned { &qr, &QRProController::onQRScanFinished };
};

// Takes the first argument of each recorded signal. Comparing the whole list checks the texts,
// their order and their number at once, so a repeated report fails too.
QStringList reports(const QSignalSpy& spy)
{
    QStringList texts;
    for (const QList<QVariant>& args : spy)
        texts << args.at(0).toString();
    return texts;
}

} // namespace

// Nothing here runs by itself: the tests call OnFrame() for the scanning loop, advance() for the
// camera and Clock::advance() for time, which makes frame counts exact. Each data row builds its
// own Scanner, so no scanning state passes from one row to the next.
class TestQrScan : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row, not just once per test function, so each row starts
    // at the same manual time.
    void init()
    {
        test::freshRun();
        Clock::useManualTime(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    }
    // Runs after a failed row as well, so manual time does not leak into what follows.
    void cleanup() { Clock::useSystemTime(); }

    void framesThatStartAPass_data();
    void framesThatStartAPass();
    void aPassStartsOnTheFrameAfterTheLastEnded_data();
    void aPassStartsOnTheFrameAfterTheLastEnded();
    void cameraNotReadyIsNotSampled_data();
    void cameraNotReadyIsNotSampled();
    void symbolInViewIsReportedOnce();
    void symbolEnteringTheViewLater_data();
    void symbolEnteringTheViewLater();
    void countRestartsWithTheCamera_data();
    void countRestartsWithTheCamera();
    void symbolsInAnyPosition_data();
    void symbolsInAnyPosition();
    void lateResults_data();
    void lateResults();
    void permission_data();
    void permission();
    void previewFollowsTheCamera();
    void torch_data();
    void torch();
    void defaultCameraFromAFolder();
};

void TestQrScan::framesThatStartAPass_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<bool>("decodingEnabled");
    // Equal to the number of frames when the camera plays and decoding is on, because runFrames
    // waits for one pass to end before it delivers the next frame.
    QTest::addColumn<int>("passes");
    // Each frame's pass has ended before the next frame comes.
    QTest::newRow("the first frame") << 1 << true << true << 1;
    QTest::newRow("each of the next fourteen") << 15 << true << true << 15;
    QTest::newRow("the sixteenth") << 16 << true << true << 16;
    QTest::newRow("every frame after") << 46 << true << true << 46;
    QTest::newRow("nothing while the camera is stopped") << 46 << false << true << 0;
    QTest::newRow("nothing without decoding") << 46 << true << false << 0;
}

void TestQrScan::framesThatStartAPass()
{
    QFETCH(int, frames);
    QFETCH(bool, playing);
    QFETCH(bool, decodingEnabled);
    QFETCH(int, passes);
    // The view must be blank: a symbol would be reported by the first pass, after which no more
    // passes start, and the counts of 15, 16 and 46 could not be reached.
    Scanner s({ blankFrame() });
    s.qr.enableDecoding = decodingEnabled;
    if (playing)
        s.qr.StartDecode();

    QVERIFY(runFrames(s.qr, frames));
    QCOMPARE(s.qr.decodePasses(), passes);
    QCOMPARE(s.scanned.count(), 0);
}

void TestQrScan::aPassStartsOnTheFrameAfterTheLastEnded_data()
{
    QTest::addColumn<int>("busyFrames"); // frames the camera delivers while the first pass runs
    QTest::newRow("it ended before the next frame") << 0;
    QTest::newRow("one frame came while it ran") << 1;
    QTest::newRow("four frames came while it ran") << 4;
}

// The camera delivers a frame, then the scanning loop runs; a pass ends on the interface thread
// only when its events are handled, so no pass ends between two frames unless they are.
void TestQrScan::aPassStartsOnTheFrameAfterTheLastEnded()
{
    QFETCH(int, busyFrames);
    // Advancing past the last picture returns to the first, so three pictures are enough even for
    // the row that delivers six frames.
    Scanner s({ blankFrame(), blankFrame(), blankFrame() });
    s.qr.StartDecode();
    const auto deliverFrame = [&] {
        s.camera.advance();
        s.qr.OnFrame();
    };

    // OnFrame() is called directly, not through runFrames, whose wait would handle events and let
    // the pass end before the busy frames come.
    s.qr.OnFrame();
    QCOMPARE(s.qr.decodePasses(), 1);
    for (int frame = 0; frame < busyFrames; ++frame) {
        deliverFrame();
        QVERIFY(s.qr.isDecodePassRunning());
        QCOMPARE(s.qr.decodePasses(), 1); // one pass at a time, and none waits for its turn
    }
    QTRY_VERIFY_WITH_TIMEOUT(!s.qr.isDecodePassRunning(), kWorkerTimeoutMs);
    // The end of a pass does not start another one: the frames that came meanwhile are dropped,
    // and the count rises only with the next delivered frame.
    QCOMPARE(s.qr.decodePasses(), 1);

    deliverFrame();
    QCOMPARE(s.qr.decodePasses(), 2);
    QVERIFY(s.qr.isDecodePassRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!s.qr.isDecodePassRunning(), kWorkerTimeoutMs);
    deliverFrame();
    QCOMPARE(s.qr.decodePasses(), 3);
    QTRY_VERIFY_WITH_TIMEOUT(!s.qr.isDecodePassRunning(), kWorkerTimeoutMs);
    QCOMPARE(s.scanned.count(), 0);
}

void TestQrScan::cameraNotReadyIsNotSampled_data()
{
    // The last two rows put just one side at 99 and keep the other at its VGA length, so width and
    // height are each checked alone.
    QTest::addColumn<QSize>("tiny");
    QTest::newRow("80 x 60") << QSize(80, 60);
    QTest::newRow("too narrow") << QSize(99, 480);
    QTest::newRow("too low") << QSize(640, 99);
}

void TestQrScan::cameraNotReadyIsNotSampled()
{
    QFETCH(QSize, tiny);
    Scanner s({ test::frameAround(test::qrPicture(QStringLiteral("K7Q2ZX"), 256)) });
    // The camera shows the tiny size until it has been advanced three times, then its real 640 x
    // 480 picture.
    s.camera.setWarmUp(tiny, 3);
    s.qr.StartDecode();

    QVERIFY(runFrames(s.qr, 30)); // two sampling frames while the camera starts
    QCOMPARE(s.qr.decodePasses(), 0);
    // Still the value from before any sampling. The first sampled frame changes it to 480, the
    // shorter side of 640 x 480.
    QCOMPARE(s.qr.blockWidth(), 350);

    for (int i = 0; i < 3; ++i)
        s.camera.advance();
    QCOMPARE(s.camera.size(), QSize(640, 480));
    QVERIFY(runFrames(s.qr, 16)); // the first frame of the code is read and reported
    // Sixteen frames but one pass: the first frame's report ends the scanning, so the other
    // fifteen start nothing.
    QCOMPARE(s.qr.decodePasses(), 1);
    QCOMPARE(s.qr.blockWidth(), 480);
    QCOMPARE(reports(s.scanned), QStringList { QStringLiteral("K7Q2ZX") });
}

void TestQrScan::symbolInViewIsReportedOnce()
{
    const QString first = QStringLiteral("K7Q2ZX");
    const QString second = QStringLiteral("P3M8WD");
    Scanner s({ test::frameAround(test::qrPicture(first, 256)), test::frameAround(test::qrPicture(second, 256)) });
    s.qr.StartDecode();

    QVERIFY(runFrames(s.qr, 1));
    QCOMPARE(s.qr.dataText(), first);
    QCOMPARE(reports(s.scanned), QStringList { first }); // as soon as the first frame's pass ends
    // The symbol is still in view for these frames, yet it is not reported again.
    QVERIFY(runFrames(s.qr, 15));
    QCOMPARE(reports(s.scanned), QStringList { first });

    // Another symbol in view: no pass and no report until the screen asks again.
    s.camera.advance();
    QVERIFY(runFrames(s.qr, 60));
    QCOMPARE(reports(s.scanned), QStringList { first });
    QCOMPARE(s.qr.decodePasses(), 1);

    s.qr.StartDecode();
    QVERIFY(runFrames(s.qr, 30));
    // The extra parentheses are needed: without them the preprocessor would split the braced list
    // at its comma and pass QCOMPARE too many arguments.
    QCOMPARE(reports(s.scanned), (QStringList { first, second }));
    QCOMPARE(s.qr.dataText(), second);
    QCOMPARE(s.qr.decodePasses(), 2);
}

void TestQrScan::symbolEnteringTheViewLater_data()
{
    QTest::addColumn<int>("entering"); // the first frame that shows the symbol
    QTest::addColumn<int>("reportedAt");
    // Every frame is sampled: the code is read on the frame it enters.
    QTest::newRow("right after the first pass") << 2 << 2;
    QTest::newRow("a few frames later") << 9 << 9;
    QTest::newRow("the sixteenth frame") << 16 << 16;
    QTest::newRow("the seventeenth frame") << 17 << 17;
}

void TestQrScan::symbolEnteringTheViewLater()
{
    QFETCH(int, entering);
    QFETCH(int, reportedAt);
    Scanner s({ blankFrame(), test::frameAround(test::qrPicture(QStringLiteral("K7Q2ZX"), 256)) });
    s.qr.StartDecode();

    int frame = 0;
    // The camera moves on before the frame is run, so the frame numbered entering is the first to
    // show the code. With entering 9, frames 1 to 8 read the blank picture, frame 9 reads the
    // code, and the loop ends with frame at 9. The limit of 60 turns a code that is never read
    // into a failed comparison instead of an endless loop.
    while (s.scanned.isEmpty() && frame < 60) {
        if (++frame == entering)
            s.camera.advance();
        QVERIFY(runFrames(s.qr, 1));
    }
    QCOMPARE(frame, reportedAt);
    // Counts the frames in view up to the report, both ends included: 9 - 9 + 1 = 1.
    QCOMPARE(reportedAt - entering + 1, 1); // never a frame in view unread
    QCOMPARE(reports(s.scanned), QStringList { QStringLiteral("K7Q2ZX") });
}

void TestQrScan::countRestartsWithTheCamera_data()
{
    QTest::addColumn<QString>("restart");
    QTest::newRow("decoding stopped and started again") << "decoding";
    QTest::newRow("camera stopped and started again") << "camera";
    QTest::newRow("camera granted later") << "permission";
    QTest::newRow("camera warming up") << "warm-up";
}

// Seven frames into an interval, the code comes into view as the camera (re)starts: the first
// frame after the start is sampled, not the next one a whole interval later.
void TestQrScan::countRestartsWithTheCamera()
{
    QFETCH(QString, restart);
    Scanner s({ blankFrame(), test::frameAround(test::qrPicture(QStringLiteral("K7Q2ZX"), 256)) });
    // Must come before StartDecode(), which is the call that asks for the permission.
    if (restart == QLatin1String("permission"))
        s.camera.setPermission(Permission::Undetermined, true);
    s.qr.StartDecode();
    QVERIFY(runFrames(s.qr, 7));
    // Seven where the camera has been playing, 0 in the permission row, where it has not started
    // yet. The check at the end is therefore relative to this value.
    const int before = s.qr.decodePasses();

    if (restart == QLatin1String("decoding")) {
        s.qr.StopDecode();
        // If this call did move the camera, the second advance() below would wrap round to the
        // blank picture and the code would not be read.
        s.camera.advance(); // while stopped: nothing moves
        s.qr.StartDecode();
        s.camera.advance();
    } else if (restart == QLatin1String("camera")) {
        // StartDecode() is not called again: the request to decode outlives a stop of the camera.
        s.qr.StopCamera();
        s.qr.StartCamera();
        s.camera.advance();
    } else if (restart == QLatin1String("permission")) {
        QCOMPARE(before, 0);
        QVERIFY(test::waitUntil([&] { return s.camera.permission() == Permission::Granted; }));
        // The camera starts 100 ms after the answer on the manual clock, so the answer has to
        // arrive before the clock is moved.
        Clock::advance(100);
        QVERIFY(s.camera.isPlaying());
        s.camera.advance();
    } else {
        s.qr.StopCamera();
        s.camera.setWarmUp(QSize(80, 60), 3);
        s.qr.StartCamera();
        QVERIFY(runFrames(s.qr, 5)); // tiny frames: nothing to sample
        QCOMPARE(s.qr.decodePasses(), before);
        for (int i = 0; i < 4; ++i)
            s.camera.advance(); // three warm-up frames, then the code
    }
    // The code is in view by now, but nothing can be reported until a frame of the loop runs.
    QVERIFY(s.scanned.isEmpty());
    QVERIFY(runFrames(s.qr, 1));
    QCOMPARE(s.qr.decodePasses(), before + 1);
    QCOMPARE(reports(s.scanned), QStringList { QStringLiteral("K7Q2ZX") });
}

void TestQrScan::symbolsInAnyPosition_data()
{
    QTest::addColumn<QImage>("frame");
    const QImage symbol = test::qrPicture(QStringLiteral("K7Q2ZX"), 256);
    QTest::newRow("upright") << test::frameAround(symbol);
    QTest::newRow("a quarter turn") << test::frameAround(symbol.transformed(QTransform().rotate(90)));
    QTest::newRow("upside down") << test::frameAround(symbol.transformed(QTransform().rotate(180)));
    QImage inverted = test::frameAround(symbol);
    // Inverts the whole frame, so the margin around the code turns dark as well.
    inverted.invertPixels();
    QTest::newRow("light on dark") << inverted;
    // Turns the frame and not just the symbol, so this row is also a portrait picture of 480 x
    // 640.
    QTest::newRow("light on dark, a quarter turn") << inverted.transformed(QTransform().rotate(90));
    QTest::newRow("portrait camera") << test::frameAround(symbol, QSize(480, 640));
    // The label is 400 pixels on each side, so it fits the 480-pixel centred square in either
    // direction, with 40 pixels to spare at each edge.
    const QImage label = test::qrPicture(QStringLiteral("K7Q2ZX"), 400, QRProController::Format::Code128);
    QTest::newRow("a Code 128 label") << test::frameAround(label);
    QTest::newRow("a Code 128 label, a quarter turn") << test::frameAround(label.transformed(QTransform().rotate(90)));
}

void TestQrScan::symbolsInAnyPosition()
{
    QFETCH(QImage, frame);
    Scanner s({ frame });
    s.qr.StartDecode();
    QVERIFY(runFrames(s.qr, 16));
    QCOMPARE(reports(s.scanned), QStringList { QStringLiteral("K7Q2ZX") });
}

void TestQrScan::lateResults_data()
{
    QTest::addColumn<bool>("stop");
    QTest::addColumn<bool>("restart");
    QTest::addColumn<QStringList>("reported");
    // The pass started on the symbol; the camera has moved on to an empty view since.
    QTest::newRow("scanning goes on") << false << false << QStringList { QStringLiteral("K7Q2ZX") };
    QTest::newRow("stopped meanwhile") << true << false << QStringList {};
    QTest::newRow("stopped and started again meanwhile") << true << true << QStringList {};
}

void TestQrScan::lateResults()
{
    QFETCH(bool, stop);
    QFETCH(bool, restart);
    QFETCH(QStringList, reported);
    Scanner s({ test::frameAround(test::qrPicture(QStringLiteral("K7Q2ZX"), 256)), blankFrame() });
    s.qr.StartDecode();

    // Run without handling events, so the pass is still pending when the camera and the scanner
    // change below.
    s.qr.OnFrame();
    QVERIFY(s.qr.isDecodePassRunning());
    // From here on the view is blank, so a report can only come from the pass already under way.
    s.camera.advance();
    if (stop)
        s.qr.StopDecode();
    // Starting again must not revive the old pass: its result belongs to the scan that was
    // stopped.
    if (restart)
        s.qr.StartDecode();
    QTRY_VERIFY_WITH_TIMEOUT(!s.qr.isDecodePassRunning(), kWorkerTimeoutMs);

    // Gives a dropped result time to turn up wrongly and, in the restarted row, lets new passes
    // run over the blank view.
    QVERIFY(runFrames(s.qr, 45));
    QCOMPARE(reports(s.scanned), reported);
    // value(0) gives an empty string for an empty list, so a dropped result must leave the data
    // text empty as well.
    QCOMPARE(s.qr.dataText(), reported.value(0));
}

void TestQrScan::permission_data()
{
    QTest::addColumn<Permission>("current");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("plays");
    QTest::newRow("granted before") << Permission::Granted << true << false << true;
    QTest::newRow("granted when asked") << Permission::Undetermined << true << true << true;
    QTest::newRow("refused when asked") << Permission::Undetermined << false << true << false;
    // An earlier refusal does not settle the matter: the scanner still asks once more.
    QTest::newRow("denied before and again") << Permission::Denied << false << true << false;
}

void TestQrScan::permission()
{
    QFETCH(Permission, current);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(bool, plays);
    Scanner s({ test::frameAround(test::qrPicture(QStringLiteral("K7Q2ZX"), 256)) });
    s.camera.setPermission(current, answer);
    // Created before StartDecode(), so that the answer cannot slip past the spy.
    QSignalSpy answered(&s.camera, &CameraFeed::permissionAnswered);

    s.qr.StartDecode();
    QCOMPARE(s.camera.permissionRequests(), asked ? 1 : 0);
    if (asked) {
        QVERIFY(!s.camera.isPlaying());
        QVERIFY(answered.wait(1000));
        // The answer alone does not start the camera. It starts when 100 ms have passed on the
        // manual clock: not yet at 99, then at 99 + 1. The refused rows take the same steps and
        // stay stopped.
        QVERIFY(!s.camera.isPlaying());
        Clock::advance(99);
        QVERIFY(!s.camera.isPlaying());
        Clock::advance(1);
    }
    QCOMPARE(s.camera.isPlaying(), plays);

    QVERIFY(runFrames(s.qr, 16));
    QCOMPARE(s.preview.hasPicture(), plays);
    // One report although sixteen frames show the code, and none where the camera was refused.
    QCOMPARE(s.scanned.count(), plays ? 1 : 0);
}

void TestQrScan::previewFollowsTheCamera()
{
    const QImage first = blankFrame();
    QImage second = blankFrame();
    // A different colour from the first picture, so the comparisons can tell which of the two is
    // shown.
    second.fill(Qt::gray);
    Scanner s({ first, second });
    s.qr.StartCamera();

    s.qr.OnFrame();
    QCOMPARE(s.preview.picture(), first);
    s.camera.advance();
    s.qr.OnFrame();
    QCOMPARE(s.preview.picture(), second);

    // A hidden preview is left alone.
    s.preview.hide();
    // Wraps round to the white picture. If the hidden preview were still updated, it would no
    // longer hold the grey one.
    s.camera.advance();
    s.qr.OnFrame();
    QCOMPARE(s.preview.picture(), second);
    s.preview.show();

    s.qr.StopCamera();
    QVERIFY(!s.camera.isPlaying());
    QVERIFY(!s.preview.hasPicture());
    // A frame that runs after the stop must not bring the last picture back.
    QVERIFY(runFrames(s.qr, 1));
    QVERIFY(!s.preview.hasPicture());
    QTRY_VERIFY_WITH_TIMEOUT(!s.qr.isDecodePassRunning(), kWorkerTimeoutMs);
}

void TestQrScan::torch_data()
{
    QTest::addColumn<bool>("native");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<bool>("torch");
    QTest::newRow("native camera playing") << true << true << true;
    QTest::newRow("native camera stopped") << true << false << false;
    QTest::newRow("standard camera") << false << true << false;
}

void TestQrScan::torch()
{
    QFETCH(bool, native);
    QFETCH(bool, playing);
    QFETCH(bool, torch);
    Scanner s({ blankFrame() });
    s.qr.nativeCamera = native;
    if (playing)
        s.qr.StartCamera();

    s.qr.FlashLight(true);
    // The flag follows the request in all rows, while the camera's own torch lights only for a
    // native camera that is playing.
    QVERIFY(s.qr.flashLight);
    QCOMPARE(s.camera.torch(), torch);
    s.qr.FlashLight(false);
    QVERIFY(!s.qr.flashLight);
    QVERIFY(!s.camera.torch());
}

void TestQrScan::defaultCameraFromAFolder()
{
    if (QtCameraFeed::available())
        QSKIP("this machine has a camera of its own");
    // A null array means that the variable was not set, which differs from set but empty. The
    // restoring code needs that difference to put back the exact state.
    const QByteArray saved = qgetenv("VELMORA_CAMERA_FRAMES");
    // A failed QVERIFY returns from the function early, and the guard restores the variable on
    // that path too.
    const auto restore = qScopeGuard([&] {
        if (saved.isNull())
            qunsetenv("VELMORA_CAMERA_FRAMES");
        else
            qputenv("VELMORA_CAMERA_FRAMES", saved);
    });

    qunsetenv("VELMORA_CAMERA_FRAMES");
    QVERIFY(!makeDefaultCamera());

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    qputenv("VELMORA_CAMERA_FRAMES", folder.path().toUtf8());
    QVERIFY(!makeDefaultCamera()); // an empty folder is no camera

    // Saved in reverse order, so red coming first below shows that the pictures are played by name
    // and not in the order they were written.
    for (const QString& name : { QStringLiteral("frame-2.png"), QStringLiteral("frame-1.png") }) {
        QImage picture(160, 120, QImage::Format_RGB32);
        picture.fill(name.contains(QLatin1Char('1')) ? Qt::red : Qt::green);
        QVERIFY(picture.save(folder.filePath(name)));
    }
    QFile notes(folder.filePath(QStringLiteral("notes.txt")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    // Closing writes the text to disk, so the folder holds three complete files when it is read,
    // of which two count as frames.
    notes.close();

    std::unique_ptr<CameraFeed> camera = makeDefaultCamera();
    // Only a view of the object: the unique_ptr keeps the ownership. The cast gives null if
    // another kind of camera was made.
    auto* files = qobject_cast<FileCameraFeed*>(camera.get());
    QVERIFY(files);
    QCOMPARE(files->frameCount(), 2);
    files->play();
    QCOMPARE(files->currentFrame().pixelColor(0, 0), QColor(Qt::red));
    files->advance();
    QCOMPARE(files->currentFrame().pixelColor(0, 0), QColor(Qt::green));
    // After the last picture the feed begins again with the first. Other tests here rely on this
    // when they advance more often than they have pictures.
    files->advance();
    QCOMPARE(files->currentFrame().pixelColor(0, 0), QColor(Qt::red));
}

QTEST_MAIN(TestQrScan)
#include "tst_qr_scan.moc"
