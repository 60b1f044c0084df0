// The shared pieces that draw a text handed to them (a label, a bar's title, a button, a
// choice, a tab, an entry of a list or a menu, an alert, the busy overlay, the choices of a
// list) show markup in it as its characters; and the audit the self-test runs on every view
// finds each text item that would read its text as markup.

#include "QmlSnippet.h"
#include "tours/TextAudit.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

using namespace velmora;

namespace {

// Tags, a picture from elsewhere, a script and an entity: a name as someone could type it.
const QString kMarkup = QStringLiteral("<b>X</b><img src=\"http://127.0.0.1:1/x.png\"><script>alert(1)</script>&lt;");

} // namespace

class TestPlainText : public QObject {
    Q_OBJECT

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QObject> root;

    // Shows `source` in a phone-sized window, with `markup` the text it is handed.
    bool show(const QByteArray& source)
    {
        auto* context = new QQmlContext(engine.get(), engine.get());
        context->setContextProperty(QStringLiteral("markup"), kMarkup);
        root = test::showSnippet(context, *window, source);
        return root != nullptr;
    }

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }
    void init() { test::openPhoneWindow(engine, window); }
    void cleanup()
    {
        root.reset();
        window.reset();
        engine.reset();
    }

    void markupShowsAsTyped_data()
    {
        QTest::addColumn<QByteArray>("piece");
        QTest::newRow("label") << QByteArray("PlainLabel { text: markup }");
        QTest::newRow("widget's text") << QByteArray("WidgetText { widget: QtObject { property string text: markup; "
                                                     "property bool cut: false; property bool whole: false } }");
        QTest::newRow("bar's title") << QByteArray("HeaderBar { width: 360; title: markup }");
        QTest::newRow("button") << QByteArray("ActionButton { text: markup }");
        QTest::newRow("bar's button") << QByteArray("BarButton { text: markup }");
        QTest::newRow("choice") << QByteArray("ChoiceButton { text: markup }");
        QTest::newRow("tick box") << QByteArray("TickBox { text: markup }");
        QTest::newRow("switch") << QByteArray("FlatSwitch { text: markup }");
        QTest::newRow("tab") << QByteArray("TabBar { width: 360; TabChoice { text: markup } }");
        QTest::newRow("list entry") << QByteArray("EntryButton { width: 300; text: markup }");
        QTest::newRow("menu entry") << QByteArray("MenuEntry { width: 300; text: markup }");
        QTest::newRow("alert") << QByteArray(
            "AlertPanel { width: 360; alert: QtObject { property bool shown: true; property string titleText: markup;"
            " property string contentText: markup; property int typeShown: 2 } }");
        QTest::newRow("busy overlay") << QByteArray(
            "LoaderOverlay { loader: QtObject { property bool shown: true; property string labelText: markup } }");
        QTest::newRow("choices of a list, open")
            << QByteArray("ChoiceList { id: list; label: \"Tipo\"; model: [markup, \"Otro\"]; currentIndex: 1 }\n"
                          "Timer { running: true; interval: 0; onTriggered: list.popup.open() }");
    }
    void markupShowsAsTyped()
    {
        QFETCH(QByteArray, piece);
        QVERIFY(show(piece));
        QTRY_VERIFY(showsText(window.get(), kMarkup)); // a list's choices show once its pop-up opened
        const QStringList faults = auditPlainText(window.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }

    void theAuditFindsEveryTextReadAsMarkup_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<bool>("fault");
        QTest::newRow("a label handed markup") << QByteArray("Label { text: markup }") << true;
        QTest::newRow("a text handed markup") << QByteArray("Text { text: markup }") << true;
        QTest::newRow("a style's button handed tags") << QByteArray("Button { text: \"<b>X</b>\" }") << true;
        QTest::newRow("styled text, tags or not")
            << QByteArray("Text { textFormat: Text.StyledText; text: \"Aceptar\" }") << true;
        QTest::newRow("an edit reading rich text")
            << QByteArray("TextEdit { textFormat: TextEdit.RichText; text: \"<i>a</i>\" }") << true;
        QTest::newRow("a caption without markup") << QByteArray("Label { text: \"Aceptar\" }") << false;
        QTest::newRow("a label not drawn") << QByteArray("Label { visible: false; text: markup }") << false;
        QTest::newRow("a panel not drawn") << QByteArray("Item { visible: false; Label { text: markup } }") << false;
        QTest::newRow("the app's markup around escaped texts")
            << QByteArray("EscapedMarkupLabel { text: \"&lt;b&gt;Ana <font color='red'>(Moroso)</font>\" }") << false;
        QTest::newRow("a field") << QByteArray("TextField { text: markup }") << false;
    }
    void theAuditFindsEveryTextReadAsMarkup()
    {
        QFETCH(QByteArray, item);
        QFETCH(bool, fault);
        QVERIFY(show(item));
        const QStringList faults = auditPlainText(window.get());
        QVERIFY2(faults.isEmpty() != fault, qPrintable(faults.join(QStringLiteral("; "))));
    }

    void aFaultNamesTheItemItsTextAndItsFile()
    {
        QVERIFY(show("Label { text: \"Casa <b>12</b>\" }"));
        QCOMPARE(auditPlainText(window.get()),
            QStringList { QStringLiteral("Label \"Casa <b>12</b>\" in /test.qml is drawn as markup") });
    }
};

QTEST_MAIN(TestPlainText)
#include "tst_plain_text.moc"
