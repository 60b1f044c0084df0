#include "app/Screens.h"

#include "account/LoginController.h"
#include "account/RegisterController.h"
#include "account/TokenPropertyController.h"
#include "account/UserProfileController.h"
#include "diagnostics/TestController.h"
#include "home/DashboardController.h"
#include "security/AccessControlController.h"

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
        screen<TokenPropertyController>("TokenRegister", "account/TokenRegister.qml", false),
        screen<RegisterController>("Register", "account/Register.qml"),
        screen<UserProfileController>("UserProfile", "account/UserProfile.qml"),
        screen<DashboardController>("Dashboard", "home/Dashboard.qml"),
        screen<AccessControlController>("AccessControl", "security/AccessControl.qml"),
        screen<TestController>("Test", "core/diagnostics/Test.qml"),
    };
}

} // namespace velmora
