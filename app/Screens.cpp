/*
 * Builds the table that ties a screen's name to the address of its QML view, to a factory for its
 * controller and to whether the screen reacts to back. The template fills one entry from a
 * controller type and two short texts, and the list calls it once per name. Building the table
 * creates no controller: that happens when an entry's factory is called.
 */
#include "app/Screens.h"

#include "account/LoginController.h"
#include "account/RegisterController.h"
#include "account/TokenPropertyController.h"
#include "account/UserProfileController.h"
#include "community/CommentBoxController.h"
#include "community/CommunityController.h"
#include "community/CouponsController.h"
#include "community/DocumentsController.h"
#include "community/FacilitiesController.h"
#include "community/NewsController.h"
#include "community/VotingController.h"
#include "diagnostics/TestController.h"
#include "home/DashboardController.h"
#include "home/PropertyProfileController.h"
#include "home/TagsController.h"
#include "money/FinancesController.h"
#include "money/PaymentsController.h"
#include "security/AccessControlController.h"
#include "security/VigilantController.h"
#include "security/sosController.h"
#include "settings/ConfigurationController.h"

namespace velmora {

namespace {
// "account/Login.qml" becomes qrc:/Velmora/account/Login.qml, so view paths are given relative to
// that folder. Both texts are read as Latin-1, so keep names and paths to plain ASCII.
template <class Controller> ScreenEntry screen(const char* name, const char* view, bool reactsToBack = true)
{
    // The lambda captures nothing, since the controller type is fixed by the template argument.
    // Each call returns a new object without a parent, as a raw pointer.
    return { QString::fromLatin1(name), QUrl(QStringLiteral("qrc:/Velmora/") + QString::fromLatin1(view)),
        [] { return new Controller(); }, reactsToBack };
}
} // namespace

// Names are matched by exact text elsewhere: main opens "Login", and the screenshot tour compares
// with "Dashboard" and "AccessControl". Rename an entry and those places must follow.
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
        screen<NewsController>("News", "community/News.qml"),
        screen<CommunityController>("Community", "community/Community.qml"),
        screen<CommentsController>("CommentBox", "community/CommentBox.qml"),
        screen<CouponsController>("Coupons", "community/Coupons.qml"),
        screen<DocumentsController>("Documents", "community/Documents.qml"),
        screen<PaymentsController>("Payments", "money/Payments.qml"),
        screen<FinancesController>("Finances", "money/Finances.qml"),
        screen<VigilantController>("Vigilant", "security/Vigilant.qml"),
        screen<sosController>("sos", "security/Sos.qml"),
        screen<VotingController>("Voting", "community/Voting.qml"),
        // The dashboard's booking button opens "Facilities"; "Reservations" is the area's name.
        screen<FacilitiesController>("Facilities", "community/Facilities.qml"),
        screen<FacilitiesController>("Reservations", "community/Facilities.qml"),
        screen<ConfigurationController>("Configuration", "settings/Configuration.qml"),
        screen<PropertyProfileController>("PropertyProfile", "home/PropertyProfile.qml"),
        screen<TagsController>("Tags", "home/Tags.qml"),
    };
}

} // namespace velmora
