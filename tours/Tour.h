#pragma once

#include "app/Navigator.h"

class QQmlApplicationEngine;

namespace velmora {

// Starts counting QML warnings; called before the window loads so that its own count too.
void CountQmlWarnings();

// Opens every built screen offscreen and fails on any QML warning, the window's included.
int runSelfTest(QQmlApplicationEngine& engine, Navigator& navigator);

// Renders every built screen with demo data to PNG files in the folder.
int runScreenshotTour(QQmlApplicationEngine& engine, Navigator& navigator, const QString& folder);

} // namespace velmora
