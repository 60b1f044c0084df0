#include "home/DashboardController.h"

#include "account/LogoutController.h"
#include "state/AppDataConfig.h"

namespace velmora {

DashboardController::DashboardController(QObject* parent) : ScreenController(parent) {}

void DashboardController::Start()
{
    const AppDataConfig* config = AppDataConfig::Instance();
    if (config->CurrentProfileUser)
        ui(QStringLiteral("lblName")).setText(config->CurrentProfileUser->FullName());
    if (config->CurrentProperty) {
        ui(QStringLiteral("lblProperty")).setText(config->CurrentProperty->Name);
        ui(QStringLiteral("lblAssociation")).setText(config->CurrentProperty->Association().Name);
        ui(QStringLiteral("lblRoles")).setText(config->CurrentProperty->RolesUser.join(QStringLiteral(", ")));
    }
}

void DashboardController::LogOut() { LogoutController::Instance()->LogOutSession(); }

} // namespace velmora
