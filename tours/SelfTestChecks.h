#pragma once

#include <QString>

#include <functional>

class QQmlApplicationEngine;
class QQuickWindow;

namespace velmora {

class AccessControlController;
class Navigator;

// One line of the self-test's report.
using SelfTestReport = std::function<void(bool ok, const QString& what, const QString& detail)>;

// Runs the event loop for that long (the views' fades, the screens' first turns).
void settle(int ms);
// From now on the views' animations run ten times faster than the wall clock, so a walk of
// every view waits a tenth as long for their fades.
void speedUpAnimations();
// Back to the wall clock.
void restoreAnimationSpeed();
// The application's window.
QQuickWindow* mainWindow(QQmlApplicationEngine& engine);

// What a user sees and a screen reader reaches on the built screens: layout facts of the
// phone-sized window, the dashboard's pictures and tiles, and presses through the
// accessibility interface that do what a tap does. `showNewCode` puts a new code on the
// access screen.
void runScreenChecks(QQmlApplicationEngine& engine, Navigator& navigator, const SelfTestReport& report,
    void (*showNewCode)(AccessControlController&));

} // namespace velmora
