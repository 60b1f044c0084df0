// The screens' shared top bar, refresh control and alert as drawn in a 360 px window: a long
// title never pushes the bar's actions off and shows whole on a tap; a third action is refused
// with a warning; the refresh control is the same sign at the same size wherever it is drawn;
// an alert's bar takes the theme's colour of its type.

#include "QmlSnippet.h"
#include "ui/AlertMessage.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

using namespace velmora;

namespace {

const QString kLongTitle = QStringLiteral("Registro de pagos de mantenimiento, servicios y cuotas extraordinarias");

QRectF sceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

} // namespace

class TestHeaderBar : public QObject {
    Q_OBJECT

    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QObject> root;
    std::unique_ptr<AlertMessage> alert;

    QQuickItem* show(const QByteArray& source)
    {
        auto* context = new QQmlContext(engine.get(), engine.get());
        context->setContextProperty(QStringLiteral("theAlert"), alert.get());
        root = test::showSnippet(context, *window, source);
        if (root)
            QTest::qWaitForWindowExposed(window.get());
        return qobject_cast<QQuickItem*>(root.get());
    }
    QQuickItem* item(const char* name) const
    {
        return test::itemNamed(qobject_cast<QQuickItem*>(root.get()), QString::fromLatin1(name));
    }

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }
    void init()
    {
        test::openPhoneWindow(engine, window);
        alert = std::make_unique<AlertMessage>();
        alert->AutoHideEnabled = false;
    }
    void cleanup()
    {
        root.reset();
        window.reset();
        engine.reset();
        alert.reset();
    }

    void aLongTitleLeavesTheActionsInTheBar()
    {
        QVERIFY(show("HeaderBar { id: bar; width: 360; titleName: \"title\"; title: \"" + kLongTitle.toUtf8()
            + "\"\n"
              "  BarButton { objectName: \"first\"; text: \"Recordatorios\" }\n"
              "  RefreshButton { objectName: \"second\" } }"));
        QQuickItem* bar = qobject_cast<QQuickItem*>(root.get())->childItems().first();
        QQuickItem* title = item("title");
        QVERIFY(title);
        QTRY_VERIFY(title->property("truncated").toBool());
        const QRectF barRect = sceneRect(bar);
        for (const char* name : { "first", "second" }) {
            QQuickItem* action = item(name);
            QVERIFY2(action && action->isVisible(), name);
            const QRectF rect = sceneRect(action);
            QVERIFY2(rect.width() >= action->implicitWidth() - 0.5, name); // not squeezed
            QVERIFY2(barRect.contains(rect), name);
            QVERIFY2(!rect.intersects(sceneRect(title)), name);
        }
        QCOMPARE(title->property("text").toString(), kLongTitle); // a reader hears it whole

        // A tap shows the whole title over more lines, the bar growing to hold it.
        const qreal oneLine = bar->height();
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, sceneRect(title).center().toPoint());
        QTRY_VERIFY(!title->property("truncated").toBool());
        QVERIFY(title->property("lineCount").toInt() > 1);
        QTRY_VERIFY(bar->height() > oneLine);
        QVERIFY(sceneRect(bar).contains(sceneRect(item("second"))));
        // Another tap gives the bar back its single line.
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, sceneRect(title).center().toPoint());
        QTRY_COMPARE(bar->height(), oneLine);
    }

    void aShortTitleIsNotTappable()
    {
        QVERIFY(show("HeaderBar { width: 360; titleName: \"title\"; title: \"Pagos\" }"));
        QQuickItem* title = item("title");
        QVERIFY(title && !title->property("truncated").toBool());
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, sceneRect(title).center().toPoint());
        QCOMPARE(title->property("lineCount").toInt(), 1);
    }

    void aThirdActionIsRefused()
    {
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("HeaderBar Votaciones shows 3 actions; at most 2")));
        QVERIFY(show("HeaderBar { width: 360; title: \"Votaciones\"\n"
                     "  RefreshButton {} BarButton { text: \"Nueva\" } BarButton { text: \"Otra\" } }"));
    }

    void aHiddenActionDoesNotCount()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral("at most")));
        QVERIFY(
            show("HeaderBar { width: 360; title: \"Votaciones\"\n"
                 "  RefreshButton {} BarButton { text: \"Nueva\" } BarButton { visible: false; text: \"Otra\" } }"));
    }

    // Wherever it is drawn, the refresh control is one sign at one size, named for a reader.
    void everyRefreshControlIsTheSame()
    {
        QVERIFY(show("ColumnLayout { width: 360\n"
                     "  HeaderBar { title: \"Avisos\"; RefreshButton { objectName: \"inBar\" } }\n"
                     "  RefreshButton { objectName: \"alone\"; font.pixelSize: Theme.fontCaption } }"));
        QQuickItem* inBar = item("inBar");
        QQuickItem* alone = item("alone");
        QVERIFY(inBar && alone);
        QCOMPARE(inBar->property("accessibleName").toString(), QStringLiteral("Actualizar"));
        QCOMPARE(alone->property("accessibleName").toString(), QStringLiteral("Actualizar"));
        QCOMPARE(inBar->size(), alone->size());
    }

    void theAlertTakesItsTypesColour_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("role");
        QTest::newRow("confirmation") << 0 << QByteArray("success");
        QTest::newRow("warning or refusal") << 1 << QByteArray("warning");
        QTest::newRow("error") << 2 << QByteArray("danger");
    }
    void theAlertTakesItsTypesColour()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, role);
        QVERIFY(show("property color expected: Theme." + role + "\nAlertPanel { width: 360; alert: theAlert }"));
        alert->Show(QStringLiteral("Votación"), QStringLiteral("Se ha registrado tu votación"), type);
        QQuickItem* indicator = item("alertIndicator");
        QVERIFY(indicator);
        QTRY_COMPARE(indicator->property("color").value<QColor>(), root->property("expected").value<QColor>());
        // A type set for the next alert does not recolour the one shown.
        alert->Type = (type + 1) % 3;
        emit alert->changed();
        QCOMPARE(indicator->property("color").value<QColor>(), root->property("expected").value<QColor>());
    }
};

QTEST_MAIN(TestHeaderBar)
#include "tst_header_bar.moc"
