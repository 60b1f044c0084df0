#pragma once

#include "ui/ScreenController.h"

namespace velmora {

// The home screen after login: who is logged in, the selected property and its association.
class DashboardController : public ScreenController {
    Q_OBJECT

public:
    explicit DashboardController(QObject* parent = nullptr);

    void Start() override;
    Q_INVOKABLE void LogOut();
};

} // namespace velmora
