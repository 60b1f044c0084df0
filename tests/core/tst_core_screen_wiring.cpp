// The pieces that wire a screen's cropper and location panel: pictures from the gallery or the
// camera open the cropper, each cut reaches the screen, and the location panel hands the form
// back when it closes itself.

#include "TestDoubles.h"
#include "TestEnvironment.h"

#include "images/CutterPanel.h"
#include "images/ImageCutter.h"
#include "images/PhotoPart.h"
#include "images/Pictures.h"
#include "location/MapController.h"
#include "location/MapSection.h"
#include "ui/ScreenController.h"

#include <QtTest>

using namespace velmora;

namespace {

// A form screen with a cropper and a location panel, wired as the property forms wire them.
class FormScreen : public ScreenController {
public:
    FormScreen()
    {
        declareSections({
            { .name = "Main", .panels = { "pnlMain", "pnlForm" } },
            { .name = "Map", .panels = { "pnlForm" } },
            { .name = "Other" },
        });
        ui(QStringLiteral("pnlCutter")).hide();
        mapSection.Wire([this] {
            ++backToForm;
            SetPanel(QStringLiteral("Main"));
        });
        photo.CropWith(cutterPanel);
        SetPanel(QStringLiteral("Main"));
    }

    ImageCutter cutter { this };
    CutterPanel cutterPanel { *this, cutter, QStringLiteral("pnlCutter") };
    PhotoPart photo { this, [this](const QImage& picture) { cuts.append(picture); } };
    MapController map { this };
    MapSection mapSection { *this, map, QStringLiteral("Map"), QStringLiteral("pnlMain") };
    QList<QImage> cuts;
    int backToForm = 0;
};

// A form screen whose cropper is open on a camera picture of `size`, shown at that size.
struct OpenCropper {
    explicit OpenCropper(QSize size)
    {
        camera.next = test::aPhoto(Qt::darkCyan, size);
        screen.photo.FromCamera();
        screen.cutter.setDisplaySize(size.width(), size.height());
    }
    test::CameraDouble camera;
    FormScreen screen;
};

} // namespace

class TestScreenWiring : public QObject {
    Q_OBJECT

private slots:
    void init() { test::freshRun(); }

    void aPictureOpensTheCropperWithIt()
    {
        OpenCropper open(QSize(300, 200));
        FormScreen& screen = open.screen;
        QVERIFY(screen.cutterPanel.IsOpen());
        QVERIFY(screen.ui(QStringLiteral("pnlCutter")).shown());
        QCOMPARE(screen.cutter.uTexture()->picture().size(), QSize(300, 200));

        screen.cutterPanel.Close();
        QVERIFY(!screen.ui(QStringLiteral("pnlCutter")).shown());
    }

    // "Cancelar" closes the panel and cuts nothing; the back key's first step does the same
    // and says so, once.
    void aCancelClosesTheCropperWithoutACut()
    {
        OpenCropper open(QSize(300, 200));
        FormScreen& screen = open.screen;
        screen.cutter.Cancel();
        QVERIFY(!screen.cutterPanel.IsOpen());
        QVERIFY(screen.cuts.isEmpty());

        screen.photo.FromCamera();
        QVERIFY(screen.cutterPanel.CloseIfOpen());
        QVERIFY(!screen.cutterPanel.IsOpen());
        QVERIFY(!screen.cutterPanel.CloseIfOpen());
        QVERIFY(screen.cuts.isEmpty());
    }

    void aFailedPictureLeavesTheCropperClosed()
    {
        test::CameraDouble camera; // its gallery always fails
        FormScreen screen;
        screen.photo.FromGallery();
        QVERIFY(!screen.cutterPanel.IsOpen());
        camera.next = QImage();
        screen.photo.FromCamera();
        QVERIFY(!screen.cutterPanel.IsOpen());
    }

    void eachCutReachesTheScreen()
    {
        OpenCropper open(QSize(200, 200));
        FormScreen& screen = open.screen;
        screen.cutter.CutImage();
        QCOMPARE(screen.cuts.size(), 1);
        QVERIFY(!screen.cuts.first().isNull());
        QCOMPARE(screen.cuts.first(), screen.cutter.targetTexture()->picture());

        emit screen.cutter.onImageCutHandled(nullptr); // a cut that names no picture
        QCOMPARE(screen.cuts.size(), 1);
    }

    void theCameraIsThePickersSay()
    {
        // Asked first without the double and then with it, since the double provides the picture
        // service while it lives.
        QVERIFY(!Pictures::HasCamera()); // no picture service installed
        test::CameraDouble camera;
        QVERIFY(Pictures::HasCamera());
    }

    void theLocationPanelHandsTheFormBackWhenItCloses()
    {
        FormScreen screen;
        // The wiring names the form's panel, so the map controller can hide it and bring it back
        // by itself.
        QCOMPARE(screen.map.pnlMain(), &screen.ui(QStringLiteral("pnlMain")));

        screen.SetPanel(QStringLiteral("Map"));
        // Showing the location panel hides pnlMain; the two take turns on the screen.
        screen.mapSection.Show();
        QVERIFY(screen.map.panel()->shown());
        QVERIFY(!screen.ui(QStringLiteral("pnlMain")).shown());

        // Confirming the place closes the panel, which brings pnlMain back and runs the callback
        // given to Wire, and that returns the screen to Main.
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
        // The user has moved on before the panel closes. Its closing must then skip the callback,
        // or the screen would jump from Other back to Main.
        screen.SetPanel(QStringLiteral("Other"));
        screen.map.CancelSelectUbication();
        QCOMPARE(screen.backToForm, 0);
        QCOMPARE(screen.currentSection(), QStringLiteral("Other"));
    }
};

QTEST_MAIN(TestScreenWiring)
#include "tst_core_screen_wiring.moc"
