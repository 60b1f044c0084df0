/*
 * Shows the current profile's full name, leaving the label alone when no profile is set, and
 * passes logging out on to LogoutController.
 */
#include "account/TokenRegisterController.h"

#include "account/LogoutController.h"
#include "state/AppDataConfig.h"

namespace velmora {

void TokenRegisterController::Start()
{
    const AppDataConfig* config = AppDataConfig::Instance();
    if (config->CurrentProfileUser)
        ui(QStringLiteral("lblName")).setText(config->CurrentProfileUser->FullName());
}

void TokenRegisterController::LogOut() { LogoutController::Instance()->LogOutSession(); }

} // namespace velmora
