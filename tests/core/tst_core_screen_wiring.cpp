// The pieces that wire a screen's cropper and location panel: pictures from the gallery or the
// camera open the cropper, each cut reaches the screen, and the location panel hands the form
// back when it closes itself.

#include "TestEnvironment.h"

#include "images/CutterPanel.h"
#include "images/ImageCutter.h"
#include "images/Pictures.h"
#include "location/MapController.h"
#include "location/MapSection.h"
#include "platform/PhotoPicker.h"
#include "ui/ScreenController.h"

#include <QtTest>

using namespace velmora;

namespace {

// A picker that keeps each request until the case answers it.
class PickerDouble : public PhotoPicker {
public:
    void PickImage(int, Done done) override { requests.append({ QStringLiteral("gallery"), std::move(done) }); }
    void TakePicture(int, Done done) override { requests.append({ QStringLiteral("camera"), std::move(done) }); }
    bool HasCamera() const override { return camera; }
    void answer(const QImage& picture, const QString& error = {}) { requests.takeFirst().second(picture, error); }

    QList<std::pair<QString, Done>> requests;
    bool camera = true;
};

// A form screen with a cropper and a location panel, wired as the property forms wire them.
class FormScreen : public ScreenController {
public:
    FormScreen()
    {
        DefineSection(QStringLiteral("Main"), { QStringLiteral("pnlMain"), QStringLiteral("pnlForm") });
        DefineSection(QStringLiteral("Map"), { QStringLiteral("pnlForm") });
        DefineSection(QStringLiteral("Other"), {});
        ui(QStringLiteral("pnlCutter")).hide();
        mapSection.Wire([this] {
            ++backToForm;
            SetPanel(QStringLiteral("Main"));
        });
        cutterPanel.OnCut([this](const QImage& picture) { cuts.append(picture); });
        SetPanel(QStringLiteral("Main"));
    }

    ImageCutter cutter { this };
    CutterPanel cutterPanel { *this, cutter, QStringLiteral("pnlCutter") };
    MapController map { this };
    MapSection mapSection { *this, map, QStringLiteral("Map"), QStringLiteral("pnlMain") };
    QList<QImage> cuts;
    int backToForm = 0;
};

QImage filled(const QSize& size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    return picture;
}

} // namespace

class TestScreenWiring : public QObject {
    Q_OBJECT

    PickerDouble picker;

private slots:
    void init()
    {
        test::freshRun();
        picker.requests.clear();
        picker.camera = true;
        PhotoPicker::install(&picker);
    }
    void cleanup() { PhotoPicker::install(nullptr); }

    void aPictureOpensTheCropperWithIt_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("gallery") << "gallery";
        QTest::newRow("camera") << "camera";
    }
    void aPictureOpensTheCropperWithIt()
    {
        QFETCH(QString, source);
        FormScreen screen;
        source == QLatin1String("gallery") ? screen.cutterPanel.FromGallery() : screen.cutterPanel.FromCamera();
        QCOMPARE(picker.requests.size(), 1);
        QCOMPARE(picker.requests.first().first, source);
        QVERIFY(!screen.cutterPanel.IsOpen());

        picker.answer(filled({ 300, 200 }));
        QVERIFY(screen.cutterPanel.IsOpen());
        QVERIFY(screen.ui(QStringLiteral("pnlCutter")).shown());
        QCOMPARE(screen.cutter.uTexture()->picture().size(), QSize(300, 200));

        screen.cutterPanel.Close();
        QVERIFY(!screen.ui(QStringLiteral("pnlCutter")).shown());
    }

    void aFailedOrLatePictureLeavesTheCropperClosed()
    {
        auto screen = std::make_unique<FormScreen>();
        screen->cutterPanel.FromGallery();
        picker.answer({}, QStringLiteral("cancelled"));
        QVERIFY(!screen->cutterPanel.IsOpen());

        screen->cutterPanel.FromCamera();
        screen.reset();
        picker.answer(filled({ 50, 50 })); // the screen is gone: nothing runs
    }

    void eachCutReachesTheScreen()
    {
        FormScreen screen;
        screen.cutter.SetPicture(filled({ 200, 200 }));
        screen.cutter.setDisplaySize(200, 200);
        screen.cutter.CutImage();
        QCOMPARE(screen.cuts.size(), 1);
        QVERIFY(!screen.cuts.first().isNull());
        QCOMPARE(screen.cuts.first(), screen.cutter.targetTexture()->picture());

        emit screen.cutter.onImageCutHandled(nullptr); // a cut that names no picture
        QCOMPARE(screen.cuts.size(), 1);
    }

    void theCameraIsThePickersSay()
    {
        QVERIFY(Pictures::HasCamera());
        picker.camera = false;
        QVERIFY(!Pictures::HasCamera());
        PhotoPicker::install(nullptr);
        QVERIFY(!Pictures::HasCamera());
    }

    void theLocationPanelHandsTheFormBackWhenItCloses()
    {
        FormScreen screen;
        QCOMPARE(screen.map.pnlMain(), &screen.ui(QStringLiteral("pnlMain")));

        screen.SetPanel(QStringLiteral("Map"));
        screen.mapSection.Show();
        QVERIFY(screen.map.panel()->shown());
        QVERIFY(!screen.ui(QStringLiteral("pnlMain")).shown());

        screen.map.UseUbication();
        QVERIFY(!screen.map.panel()->shown());
        QVERIFY(screen.ui(QStringLiteral("pnlMain")).shown());
        QCOMPARE(screen.backToForm, 1);
        QCOMPARE(screen.currentSection(), QStringLiteral("Main"));
    }

    void aPanelClosedOutsideItsSectionLeavesTheScreenWhereItIs()
    {
        FormScreen screen;
        screen.SetPanel(QStringLiteral("Map"));
        screen.mapSection.Show();
        screen.SetPanel(QStringLiteral("Other"));
        screen.map.CancelSelectUbication();
        QCOMPARE(screen.backToForm, 0);
        QCOMPARE(screen.currentSection(), QStringLiteral("Other"));
    }
};

QTEST_MAIN(TestScreenWiring)
#include "tst_core_screen_wiring.moc"
