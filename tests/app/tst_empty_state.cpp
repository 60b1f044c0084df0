// A list says what its emptiness means, through the shared label: in the list's middle while
// it has no row, never while the screen's loader shows (the loader speaks then), and read to a
// screen reader; a status badge carries its words, which a reader hears.

#include "QmlSnippet.h"
#include "tours/AccessibilityAudit.h"
#include "ui/AlertMessage.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

using namespace velmora;

// Builds small QML snippets in a phone-sized window and checks from outside when the label shows
// and where it stands. show() exposes the test's LoaderPanel to the snippet as screenLoader, so a
// test can start or end loading before or after the label exists and see whether it follows.
// item() then finds elements by their objectName. init makes the engine, window and loader anew
// for each data row, and show() needs all three.
class TestEmptyState : public QObject {
    Q_OBJECT

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QObject> root;
    std::unique_ptr<LoaderPanel> loader;

    bool show(const QByteArray& source)
    {
        // The engine is the context's parent and deletes it. The context holds only a plain
        // pointer to the loader, which therefore has to outlive the snippet.
        auto* context = new QQmlContext(engine.get(), engine.get());
        context->setContextProperty(QStringLiteral("screenLoader"), loader.get());
        root = test::showSnippet(context, *window, source);
        return root != nullptr;
    }
    QQuickItem* item(const char* name) const { return root->findChild<QQuickItem*>(QString::fromLatin1(name)); }

private slots:
    void initTestCase()
    {
        // The style has to be chosen before the first control is loaded; later calls have no
        // effect.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // Switches accessibility on without a screen reader running, so that findAccessible has
        // names to search.
        QAccessible::setActive(true);
    }
    void init()
    {
        test::openPhoneWindow(engine, window);
        loader = std::make_unique<LoaderPanel>();
    }
    void cleanup()
    {
        // The snippet goes before the window and engine it lives in, and the loader last, because
        // bindings in the snippet refer to it.
        root.reset();
        window.reset();
        engine.reset();
        loader.reset();
    }

    void anEmptyListSaysSoInItsMiddle_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("shown");
        QTest::newRow("empty") << 0 << false << true;
        QTest::newRow("empty, loading") << 0 << true << false;
        QTest::newRow("rows") << 3 << false << false;
        QTest::newRow("rows, loading") << 3 << true << false;
    }
    void anEmptyListSaysSoInItsMiddle()
    {
        QFETCH(int, rows);
        QFETCH(bool, loading);
        QFETCH(bool, shown);
        QVERIFY(show(
            "ListView { id: list; objectName: \"list\"; anchors.fill: parent; model: " + QByteArray::number(rows)
            + "\n  delegate: Text { text: \"Aviso \" + index }\n"
              "  EmptyState { objectName: \"empty\"; list: list; loader: screenLoader; text: \"No hay avisos\" } }"));
        // Loading starts after the snippet is built, so the label has to react to the change and
        // not just read the state once.
        if (loading)
            loader->Show(QStringLiteral("Cargando avisos"));
        QQuickItem* empty = item("empty");
        QVERIFY(empty);
        QCOMPARE(empty->isVisible(), shown);
        QCOMPARE(empty->parentItem(), item("list")); // not scrolled with the rows
        // The window is 360 by 640, so its middle is at 180, 320. The centre is taken in scene
        // coordinates, which leaves the label free to have any size.
        const QPointF middle = empty->mapToScene(QPointF(empty->width() / 2, empty->height() / 2));
        QCOMPARE(middle, QPointF(180, 320));
        QVERIFY(empty->width() < 360);
        QCOMPARE(findAccessible(window.get(), QStringLiteral("No hay avisos")) != nullptr, shown);
    }

    void theLoaderGivesWayToTheText()
    {
        // The reverse order of the table test: the loader already shows when the label is created,
        // and hiding it has to bring the label out.
        loader->Show(QStringLiteral("Cargando"));
        QVERIFY(show("ListView { id: list; anchors.fill: parent; model: 0\n"
                     "  EmptyState { objectName: \"empty\"; list: list; loader: screenLoader; text: \"Sin códigos "
                     "activos\" } }"));
        QVERIFY(!item("empty")->isVisible());
        loader->Hide();
        QVERIFY(item("empty")->isVisible());
    }

    void inALayoutItIsALineOfItsOwn()
    {
        QVERIFY(show("ColumnLayout { width: 360\n"
                     "  Repeater { id: rows; model: 0; Text { text: \"Fila\" } }\n"
                     "  EmptyState { objectName: \"empty\"; count: rows.count; text: \"Aún no hay lugares\"; "
                     "Layout.fillWidth: true }\n"
                     "  Text { objectName: \"below\"; text: \"Abajo\" } }"));
        QQuickItem* empty = item("empty");
        QVERIFY(empty->isVisible());
        // Here the label gets a row count instead of a list, and its place comes from the layout:
        // the full 360 wide, with the next item below it, not under it.
        QCOMPARE(empty->width(), 360.0);
        QVERIFY(item("below")->y() >= empty->y() + empty->height());
    }

    void aBadgeCarriesItsWords()
    {
        QVERIFY(show("Column { StatusBadge { objectName: \"paid\"; text: \"Pagado\"; tint: Theme.success }\n"
                     "  StatusBadge { objectName: \"blank\"; text: \"\"; tint: Theme.danger } }"));
        QVERIFY(item("paid")->isVisible());
        QVERIFY(!item("blank")->isVisible()); // no colour without its words
        const QAccessibleInterface* badge = findAccessible(window.get(), QStringLiteral("Pagado"));
        QVERIFY(badge);
        QCOMPARE(badge->childCount(), 0); // the words once, not the label again
    }
};

QTEST_MAIN(TestEmptyState)
#include "tst_empty_state.moc"
