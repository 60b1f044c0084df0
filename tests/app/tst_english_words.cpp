// The check the self-test runs on every view for English words on a Spanish screen: the
// matcher (whole words, any case, accents as letters) and what it reads of a window (drawn
// texts and the names a reader hears; hidden items left out).

#include "QmlSnippet.h"
#include "text/QtTranslations.h"
#include "tours/EnglishWordsAudit.h"
#include "tours/TextAudit.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

using namespace velmora;

// Tests the check in both directions, since one that found nothing would pass on a clean screen as
// well. A table first runs the matcher on single strings; then the audit reads real windows, one
// with English words planted in it, which must be reported, and one with Qt's file dialog in
// Spanish, which must give no fault. The window tests build their own engine and window and share
// nothing but the style set at the start.
class TestEnglishWords : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void matcher_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("Spanish") << "Reservación validada, en revisión" << QStringList();
        QTest::newRow("badge") << "Standby" << QStringList { "Standby" };
        QTest::newRow("any case") << "CLOSE" << QStringList { "CLOSE" };
        // Words come back in the order they stand in the text and spelled as they are there, so
        // the capital of the first is kept.
        QTest::newRow("two words") << "Cancel / open" << QStringList { "Cancel", "open" };
        QTest::newRow("month in a date") << "3 January 2027" << QStringList { "January" };
        QTest::newRow("short month") << "10-Jan-27" << QStringList { "Jan" };
        QTest::newRow("short months Spanish shares") << "Feb 2027, Oct 2027, Dic 2027" << QStringList();
        QTest::newRow("inside a word") << "Validatedness Reopen Closet" << QStringList();
        // The accented letters touch the word, so it is not a whole one. A matcher that knew only
        // unaccented letters would see a boundary there and report open twice.
        QTest::newRow("accented neighbour") << "Éopen opená" << QStringList();
        // Digits count as part of a word too, whereas the brackets and full stop in the next row
        // end it.
        QTest::newRow("digits around") << "ok2 3ok" << QStringList();
        QTest::newRow("punctuation around") << "(OK)." << QStringList { "OK" };
        QTest::newRow("Spanish shares No and Error") << "No hay avisos. Error al registrar pago" << QStringList();
        QTest::newRow("Spanish May") << "Mayo" << QStringList();
        QTest::newRow("Spanish short May") << "21 may 1988" << QStringList();
        // Login passes inside this sentence but is reported when it stands alone, as the next row
        // shows, so the exception belongs to the phrase and not to the word.
        QTest::newRow("a quoted alert") << "Login de usuario incorrecto" << QStringList();
        QTest::newRow("a login elsewhere") << "Login" << QStringList { "Login" };
        QTest::newRow("empty") << "" << QStringList();
    }
    void matcher()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        QCOMPARE(englishWordsIn(text), found);
    }

    void readsDrawnTextsAndReadersNames()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQuickWindow window;
        window.resize(360, 640);
        auto* context = new QQmlContext(&engine, &engine);
        // Two faults are planted: Validated, which is drawn, and Close, which only a screen reader
        // hears, as the button draws Cerrar. Pending is hidden itself and Busy through its parent,
        // so neither may be reported.
        const std::unique_ptr<QObject> root = test::showSnippet(context, window,
            "Column {\n"
            "  Text { text: \"Validated\" }\n"
            "  Text { text: \"Pending\"; visible: false }\n"
            "  Item { visible: false; Text { text: \"Busy\" } }\n"
            "  Button { text: \"Cerrar\"; Accessible.name: \"Close\" }\n"
            "  Text { text: \"Sin códigos activos\" }\n"
            "}");
        QVERIFY(root);
        QAccessible::setActive(true);
        const QStringList faults = auditEnglishWords(&window);
        QCOMPARE(faults.size(), 2);
        QVERIFY2(faults.join('\n').contains("\"Validated\""), qPrintable(faults.join('\n')));
        QVERIFY2(faults.join('\n').contains("\"Close\""), qPrintable(faults.join('\n')));
    }

    // Qt's own file dialog, the one the gallery opens on a desktop, with Qt's Spanish words.
    void theFileDialogSpeaksSpanish()
    {
        // Installed before the dialog is created, so that its words are Spanish from the start.
        // Without the catalogues the test stops here, with a message that names what to install.
        QVERIFY2(
            installQtSpanish(*QCoreApplication::instance()), "Qt's Spanish catalogues (Debian: qt6-translations-l10n)");
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQuickWindow window;
        window.resize(360, 640);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport QtQuick.Dialogs\n"
                          "Item { width: 360; height: 640\n"
                          "  FileDialog { objectName: \"dialog\"; title: \"Elegir una imagen\" } }",
            QUrl(QStringLiteral("qrc:/dialog.qml")));
        const std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        // A component's root has no visual parent of its own, so it is put into the window by
        // hand. Ownership stays with root, which is declared after the window and so destroyed
        // before it.
        qobject_cast<QQuickItem*>(root.get())->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QObject* dialog = root->findChild<QObject*>(QStringLiteral("dialog"));
        dialog->setProperty("parentWindow", QVariant::fromValue<QWindow*>(&window)); // made before it had one
        QMetaObject::invokeMethod(dialog, "open");
        // The dialog's contents may appear only after some turns of the event loop, so the first
        // text is waited for; the second can then be checked at once.
        QTRY_VERIFY(showsText(&window, QStringLiteral("Cancelar")));
        QVERIFY(showsText(&window, QStringLiteral("Abrir")));
        // The two texts found above show that the dialog is drawn inside this window. Without them
        // an empty list of faults could simply mean that there was nothing to read.
        const QStringList faults = auditEnglishWords(&window);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }
};

QTEST_MAIN(TestEnglishWords)
#include "tst_english_words.moc"
