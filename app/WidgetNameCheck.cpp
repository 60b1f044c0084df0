/*
 * Keeps the names whose last part is missing from cppWidgetNames().
 */
#include "app/WidgetNameCheck.h"

namespace velmora {

QStringList namesNoControllerDeclares(const QStringList& askedUnused)
{
    QStringList misspelt;
    for (const QString& name : askedUnused) {
        // "panel/btnOk" is looked up as "btnOk"; a name without a slash is taken whole.
        const QString widget = name.section(QLatin1Char('/'), -1);
        if (!cppWidgetNames().contains(widget))
            misspelt.append(name);
    }
    return misspelt;
}

} // namespace velmora
