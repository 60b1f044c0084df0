// The cropper's, viewer's and file dialog's views load offscreen without a QML warning; the
// cropper's view reports the size at which it shows the picture, draws its frame and the dimmed
// picture around it over an opaque backdrop, resizes the frame by its corners and answers a
// screen reader's presses.

#include "TestEnvironment.h"
#include "images/ImageCutter.h"
#include "images/ImageViewerController.h"
#include "platform/PhotoPickerDesktop.h"
#include "ui/PictureRegistry.h"
#include "ui/Widget.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSignalSpy>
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

QImage filled(const QSize& size, QColor colour = Qt::darkGreen)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// A white receipt, as a phone's camera takes one: white paper to its edges, a few grey lines.
QImage whiteReceipt()
{
    QImage picture = filled({ 600, 900 }, Qt::white);
    for (int line = 0; line < 12; ++line)
        for (int y = 120 + line * 60; y < 130 + line * 60; ++y)
            for (int x = 60; x < 360 + (line % 3) * 60; ++x)
                picture.setPixel(x, y, qRgb(0xb0, 0xbe, 0xc5));
    return picture;
}

int lightness(QRgb pixel)
{
    return QColor(pixel).lightness();
}

// The item's rectangle in the window.
QRectF sceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

QQuickItem* namedItem(QObject* root, const char* name)
{
    return root->findChild<QQuickItem*>(QString::fromLatin1(name));
}

// The visible item a screen reader finds under that name, in the window's tree of items.
QAccessibleInterface* readerFinds(QQuickItem* root, const QString& name)
{
    if (!root->isVisible())
        return nullptr;
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(root);
    if (control && control->text(QAccessible::Name) == name)
        return control;
    for (QQuickItem* child : root->childItems()) {
        if (QAccessibleInterface* found = readerFinds(child, name))
            return found;
    }
    return nullptr;
}

QAccessibleInterface* readerFinds(QQuickWindow* window, const QString& name)
{
    return readerFinds(window->contentItem(), name);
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
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); // grabs of the window offscreen
        QQuickStyle::setStyle(QStringLiteral("Material"));
        g_previous = qInstallMessageHandler(collect);
    }
    void cleanupTestCase() { qInstallMessageHandler(g_previous); }
    void init()
    {
        g_warnings.clear();
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        engine->addImageProvider(QStringLiteral("velmora"), new Pictures);
        connect(engine.get(), &QQmlEngine::warnings, this, [](const QList<QQmlError>& errors) {
            for (const QQmlError& error : errors)
                g_warnings.append(error.toString());
        });
    }
    void cleanup()
    {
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
        QCOMPARE(cutter.displayWidth() / cutter.displayHeight(), 1024.0 / 768.0);
        const qreal landscapeWidth = cutter.displayWidth();

        // Turned, the portrait area shows it 3:4, the frame starts over as the largest square on
        // it and is held on that area.
        cutter.Rotate();
        QCOMPARE(cutter.displayWidth() / cutter.displayHeight(), 768.0 / 1024.0);
        QCOMPARE(cutter.frameWidth(), cutter.displayWidth());
        cutter.moveFrame(1000, 1000);
        QCOMPARE(cutter.frameX(), cutter.displayWidth() / 2 - cutter.frameWidth());
        QCOMPARE(cutter.frameY(), cutter.displayHeight() / 2 - cutter.frameHeight());

        cutter.Rotate();
        QCOMPARE(cutter.displayWidth(), landscapeWidth);
        cutter.CutImage();
        QVERIFY(cutter.targetTexture()->hasPicture());

        panel.hide();
        WAIT_VERIFY(!qobject_cast<QQuickItem*>(root->children().first())->isVisible());
    }

    // A white receipt in the cropper of a 360 x 640 window, over a screen drawn in `behind`.
    std::unique_ptr<QQuickWindow> showCutter(ImageCutter& cutter, Widget& panel, const char* behind)
    {
        auto* context = new QQmlContext(engine.get(), engine.get());
        context->setContextProperty(QStringLiteral("theCutter"), &cutter);
        context->setContextProperty(QStringLiteral("thePanel"), &panel);
        QQmlComponent component(engine.get());
        component.setData(QByteArray("import QtQuick\nimport Velmora\nWindow { width: 360; height: 640; visible: true\n"
                                     "Rectangle { anchors.fill: parent; color: \"")
                + behind
                + "\"; Text { anchors.centerIn: parent; text: \"Pantalla de atrás\"; font.pixelSize: 40 } }\n"
                  "ImageCutterPanel { objectName: \"cutter\"; anchors.fill: parent; cutter: theCutter; "
                  "widget: thePanel } }",
            QUrl(QStringLiteral("qrc:/window.qml")));
        std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create(context)));
        if (!window) {
            qWarning().noquote() << component.errorString();
            return window;
        }
        if (!QTest::qWaitForWindowExposed(window.get()))
            window.reset();
        return window;
    }

    // A free frame starts on the whole receipt, drawn over an opaque backdrop: the screen
    // behind does not show anywhere, whatever its colour.
    void aReceiptStartsWholeOverAnOpaqueBackdrop()
    {
        ImageCutter cutter;
        cutter.setAspectRatio(0);
        Widget panel(QStringLiteral("pnlCutter"));
        cutter.SetPicture(whiteReceipt());
        QImage grabs[2];
        const char* behind[2] = { "#00c853", "#d50000" };
        for (int i = 0; i < 2; ++i) {
            auto window = showCutter(cutter, panel, behind[i]);
            QVERIFY(window);
            QQuickItem* root = namedItem(window.get(), "cutter");
            QQuickItem* backdrop = namedItem(window.get(), "cutterBackdrop");
            QVERIFY(root && backdrop);
            QCOMPARE(backdrop->property("color").value<QColor>().alpha(), 255);
            QCOMPARE(sceneRect(backdrop), sceneRect(root));
            QCOMPARE(sceneRect(root), QRectF(0, 0, 360, 640));

            QQuickItem* picture = namedItem(window.get(), "cutterPicture");
            QQuickItem* frame = namedItem(window.get(), "cutterFrame");
            QVERIFY(picture && frame && frame->isVisible());
            QCOMPARE(sceneRect(frame), sceneRect(picture));
            QCOMPARE(cutter.displayWidth() / cutter.displayHeight(), 600.0 / 900.0);
            grabs[i] = window->grabWindow().convertToFormat(QImage::Format_RGB32);
            QCOMPARE(grabs[i].size(), QSize(360, 640) * window->devicePixelRatio());
        }
        QCOMPARE(grabs[0], grabs[1]);

        cutter.CutImage();
        QCOMPARE(cutter.textureCroped(), whiteReceipt());
    }

    // A square frame on the white receipt: the picture outside it dimmed, its edge a light line
    // between dark ones, a handle on each corner that a drag moves, and every control found and
    // pressed by a screen reader.
    void theFrameShowsOnAWhiteReceipt()
    {
        QAccessible::setActive(true);
        ImageCutter cutter;
        Widget panel(QStringLiteral("pnlUserCutter"));
        cutter.SetPicture(whiteReceipt());
        auto window = showCutter(cutter, panel, "#00c853");
        QVERIFY(window);
        QQuickItem* picture = namedItem(window.get(), "cutterPicture");
        QQuickItem* frame = namedItem(window.get(), "cutterFrame");
        QVERIFY(picture && frame);
        const QRectF shown = sceneRect(picture);
        const QRectF inside = sceneRect(frame);
        QCOMPARE(inside.width(), shown.width());
        QCOMPARE(inside.height(), shown.width());
        QCOMPARE(inside.center(), shown.center());

        // Above and below the frame the receipt is dimmed by the scrim, the four strips
        // covering what the frame leaves out.
        qreal dimmed = 0;
        for (const char* name : { "scrimAbove", "scrimBelow", "scrimLeft", "scrimRight" }) {
            QQuickItem* scrim = namedItem(window.get(), name);
            QVERIFY2(scrim && scrim->isVisible(), name);
            const QColor colour = scrim->property("color").value<QColor>();
            QVERIFY2(colour.alpha() > 100 && colour.alpha() < 255 && colour.lightness() < 40, name);
            dimmed += scrim->width() * scrim->height();
        }
        QCOMPARE(dimmed + inside.width() * inside.height(), shown.width() * shown.height());

        const QImage grab = window->grabWindow().convertToFormat(QImage::Format_RGB32);
        const qreal ratio = window->devicePixelRatio();
        const auto at = [&](qreal x, qreal y) { return grab.pixel(int(x * ratio), int(y * ratio)); };
        const qreal middle = inside.center().x() + 100; // right of the receipt's grey lines
        QCOMPARE(lightness(at(middle, inside.center().y())), 255);
        QVERIFY(lightness(at(middle, shown.top() + 4)) < 110);
        QVERIFY(lightness(at(middle, shown.bottom() - 4)) < 110);
        // Across the frame's top edge on white paper: a white line and a dark one.
        int lightest = 0;
        int darkest = 255;
        for (int dy = -3; dy <= 4; ++dy) {
            const int l = lightness(at(middle, inside.top() + dy));
            lightest = std::max(lightest, l);
            darkest = std::min(darkest, l);
        }
        QVERIFY2(lightest > 240 && darkest < 60, qPrintable(QStringLiteral("%1 %2").arg(lightest).arg(darkest)));

        // The corner handles sit on the frame's corners; dragging the top-left one in by 30
        // units shrinks the square, its bottom-right corner fixed.
        const QStringList corners { QStringLiteral("Esquina superior izquierda"),
            QStringLiteral("Esquina superior derecha"), QStringLiteral("Esquina inferior izquierda"),
            QStringLiteral("Esquina inferior derecha") };
        const QList<QPointF> cornerPoints { inside.topLeft(), inside.topRight(), inside.bottomLeft(),
            inside.bottomRight() };
        for (int i = 0; i < corners.size(); ++i) {
            QAccessibleInterface* handle = readerFinds(window.get(), corners.at(i));
            QVERIFY2(handle, qPrintable(corners.at(i)));
            const QRectF area = sceneRect(qobject_cast<QQuickItem*>(handle->object()));
            QCOMPARE(area.center(), cornerPoints.at(i));
            QVERIFY(area.width() >= 44 && area.height() >= 44);
        }
        const QPoint grip = inside.topLeft().toPoint() + QPoint(5, 5);
        QTest::mousePress(window.get(), Qt::LeftButton, {}, grip);
        QTest::mouseMove(window.get(), grip + QPoint(15, 15));
        QTest::mouseMove(window.get(), grip + QPoint(30, 30));
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, grip + QPoint(30, 30));
        QCOMPARE(cutter.frameWidth(), inside.width() - 30);
        QCOMPARE(cutter.frameHeight(), inside.width() - 30);
        QCOMPARE(sceneRect(frame).bottomRight(), inside.bottomRight());

        // A reader's presses: "Cancelar" cancels and cuts nothing, "Recortar" cuts.
        QSignalSpy cancelled(&cutter, &ImageCutter::onCutCancelled);
        QSignalSpy cut(&cutter, &ImageCutter::onImageCutHandled);
        QVERIFY(readerFinds(window.get(), QStringLiteral("Tamaño del marco")));
        QAccessibleInterface* cancel = readerFinds(window.get(), QStringLiteral("Cancelar"));
        QVERIFY(cancel && cancel->actionInterface());
        QCOMPARE(cancel->role(), QAccessible::Button);
        cancel->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(cancelled.count(), 1);
        QCOMPARE(cut.count(), 0);
        QVERIFY(cutter.textureCroped().isNull());
        QAccessibleInterface* crop = readerFinds(window.get(), QStringLiteral("Recortar"));
        QVERIFY(crop && crop->actionInterface());
        crop->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(cut.count(), 1);
        QCOMPARE(cutter.textureCroped().width(), cutter.textureCroped().height());
        QAccessible::setActive(false);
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
