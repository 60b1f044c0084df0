#include "text/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace velmora {

namespace {

// The catalogues of the modules whose texts reach the screen: the base's (standard buttons,
// the file dialog's words) and the Quick controls' and dialogs'.
constexpr const char* kCatalogues[] = { "qtbase", "qtdeclarative" };

} // namespace

bool installQtSpanish(QCoreApplication& app, const QString& folder)
{
    const QString where = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    const QLocale spanish(QLocale::Spanish, QLocale::Mexico);
    bool installed = false;
    for (const char* catalogue : kCatalogues) {
        auto* translator = new QTranslator(&app);
        if (translator->load(spanish, QString::fromLatin1(catalogue), QStringLiteral("_"), where)
            && QCoreApplication::installTranslator(translator))
            installed = true;
        else
            delete translator;
    }
    return installed;
}

} // namespace velmora
