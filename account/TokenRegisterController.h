#pragma once

#include "ui/ScreenController.h"

namespace velmora {

// Where a user without a property lands: registering a property with a token.
class TokenRegisterController : public ScreenController {
    Q_OBJECT

public:
    using ScreenController::ScreenController;

    void Start() override;
    Q_INVOKABLE void LogOut();
};

} // namespace velmora
