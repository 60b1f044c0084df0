/*
 * Compares the theme mode with what the window's QML evaluates to, first as it stands and then
 * flipped, and reports each comparison as one self-test result. The differences come back as text,
 * where empty means agreement.
 */
#include "tours/ThemeAudit.h"

#include "ui/ThemeMode.h"

#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickWindow>

namespace velmora {

namespace {

// What the window shows of the mode, as its bindings evaluate it; empty when it agrees.
QString disagreement(QQuickWindow* window, bool dark)
{
    // Evaluated in the window's own context with the window as scope, so color is the window's own
    // property.
    QQmlExpression look(qmlContext(window), window,
        QStringLiteral("[Theme.dark, Material.theme === Material.Dark, Qt.colorEqual(color, Theme.background)]"));
    const QVariantList seen = look.evaluate().toList();
    if (look.hasError() || seen.size() != 3)
        return look.error().toString();
    QStringList faults;
    if (seen.at(0).toBool() != dark)
        faults << QStringLiteral("the views' Theme is %1").arg(seen.at(0).toBool() ? "dark" : "light");
    if (seen.at(1).toBool() != dark)
        faults << QStringLiteral("the Material style is %1").arg(seen.at(1).toBool() ? "dark" : "light");
    if (!seen.at(2).toBool())
        faults << QStringLiteral("the window is not drawn in the theme's background");
    return faults.join(QStringLiteral(", "));
}

} // namespace

void checkThemeFollowed(QQuickWindow* window, const SelfTestReport& report)
{
    ThemeMode& mode = *ThemeMode::Instance();
    // Flipping goes by the dark flag, restoring by this saved text.
    const QString choice = mode.choice();
    const bool dark = mode.dark();
    QString fault = disagreement(window, dark);
    report(fault.isEmpty(), QStringLiteral("theme %1").arg(dark ? "dark" : "light"),
        fault.isEmpty() ? QStringLiteral("the views and the style follow it") : fault);
    mode.setChoice(dark ? QStringLiteral("light") : QStringLiteral("dark"));
    // No event loop runs between the change and this reading, so bindings that updated later would
    // be reported.
    fault = disagreement(window, !dark);
    report(fault.isEmpty(), QStringLiteral("theme chosen %1").arg(dark ? "light" : "dark"),
        fault.isEmpty() ? QStringLiteral("applied at once") : fault);
    mode.setChoice(choice);
}

} // namespace velmora
