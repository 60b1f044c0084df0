// What the audit the self-test runs on every view finds in a phone-sized window: a text drawn
// cut that no tap shows whole, a text drawn over another, two controls drawn partly one over
// the other, a control that cannot be brought wholly on screen; and what it lets pass: texts
// that wrap, elided texts a tap shows whole, a sheet over its backdrop, the busy overlay.

#include "QmlSnippet.h"
#include "tours/AccessibilityAudit.h"
#include "tours/LayoutAudit.h"

#include <QAccessible>
#include <QDir>
#include <QImage>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace velmora;

// The app's picture picker, as the gallery's view meets it.
class FakePicker : public QObject {
    Q_OBJECT
    Q_PROPERTY(QUrl startFolder MEMBER folder CONSTANT)

public:
    // Backs startFolder, which is CONSTANT and so tells QML of no change: a test sets it before it
    // creates the snippet that reads it.
    QUrl folder;
    QUrl chosen;
    // The picker outlives each test and nothing sets this back to 0, so comparing it with 1 counts
    // on no earlier cancel in the run.
    int cancels = 0;
    Q_INVOKABLE void picked(const QUrl& file) { chosen = file; }
    Q_INVOKABLE void cancelled() { ++cancels; }
    Q_INVOKABLE void dialogUnavailable() { folder.clear(); }

signals:
    // The test emits this in the app's place; the dialogs answer through picked() or cancelled().
    void pickRequested();
};

class TestLayout : public QObject {
    Q_OBJECT

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QObject> root;

    FakePicker picker;

    // False means the snippet gave no object, so callers wrap this in QVERIFY and stop before they
    // touch root.
    bool show(const QByteArray& source)
    {
        // The engine is also the context's parent, so resetting the engine in cleanup() frees the
        // context.
        auto* context = new QQmlContext(engine.get(), engine.get());
        // Has to be set before the snippet is created, because its bindings look photoPicker up as
        // they are first evaluated.
        context->setContextProperty(QStringLiteral("photoPicker"), &picker);
        root = test::showSnippet(context, *window, source);
        return root != nullptr;
    }
    // Empty when the audit finds nothing, otherwise one finding per line; the same text serves the
    // search for a fragment and the failure message.
    QString faults() const { return auditLayout(window.get()).join(QLatin1Char('\n')); }

private slots:
    void initTestCase()
    {
        // The style has to be chosen before any Qt Quick Controls type is loaded, hence once here
        // and not in init().
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // No screen reader is there to switch accessibility on, and the gallery test finds and
        // presses its items through that interface.
        QAccessible::setActive(true);
    }
    void init() { test::openPhoneWindow(engine, window); }
    void cleanup()
    {
        // The items go before the window that shows them, and the engine goes last because the
        // objects and their context depend on it.
        root.reset();
        window.reset();
        engine.reset();
    }

    // The fault column holds only a fragment of the expected finding, so a row can pin the item's
    // name, a measure or just the kind of fault.
    void theAuditFindsWhatIsCutOrOverlapping_data()
    {
        QTest::addColumn<QByteArray>("view");
        QTest::addColumn<QString>("fault");
        QTest::newRow("a label elided where it could wrap")
            << QByteArray("Label { width: 120; text: \"Cuota de mantenimiento\"; elide: Text.ElideRight }")
            << QStringLiteral("Label \"Cuota de mantenimiento\" in /test.qml is cut short");
        // Wrapping alone is not enough: the limit of one line still drops the words that would go
        // to the second.
        QTest::newRow("a label stopped at its line limit") << QByteArray(
            "Label { width: 80; text: \"Cuota de mantenimiento anual\"; wrapMode: Text.Wrap; "
            "maximumLineCount: 1 }") << QStringLiteral("is cut short");
        QTest::newRow("a label wider than its box")
            << QByteArray("Label { width: 60; clip: true; text: \"Transferencia\" }")
            << QStringLiteral("px wide in a box of 60 px");
        QTest::newRow("a wrapped label taller than its cell") << QByteArray(
            "Label { width: 80; height: 20; text: \"Cuota de mantenimiento anual\"; wrapMode: Text.Wrap }")
                                                              << QStringLiteral("px tall in a box of 20 px");
        // The first label takes 120 of the row's 200 px, which leaves at most 80 px for a text
        // that needs more.
        QTest::newRow("a label running past its row's side")
            << QByteArray("RowLayout { width: 200; Label { Layout.preferredWidth: 120; text: \"Saldo\" }\n"
                          "  Label { text: \"Sin pagos pendientes\" } }")
            << QStringLiteral("Label \"Sin pagos pendientes\" in /test.qml runs");
        QTest::newRow("a label past the window's side")
            << QByteArray("Label { x: 300; text: \"Caseta principal\" }") << QStringLiteral("across");
        // The finding names the TextField inside the ComboBox, since that is the item whose text
        // is clipped.
        QTest::newRow("a bare list's shown choice clipped")
            << QByteArray("ComboBox { width: 80; model: [\"Transferencia bancaria\"] }")
            << QStringLiteral("TextField \"Transferencia bancaria\"");
        // The first button spans x 0 to 160 and the second 120 to 280, so they share 40 px; both
        // start at y 0, so the 44 px is their full height.
        QTest::newRow("two buttons drawn partly one over the other")
            << QByteArray("ActionButton { width: 160; text: \"Subir comprobante\" }\n"
                          "ActionButton { x: 120; width: 160; text: \"Pagar en línea\" }")
            << QStringLiteral(
                   "\"Subir comprobante\" (/test.qml) and \"Pagar en línea\" (/test.qml) overlap by 40 x 44 px");
        // The switch starts at 150 inside a field 200 px wide; the size of the overlap is left
        // open here.
        QTest::newRow("a field under a switch") << QByteArray("BoundField { width: 200; placeholderText: \"Monto\" }\n"
                                                              "FlatSwitch { x: 150; label: \"Registrar\" }")
                                                << QStringLiteral("overlap by");
        QTest::newRow("words drawn over a button's caption")
            << QByteArray("ActionButton { width: 300; text: \"Iniciar sesión\" }\n"
                          "Label { x: 100; y: 12; text: \"Iniciando sesión\" }")
            << QStringLiteral("Label \"Iniciando sesión\" in /test.qml is drawn over Text \"Iniciar sesión\"");
        // The button starts at 620 and is 44 px tall, so it would end at 664, below the window's
        // edge.
        QTest::newRow("a button cut at the window's bottom")
            << QByteArray("ActionButton { y: 620; text: \"Registrar propiedad\" }")
            << QStringLiteral("\"Registrar propiedad\" (/test.qml) is cut at the window's edge");
        // The content is as tall as the view, 300 px, so nothing scrolls and only the top 20 px of
        // the button at 280 can be seen.
        QTest::newRow("a button past the end of its scrolling view")
            << QByteArray("Flickable { width: 360; height: 300; contentHeight: 300; clip: true\n"
                          "  ActionButton { y: 280; text: \"Registrar propiedad\" } }")
            << QStringLiteral("lies past the end of its scrolling view");
    }
    void theAuditFindsWhatIsCutOrOverlapping()
    {
        QFETCH(QByteArray, view);
        QFETCH(QString, fault);
        QVERIFY(show(view));
        // Retried because the layout may settle only after show() returns; the audit runs afresh
        // on each try.
        QTRY_VERIFY2(faults().contains(fault), qPrintable(faults()));
    }

    // Several rows are the near twins of rows that must fail, changed in the one point that makes
    // them acceptable, so the two tables should be kept in step.
    void theAuditPassesWhatFits_data()
    {
        QTest::addColumn<QByteArray>("view");
        QTest::newRow("a long label that wraps")
            << QByteArray("Label { width: 120; text: \"Cuota de mantenimiento\"; wrapMode: Text.Wrap }");
        // The QtObject stands in for a widget and gives WidgetText the text, cut and whole
        // properties.
        QTest::newRow("a widget's text elided, whole on a tap")
            << QByteArray("WidgetText { width: 120; elide: Text.ElideRight; widget: QtObject { property string text: "
                          "\"Cuota de mantenimiento\"; property bool cut: false; property bool whole: false } }");
        // The label is elided just as in the failing row; what differs is the showsWholeOnTap
        // property on the item around it.
        QTest::newRow("a row whose tap opens the whole entry")
            << QByteArray("Item { width: 120; height: 40; readonly property bool showsWholeOnTap: true\n"
                          "  Label { width: 120; text: \"Cuota de mantenimiento\"; elide: Text.ElideRight } }");
        // The same choice fails in a bare ComboBox of 80 px; here ChoiceList has to make it fit
        // 100 px.
        QTest::newRow("a list's long choice in a narrow place")
            << QByteArray("ChoiceList { width: 100; label: \"Método de pago\"; model: [\"Transferencia bancaria\"] }");
        QTest::newRow("two long captions side by side") << QByteArray(
            "RowLayout { width: 280; ActionButton { Layout.fillWidth: true; text: \"Subir comprobante\" }\n"
            "  ActionButton { Layout.fillWidth: true; text: \"Pagar en línea\"; highlighted: true } }");
        // Later siblings are drawn on top: the backdrop, itself a button by its role, covers the
        // first button completely, and the card lies over both.
        QTest::newRow("a sheet's buttons over the backdrop that closes it")
            << QByteArray("ActionButton { y: 100; width: 300; text: \"Abono\" }\n"
                          "Rectangle { anchors.fill: parent; color: Theme.scrim; Accessible.role: Accessible.Button; "
                          "Accessible.name: \"Cerrar\" }\n"
                          "Card { y: 80; width: 360; ActionButton { Layout.fillWidth: true; text: \"Comprobante\" } }");
        // In the window the second button starts at x 100, y 100, so it shares x 100 to 200 with
        // the first. The opaque panel, y 90 to 170, lies between them and hides the first one
        // whole.
        QTest::newRow("a button under an opaque panel beside one on it")
            << QByteArray("ActionButton { y: 100; width: 200; text: \"Abono\" }\n"
                          "Rectangle { y: 90; width: 360; height: 80; color: Theme.surface\n"
                          "  ActionButton { x: 100; y: 10; text: \"Comprobante\" } }");
        // The button ends at 280 + 44 = 324, within the 400 px of content, so scrolling by 24 px
        // brings it wholly into the 300 px view.
        QTest::newRow("a button the scrolling view reaches")
            << QByteArray("Flickable { width: 360; height: 300; contentHeight: 400; clip: true\n"
                          "  ActionButton { y: 280; text: \"Registrar propiedad\" } }");
        QTest::newRow("the busy overlay over a button")
            << QByteArray("ActionButton { x: 30; y: 330; width: 300; text: \"Iniciar sesión\" }\n"
                          "LoaderOverlay { loader: QtObject { property bool shown: true; property string labelText: "
                          "\"Iniciando sesión con tu cuenta de la asociación\" } }");
    }
    void theAuditPassesWhatFits()
    {
        QFETCH(QByteArray, view);
        QVERIFY(show(view));
        // A retried check would accept an empty result before the overlay is drawn, so the test
        // waits a fixed time and audits once.
        QTest::qWait(300); // the busy overlay's fade in
        QVERIFY2(faults().isEmpty(), qPrintable(faults()));
    }

    // A tap on a widget's text the row elided shows it whole there, on as many lines as it takes.
    void aTapShowsAnElidedTextWhole()
    {
        QVERIFY(show("WidgetText { objectName: \"concept\"; width: 120; elide: Text.ElideRight; widget: QtObject { "
                     "property string text: \"Cuota de mantenimiento\"; property bool cut: false; "
                     "property bool whole: false } }"));
        auto* label = root->findChild<QQuickItem*>(QStringLiteral("concept"));
        QVERIFY(label);
        // The text has to be cut first, or the tap below would prove nothing.
        QTRY_VERIFY(label->property("truncated").toBool());
        QVERIFY(label->property("showsWholeOnTap").toBool());
        // Scene coordinates are the window's own, and (10, 5) lies near the start of the label's
        // single line.
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, label->mapToScene(QPointF(10, 5)).toPoint());
        QTRY_VERIFY(!label->property("truncated").toBool());
        QVERIFY(label->property("lineCount").toInt() >= 2);
        QVERIFY2(faults().isEmpty(), qPrintable(faults()));
    }

    // The gallery lists a folder in one column, long names wrapped over their size and date,
    // and answers with the file picked, or with a cancel.
    void theGalleryFitsItsFilesInOneColumn()
    {
        QTemporaryDir folder;
        // Gives the gallery a folder to list beside the file, also with a name too long for one
        // line.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Recibos de la cuota de mantenimiento")));
        const QString name = QStringLiteral("comprobante de transferencia de la cuota de enero.png");
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QVERIFY(picture.save(folder.filePath(name)));
        // Set before PhotoPickerDialogs is created, as startFolder has no change signal.
        picker.folder = QUrl::fromLocalFile(folder.path());
        QVERIFY(show("PhotoPickerDialogs {}"));
        // Emitted only after show(), when the dialogs exist and can be listening.
        emit picker.pickRequested();
        // The listing may take a moment to appear, so this is retried; the checks after it then
        // run on a filled list.
        QTRY_VERIFY(findAccessible(window.get(), name, QAccessible::ListItem));
        QVERIFY(findAccessible(window.get(), QStringLiteral("Carpeta Recibos de la cuota de mantenimiento")));
        QVERIFY2(faults().isEmpty(), qPrintable(faults()));
        QVERIFY(pressAccessible(window.get(), name, QAccessible::ListItem));
        // Compared without a retry, so picked() has to be called while the press is being handled.
        QCOMPARE(picker.chosen, QUrl::fromLocalFile(folder.filePath(name)));
        // A second request shows that the gallery opens again after a pick, this time to be
        // cancelled.
        emit picker.pickRequested();
        QTRY_VERIFY(findAccessible(window.get(), QStringLiteral("Cancelar"), QAccessible::Button));
        QVERIFY(pressAccessible(window.get(), QStringLiteral("Cancelar"), QAccessible::Button));
        QCOMPARE(picker.cancels, 1);
    }
};

// Runs with a GUI application object, which the windows and the accessibility interface need.
QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
