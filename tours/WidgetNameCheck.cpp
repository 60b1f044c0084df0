#include "tours/WidgetNameCheck.h"

#include <QRegularExpression>

namespace velmora {

namespace {

// Written in the C++ as it is, or numbered there: "bar_" + n names "bar_3".
bool namedInCode(const QString& widget)
{
    if (cppWidgetNames().contains(widget))
        return true;
    static const QRegularExpression numbered(QStringLiteral("^(.+_)\\d+$"));
    const QRegularExpressionMatch match = numbered.match(widget);
    return match.hasMatch() && cppWidgetNames().contains(match.captured(1));
}

} // namespace

QStringList namesNoControllerDeclares(const QStringList& askedUnused)
{
    QStringList misspelt;
    for (const QString& name : askedUnused) {
        if (!namedInCode(name.section(QLatin1Char('/'), -1)))
            misspelt.append(name);
    }
    return misspelt;
}

} // namespace velmora
