#pragma once

#include "app/Navigator.h"

class QQmlApplicationEngine;

namespace velmora {

// Opens every built screen offscreen and fails on any QML warning.
int runSelfTest(QQmlApplicationEngine& engine, Navigator& navigator);

// Renders every built screen with demo data to PNG files in the folder.
int runScreenshotTour(QQmlApplicationEngine& engine, Navigator& navigator, const QString& folder);

} // namespace velmora
