// The cropper's, viewer's and file dialog's views load offscreen without a QML warning, and
// the cropper's view reports the size at which it shows the picture.

#include "TestEnvironment.h"
#include "images/ImageCutter.h"
#include "images/ImageViewerController.h"
#include "platform/PhotoPickerDesktop.h"
#include "ui/PictureRegistry.h"
#include "ui/Widget.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QQuickItem>
#include <QQuickStyle>
#include <QtTest>

#include <memory>
#include <optional>

using namespace velmora;

namespace {

// The widgets' pictures, as the app's provider serves them.
class Pictures : public QQuickImageProvider {
public:
    // The Image type makes the engine fetch pictures through requestImage, so that is the one
    // request method to override.
    Pictures()
        : QQuickImageProvider(QQuickImageProvider::Image)
    {
    }
    // The registry key is the part of the id before the first slash: "panel/3" looks up "panel",
    // and whatever follows the slash is ignored. The requested size is ignored too, so the picture
    // comes back at its own size.
    QImage requestImage(const QString& id, QSize* size, const QSize&) override
    {
        const QImage picture = PictureRegistry::get(id.section(QLatin1Char('/'), 0, 0));
        // The engine may pass no size pointer, hence the check.
        if (size)
            *size = picture.size();
        return picture;
    }
};

// Filled from two sides, the message handler and the engine's warnings signal, then emptied in
// init() and checked in cleanup().
QStringList g_warnings;
QtMessageHandler g_previous = nullptr;

// Keeps warnings, critical and fatal messages and lets debug and info through uncounted. The text
// is still passed on to the earlier handler, so the test log stays complete.
void collect(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings.append(text);
    if (g_previous)
        g_previous(type, context, text);
}

// A QImage built from a size alone has undefined pixels, so it is filled before use.
QImage filled(const QSize& size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    return picture;
}

} // namespace

class TestImagesQml : public QObject {
    Q_OBJECT

    std::unique_ptr<QQmlEngine> engine;

    // Builds `source` inside a 360 x 640 item with the given context properties.
    std::unique_ptr<QObject> load(const QByteArray& source, const QList<std::pair<QString, QObject*>>& properties)
    {
        // The context is a child of the engine, so it outlives the returned item and goes with the
        // engine in cleanup(). The objects in it stay the caller's, so tests declare them before
        // the root, which is then destroyed first.
        auto* context = new QQmlContext(engine.get(), engine.get());
        for (const auto& [name, object] : properties)
            context->setContextProperty(name, object);
        QQmlComponent component(engine.get());
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport Velmora\nItem { width: 360; height: 640\n"
                + source + "\n}",
            QUrl(QStringLiteral("qrc:/test.qml")));
        std::unique_ptr<QObject> root(component.create(context));
        // This message passes through collect(), so a failed build also fails the check in
        // cleanup().
        if (!root)
            qWarning().noquote() << component.errorString();
        return root;
    }

private slots:
    void initTestCase()
    {
        // The style has to be chosen before any QML that imports Qt Quick Controls is loaded.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        g_previous = qInstallMessageHandler(collect);
    }
    void cleanupTestCase() { qInstallMessageHandler(g_previous); }
    void init()
    {
        g_warnings.clear();
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        // The engine takes ownership of the provider, so a new one is made for each engine.
        engine->addImageProvider(QStringLiteral("velmora"), new Pictures);
        connect(engine.get(), &QQmlEngine::warnings, this, [](const QList<QQmlError>& errors) {
            for (const QQmlError& error : errors)
                g_warnings.append(error.toString());
        });
    }
    void cleanup()
    {
        // The engine goes first, so that warnings raised while it is torn down are counted as
        // well.
        engine.reset();
        QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n'))));
    }

    void cutterPanelShowsThePictureAndReportsItsSize()
    {
        ImageCutter cutter;
        Widget panel(QStringLiteral("pnlUserCUtter"));
        cutter.SetPicture(filled({ 1024, 768 }));
        auto root = load("ImageCutterPanel { anchors.fill: parent; cutter: theCutter; widget: thePanel }",
            { { QStringLiteral("theCutter"), &cutter }, { QStringLiteral("thePanel"), &panel } });
        QVERIFY(root);

        // Shown 4:3 across the panel's width.
        QVERIFY(cutter.displayWidth() > 0);
        // Only the ratio is compared, 1024 / 768 = 1.333, so the test does not depend on the exact
        // width the panel gives the picture.
        QCOMPARE(cutter.displayWidth() / cutter.displayHeight(), 1024.0 / 768.0);
        const qreal landscapeWidth = cutter.displayWidth();

        // Turned, the portrait area shows it 3:4 and the frame is held on that area.
        cutter.Rotate();
        QCOMPARE(cutter.displayWidth() / cutter.displayHeight(), 768.0 / 1024.0);
        // Asking for 1000 on both axes must end at the limit, half the shown size less 100: an
        // area 300 wide would give 150 - 100 = 50.
        cutter.moveFrame(1000, 1000);
        QCOMPARE(cutter.frameX(), cutter.displayWidth() / 2 - 100);
        QCOMPARE(cutter.frameY(), cutter.displayHeight() / 2 - 100);

        cutter.Rotate();
        QCOMPARE(cutter.displayWidth(), landscapeWidth);
        cutter.CutImage();
        QVERIFY(cutter.targetTexture()->hasPicture());

        panel.hide();
        WAIT_VERIFY(!qobject_cast<QQuickItem*>(root->children().first())->isVisible());
    }

    void viewerOpensAtItsWidthAndZooms()
    {
        ImageViewerController viewer;
        viewer.Image()->setPicture(filled({ 600, 400 }));
        auto root = load(
            "ImageViewer { anchors.fill: parent; viewer: theViewer }", { { QStringLiteral("theViewer"), &viewer } });
        QVERIFY(root);
        QVERIFY(viewer.initWidth() > 0);
        QCOMPARE(viewer.CurrentSize(), viewer.initWidth());
        viewer.setZoomImage(0.5);
        // The zoom is added to 1 and the result cut to a whole number: a width of 333 at 0.5 gives
        // 499.5, so 499.
        QCOMPARE(viewer.CurrentSize(), std::trunc(1.5 * viewer.initWidth()));
    }

    void fileDialogListensToTheDesktopPicker()
    {
        DesktopPhotoPicker picker;
        auto root = load("ApplicationWindow { width: 360; height: 640; PhotoPickerDialogs {} }",
            { { QStringLiteral("photoPicker"), &picker } });
        QVERIFY(root);
        // The dialog hears the pick: it opens (and is cancelled here), or, where Qt's own
        // dialog cannot be built, says so; never "no file dialog".
        std::optional<QString> error;
        picker.PickImage(1024, [&](const QImage&, const QString& e) { error = e; });
        // Lets the dialog react to the request before the cancel is signalled by hand.
        QCoreApplication::processEvents();
        picker.cancelled();
        WAIT_VERIFY(error);
        QVERIFY2(error == QStringLiteral("cancelled")
                || error->startsWith(QStringLiteral("the file dialog cannot open here")),
            qPrintable(*error));
    }
};

QTEST_MAIN(TestImagesQml)
#include "tst_images_qml.moc"
