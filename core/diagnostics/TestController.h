#pragma once

#include "ui/ScreenController.h"

namespace velmora {

// The diagnostic screen: two probes of the server that only write to the log, and a sample
// alert.
class TestController : public ScreenController {
    Q_OBJECT

public:
    using ScreenController::ScreenController;

    Q_INVOKABLE void Test();
    Q_INVOKABLE void SecureTest();
    Q_INVOKABLE void ShowTestAlert();
    void Return() override { LoadScene(QStringLiteral("Login")); }
};

} // namespace velmora
