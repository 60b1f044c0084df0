// What the audit the self-test runs on every view finds in a phone-sized window: a text drawn
// cut that no tap shows whole, and two controls drawn one over the other; and the shared
// pieces that fit their texts (a button's caption wraps, a widget's text cut shows whole on a
// tap, a list's shown choice is read whole in its list).

#include "QmlSnippet.h"
#include "app/LayoutAudit.h"

#include <QAccessible>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

using namespace velmora;

class TestLayout : public QObject {
    Q_OBJECT

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QObject> root;

    bool show(const QByteArray& source)
    {
        root = test::showSnippet(new QQmlContext(engine.get(), engine.get()), *window, source);
        return root != nullptr;
    }
    QString faults() const { return auditLayout(window.get()).join(QLatin1Char('\n')); }

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        QAccessible::setActive(true);
    }
    void init()
    {
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        window = std::make_unique<QQuickWindow>();
        window->resize(360, 640);
    }
    void cleanup()
    {
        root.reset();
        window.reset();
        engine.reset();
    }

    void probe()
    {
        QVERIFY(show("RowLayout { width: 310; ActionButton { Layout.fillWidth: true; text: \"Subir comprobante\" } ActionButton { Layout.fillWidth: true; text: \"Pagar en línea\"; highlighted: true } }"));
        QTest::qWait(50);
        qWarning().noquote() << faults();
        std::function<void(QQuickItem*, int)> dump = [&](QQuickItem* it, int depth) {
            const QRectF r = it->mapRectToScene(QRectF(0, 0, it->width(), it->height()));
            qWarning().noquote() << QString(depth * 2, QLatin1Char(' ')) << it->metaObject()->className() << r
                                 << it->property("text").toString() << it->property("contentWidth").toReal() << it->clip();
            for (QQuickItem* c : it->childItems())
                dump(c, depth + 1);
        };
        // dump(window->contentItem(), 0);
    }
};

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
