// Qt's own words (a dialog's buttons) read in Spanish on any machine, from Qt's translations
// folder; without that folder the client keeps Qt's English words and goes on.

#include "text/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace velmora;

class TestTranslations : public QObject {
    Q_OBJECT

    static QString button(const char* text) { return QCoreApplication::translate("QPlatformTheme", text); }

private slots:
    void missingFolderKeepsQtsWords()
    {
        QTemporaryDir empty;
        QVERIFY(!installQtSpanish(*QCoreApplication::instance(), empty.path()));
        QCOMPARE(button("Cancel"), QStringLiteral("Cancel"));
    }

    void dialogButtonsInSpanish_data()
    {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("spanish");
        QTest::newRow("cancel") << "Cancel"
                                << "Cancelar";
        QTest::newRow("open") << "Open"
                              << "Abrir";
        QTest::newRow("close") << "Close"
                               << "Cerrar";
        QTest::newRow("save") << "Save"
                              << "Guardar";
    }
    void dialogButtonsInSpanish()
    {
        QFETCH(QString, english);
        QFETCH(QString, spanish);
        // Whatever language the machine speaks.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        static const bool installed = installQtSpanish(*QCoreApplication::instance());
        QVERIFY2(installed,
            qPrintable(QStringLiteral("no Spanish catalogue of Qt in %1 (Debian: qt6-translations-l10n)")
                           .arg(QLibraryInfo::path(QLibraryInfo::TranslationsPath))));
        QCOMPARE(button(english.toUtf8().constData()), spanish);
    }
};

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_core_translations.moc"
