#include "app/Screens.h"

#include "account/LoginController.h"
#include "account/TokenRegisterController.h"
#include "diagnostics/TestController.h"
#include "home/DashboardController.h"
#include "security/AccessControlController.h"
#include "settings/ConfigurationController.h"

namespace velmora {

namespace {
template <class Controller>
ScreenEntry screen(const char* name, const char* view, bool reactsToBack = true)
{
    return {QString::fromLatin1(name), QUrl(QStringLiteral("qrc:/Velmora/") + QString::fromLatin1(view)),
            [] { return new Controller(); }, reactsToBack};
}
} // namespace

QList<ScreenEntry> builtScreens()
{
    return {
        screen<LoginController>("Login", "account/Login.qml", false),
        screen<TokenRegisterController>("TokenRegister", "account/TokenRegister.qml", false),
        screen<DashboardController>("Dashboard", "home/Dashboard.qml"),
        screen<AccessControlController>("AccessControl", "security/AccessControl.qml"),
        screen<TestController>("Test", "core/diagnostics/Test.qml"),
        screen<ConfigurationController>("Configuration", "settings/Configuration.qml"),
    };
}

} // namespace velmora
