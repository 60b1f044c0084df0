// A screen's picture slot: whether the camera button works, the picture reaching the screen
// straight, into a picture widget or through the cropper, a cancelled crop, a slot that refuses to ask, and answers
// arriving after the slot is gone.

#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "images/CutterPanel.h"
#include "images/ImageCutter.h"
#include "images/PhotoPart.h"
#include "platform/PhotoPicker.h"
#include "ui/ScreenController.h"

#include <QtTest>

#include <memory>

using namespace velmora;

namespace {

// A picker with a gallery and, when asked to, a camera; each request is answered at once with
// `next` (a null `next` is a failure).
class PickerDouble : public PhotoPicker {
public:
    explicit PickerDouble(bool camera)
        : m_camera(camera)
    {
        install(this);
    }
    ~PickerDouble() override { install(nullptr); }
    void PickImage(int, Done done) override { answer(QStringLiteral("gallery"), std::move(done)); }
    void TakePicture(int, Done done) override
    {
        if (!m_camera)
            done(QImage(), QStringLiteral("no camera"));
        else
            answer(QStringLiteral("camera"), std::move(done));
    }
    bool HasCamera() const override { return m_camera; }

    QImage next = test::aPhoto(Qt::darkCyan, QSize(200, 100));
    QStringList asked;
    Done held; // set when `hold`: the answer waits for the case
    bool hold = false;

private:
    void answer(const QString& source, Done done)
    {
        asked.append(source);
        if (hold)
            held = std::move(done);
        else
            done(next, next.isNull() ? QStringLiteral("failed") : QString());
    }
    bool m_camera;
};

// A screen with two slots that crop in one cropper (as a receipt and a partial receipt do) and
// one that takes its picture as it comes.
class SlotsScreen : public ScreenController {
public:
    SlotsScreen()
    {
        ui(QStringLiteral("pnlCutter")).hide();
        m_cutter.setAspectRatio(0);
        receipt.CropWith(cutterPanel);
        partial.CropWith(cutterPanel);
    }
    ImageCutter& cutter() { return m_cutter; }

private:
    ImageCutter m_cutter { this };

public:
    CutterPanel cutterPanel { *this, m_cutter, QStringLiteral("pnlCutter") };
    QList<QImage> receipts, partials, straight;
    PhotoPart receipt { this, [this](const QImage& cut) { receipts.append(cut); } };
    PhotoPart partial { this, [this](const QImage& cut) { partials.append(cut); } };
    PhotoPart plain { this, [this](const QImage& picture) { straight.append(picture); } };
    PhotoPart meter { this, QStringLiteral("imgMeter") };
};

} // namespace

class TestPhotoPart : public QObject {
    Q_OBJECT

private slots:
    void init() { test::freshRun(); }

    void theCameraButtonFollowsThePicker_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("camera");
        QTest::newRow("no picture service") << false << false;
        QTest::newRow("a gallery only") << true << false;
        QTest::newRow("a camera") << true << true;
    }
    void theCameraButtonFollowsThePicker()
    {
        QFETCH(bool, installed);
        QFETCH(bool, camera);
        std::unique_ptr<PickerDouble> picker;
        if (installed)
            picker = std::make_unique<PickerDouble>(camera);
        SlotsScreen screen;
        QCOMPARE(screen.plain.hasCamera(), camera);
        QCOMPARE(screen.plain.property("hasCamera").toBool(), camera);
    }

    void aPictureReachesTheSlotAsItCame_data()
    {
        QTest::addColumn<bool>("fromCamera");
        QTest::newRow("gallery") << false;
        QTest::newRow("camera") << true;
    }
    void aPictureReachesTheSlotAsItCame()
    {
        QFETCH(bool, fromCamera);
        PickerDouble picker(true);
        SlotsScreen screen;
        QVERIFY(QMetaObject::invokeMethod(&screen.plain, fromCamera ? "FromCamera" : "FromGallery"));
        QCOMPARE(picker.asked, QStringList { fromCamera ? QStringLiteral("camera") : QStringLiteral("gallery") });
        QCOMPARE(screen.straight, QList<QImage> { picker.next });
        QVERIFY(!screen.cutterPanel.IsOpen());
    }

    void aSlotNamingAWidgetShowsThePictureInIt()
    {
        PickerDouble picker(true);
        SlotsScreen screen;
        QVERIFY(!screen.ui(QStringLiteral("imgMeter")).hasPicture());
        screen.meter.FromCamera();
        QCOMPARE(screen.ui(QStringLiteral("imgMeter")).picture(), picker.next);
        QVERIFY(screen.straight.isEmpty());
    }

    // Without a camera the request fails: the failure is logged and the slot hears nothing.
    void aFailedPictureSendsNothing()
    {
        PickerDouble picker(false);
        SlotsScreen screen;
        screen.plain.FromCamera();
        picker.next = QImage();
        screen.plain.FromGallery();
        screen.receipt.FromGallery();
        QVERIFY(screen.straight.isEmpty());
        QVERIFY(!screen.cutterPanel.IsOpen());
    }

    // A 200 x 100 picture shown at 200 x 100 with a free 100 x 50 frame at its top-right
    // quarter: the cut is that quarter of the picture, and it reaches the slot that asked.
    void theCropperCutsThePictureOfTheSlotThatAsked()
    {
        PickerDouble picker(true);
        picker.next = QImage(200, 100, QImage::Format_RGB32);
        picker.next.fill(Qt::white);
        for (int y = 0; y < 50; ++y)
            for (int x = 100; x < 200; ++x)
                picker.next.setPixelColor(x, y, Qt::red);
        SlotsScreen screen;
        screen.partial.FromGallery();
        QVERIFY(screen.cutterPanel.IsOpen());
        QVERIFY(screen.partials.isEmpty()); // nothing before the cut

        screen.cutter().setDisplaySize(200, 100);
        screen.cutter().dragCorner(ImageCutter::BottomLeft, 0, 0);
        screen.cutter().CutImage();
        QCOMPARE(screen.partials.size(), 1);
        QVERIFY(screen.receipts.isEmpty());
        const QImage cut = screen.partials.first();
        QCOMPARE(cut.size(), QSize(100, 50));
        QCOMPARE(cut.pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(cut.pixelColor(99, 49), QColor(Qt::red));

        screen.receipt.FromCamera(); // the same cropper, now for the other slot
        screen.cutter().setDisplaySize(200, 100);
        screen.cutter().CutImage();
        QCOMPARE(screen.receipts.size(), 1);
        QCOMPARE(screen.receipts.first().size(), QSize(200, 100));
        QCOMPARE(screen.partials.size(), 1);
    }

    void aCancelledCropSendsNothing()
    {
        PickerDouble picker(true);
        SlotsScreen screen;
        screen.receipt.FromGallery();
        screen.cutter().setDisplaySize(200, 100);
        screen.cutter().Cancel();
        QVERIFY(!screen.cutterPanel.IsOpen());
        QVERIFY(screen.receipts.isEmpty());
        QVERIFY(screen.partials.isEmpty());
    }

    void aSlotThatMayNotPickAsksNothing()
    {
        PickerDouble picker(true);
        SlotsScreen screen;
        bool room = false;
        int checks = 0;
        screen.plain.BeforeEachPick([&] {
            ++checks;
            return room;
        });
        screen.plain.FromGallery();
        screen.plain.FromCamera();
        QCOMPARE(checks, 2);
        QVERIFY(picker.asked.isEmpty());
        QVERIFY(screen.straight.isEmpty());

        room = true;
        screen.plain.FromCamera();
        QCOMPARE(picker.asked, QStringList { QStringLiteral("camera") });
        QCOMPARE(screen.straight.size(), 1);
    }

    void anAnswerAfterTheScreenIsGoneIsDropped()
    {
        PickerDouble picker(true);
        picker.hold = true;
        auto screen = std::make_unique<SlotsScreen>();
        screen->receipt.FromGallery();
        QVERIFY(picker.held);
        screen.reset();
        picker.held(picker.next, QString()); // must not reach the gone screen
    }
};

QTEST_MAIN(TestPhotoPart)
#include "tst_images_photo_part.moc"
