// The dashboard's, the settings screen's and the diagnostic screen's own calls, and the
// counters every notice screen sends back.

#include "HostileCalls.h"

#include "TestDoubles.h"

#include "account/LogoutController.h"
#include "diagnostics/TestController.h"
#include "home/DashboardController.h"
#include "home/PropertyProfileController.h"
#include "home/TagsController.h"
#include "settings/ConfigurationController.h"
#include "state/AppDataConfig.h"
#include "state/DashboardNotification.h"
#include "state/PushNotificationsHandler.h"
#include "state/Settings.h"

namespace velmora::test::hostile {

namespace {

// The selected property's first record of a household list, or a stand-in one.
template <class Record> Record firstOf(const JsonList<Record> NeighborProperty::*list)
{
    // The member pointer chooses the list and fixes the record type, so one function serves staff,
    // vehicles and pets. It returns a copy, and with no property or an empty list a record with Id
    // 1, so that the delete call is still made and the row has something to answer.
    const auto& property = AppDataConfig::Instance()->CurrentProperty;
    if (property && !((*property).*list).isEmpty())
        return ((*property).*list).first();
    Record none;
    none.Id = 1;
    return none;
}

// The first subtoken the property profile listed, or a stand-in one.
SubtokenProperty firstSubtoken(const PropertyProfileController& screen)
{
    // Reads the list as it is at the time of the call, so it has to run after GetSubTokens has
    // been answered; before that it would give the fallback below.
    if (!screen.ListSubtokens.isEmpty())
        return screen.ListSubtokens.first();
    SubtokenProperty none;
    none.Id = 1;
    none.Code = QStringLiteral("M4R2-QX7T");
    return none;
}

// A tag that is on, as the tags screen draws one it lets the resident switch.
TagPropertyMobile aTagThatIsOn()
{
    // Built by hand rather than taken from the screen's list, so the two switch calls do not
    // depend on which tags the demo data holds or on their current state.
    TagPropertyMobile tag;
    tag.Id = 1;
    tag.Code = QStringLiteral("LP-TAG-104582");
    tag.Status = QStringLiteral("Active");
    tag.PropertyStatus = QStringLiteral("Enabled");
    return tag;
}

// A profile code is asked for only when the user has none.
void forgetProfileCode()
{
    // Works on the shared profile through a reference, not on a copy. The triggers call it, not
    // prepare: prepare is skipped when a screen is reused, and a code left in the profile would
    // keep the next row from making its request.
    if (auto& user = AppDataConfig::Instance()->CurrentProfileUser)
        user->AccessCode.clear();
}

} // namespace

// Entries are filled by position: endpoint, screen, user, prepare, trigger, writes, setsLogin,
// name, precededBy, then. A flag left out is false, and a wrong false for writes would send the
// call to the server whose data the screens show.
QList<Call> homeCalls()
{
    QList<Call> calls;
    // Goes through the shared notification object, not the controller; the Dashboard only provides
    // a loaded screen to watch.
    calls.append({ "UpdateDashboardPropertyNeighbor", QStringLiteral("Dashboard"), kResident, {},
        [](ScreenController&) { DashboardNotification::Instance()->UpdateDashboard(); }, true });
    // The second true is setsLogin: a success-shaped answer may change the stored preferences
    // here, while the other answers must leave them as they were.
    calls.append({ "GetAccessCodeProfile", QStringLiteral("Dashboard"), kResident, {},
        on<DashboardController>([](DashboardController& s) {
            forgetProfileCode();
            s.ViewAccessCodeProfileHandler();
        }),
        true, true });
    calls.append({ "UploadImageUser", QStringLiteral("Dashboard"), kResident, {},
        on<DashboardController>([](DashboardController& s) { s.UploadImageUser(aPhoto(Qt::blue, QSize(96, 96))); }),
        true });
    // The same endpoint as above from another screen, as each controller handles the answer in its
    // own code; the screen in the row name keeps the two apart.
    calls.append({ "UploadImageUser", QStringLiteral("Configuration"), kResident, {},
        on<ConfigurationController>(
            [](ConfigurationController& s) { s.UploadImageUser(aPhoto(Qt::blue, QSize(96, 96))); }),
        true });
    calls.append({ "GetAccessCodeProfile", QStringLiteral("Configuration"), kResident, {},
        on<ConfigurationController>([](ConfigurationController& s) {
            forgetProfileCode();
            s.ViewProfileCode();
        }),
        true, true, QStringLiteral("GetAccessCodeProfile@Configuration profile code") });
    // The household registry.
    calls.append({ "SaveStaffPerson", QStringLiteral("Configuration"), kResident, {},
        on<ConfigurationController>([](ConfigurationController& s) {
            s.ViewAddMoreInfo();
            s.SelectStaff(s.StaffKinds().value(0));
            s.ui(QStringLiteral("txtStaffName")).setText(QStringLiteral("Rosa"));
            s.SaveStaffHandled();
        }),
        true });
    calls.append({ "SaveVehicle", QStringLiteral("Configuration"), kResident, {},
        on<ConfigurationController>([](ConfigurationController& s) {
            s.ViewAddMoreInfo();
            s.SelectVehicle();
            s.ui(QStringLiteral("txtVehicleName")).setText(QStringLiteral("El rojo"));
            s.ui(QStringLiteral("txtVehicleBrand")).setText(QStringLiteral("Nissan"));
            s.ui(QStringLiteral("txtVehicleModel")).setText(QStringLiteral("Versa"));
            s.SaveVehicleHandled();
        }),
        true });
    // The birth date goes in as three separate texts, here 3, 4 and 2020 for day, month and year.
    calls.append({ "SavePet", QStringLiteral("Configuration"), kResident, {},
        on<ConfigurationController>([](ConfigurationController& s) {
            s.ViewAddMoreInfo();
            s.SelectPet();
            s.ui(QStringLiteral("txtPetName")).setText(QStringLiteral("Firulais"));
            s.ui(QStringLiteral("txtPetDay")).setText(QStringLiteral("3"));
            s.ui(QStringLiteral("txtPetMonth")).setText(QStringLiteral("4"));
            s.ui(QStringLiteral("txtPetYear")).setText(QStringLiteral("2020"));
            s.SavePetHandled();
        }),
        true });
    // The record is picked when the trigger runs, not when the table is built, since no property
    // is loaded at that time.
    calls.append({ "DeleteStaff", QStringLiteral("Configuration"), kResident, {},
        on<ConfigurationController>(
            [](ConfigurationController& s) { s.DeleteStaff(firstOf(&NeighborProperty::Staff)); }),
        true });
    calls.append({ "DeleteVehicle", QStringLiteral("Configuration"), kResident, {},
        on<ConfigurationController>(
            [](ConfigurationController& s) { s.DeleteVehicle(firstOf(&NeighborProperty::Vehicules)); }),
        true });
    calls.append({ "DeletePet", QStringLiteral("Configuration"), kResident, {},
        on<ConfigurationController>([](ConfigurationController& s) { s.DeletePet(firstOf(&NeighborProperty::Pets)); }),
        true });
    // The owner's property profile and its subtokens.
    calls.append({ "UpdateProperty", QStringLiteral("PropertyProfile"), kResident, {},
        on<PropertyProfileController>([](PropertyProfileController& s) { s.UpdatePropertyHanled(); }), true });
    // A read, so writes stays false: its real answers come from the server on show, and even a
    // Success without Data must leave the lists their rows.
    calls.append({ "GetSubTokens", QStringLiteral("PropertyProfile"), kResident, {},
        on<PropertyProfileController>([](PropertyProfileController& s) { s.ViewSubtokens(); }) });
    // Here the form is filled in prepare and the trigger only saves. Rows that reuse the screen do
    // not fill it again, so after a failed answer the screen must still be able to send the same
    // form, or the next row ends with "the call was not made".
    calls.append({ "SaveSubToken", QStringLiteral("PropertyProfile"), kResident,
        on<PropertyProfileController>([](PropertyProfileController& s) {
            s.ViewNewSubtoken();
            s.ui(QStringLiteral("txtDescriptionSubtoken")).setText(QStringLiteral("Para mi hermana"));
            s.ui(QStringLiteral("dplTypeSubtoken")).setText(QStringLiteral("Familiar"));
            s.ui(QStringLiteral("tglPayments")).setChecked(true);
        }),
        on<PropertyProfileController>([](PropertyProfileController& s) { s.SaveSubTokenHandled(); }), true });
    // Takes three steps: prepare asks for the subtokens, then picks one once they have arrived,
    // and the trigger confirms. Picking in prepare would run before the answer and find an empty
    // list. The false and the two empty braces only fill setsLogin, name and precededBy to reach
    // then.
    calls.append({ "DeleteSubToken", QStringLiteral("PropertyProfile"), kResident,
        on<PropertyProfileController>([](PropertyProfileController& s) { s.ViewSubtokens(); }),
        on<PropertyProfileController>([](PropertyProfileController& s) { s.ConfirmDeleteSubtokenHandled(); }), true,
        false, {}, {}, on<PropertyProfileController>([](PropertyProfileController& s) {
            s.DeleteSubtokenHandled(firstSubtoken(s));
        }) });
    // The vehicle tags.
    calls.append({ "GetTagsProperty", QStringLiteral("Tags"), kResident, {},
        on<TagsController>([](TagsController& s) { s.GetTags(); }) });
    calls.append({ "EnableTagProperty", QStringLiteral("Tags"), kResident, {},
        on<TagsController>([](TagsController& s) { s.EnableTagHandle(aTagThatIsOn()); }), true });
    // Shares its tag with the entry above but goes through the notification switch, which has an
    // endpoint of its own.
    calls.append({ "EnableTagNotificationProperty", QStringLiteral("Tags"), kResident, {},
        on<TagsController>([](TagsController& s) { s.EnableNotificationsHandle(aTagThatIsOn()); }), true });
    // The services every screen relies on.
    calls.append({ "UpdatePushNotification", QStringLiteral("Dashboard"), kResident, {},
        [](ScreenController&) {
            PushNotificationsHandler::Instance()->UpdatePushNotificationProfileUser(QStringLiteral("device-7f3a9c2e"));
        },
        true, true });
    // Writes, but without setsLogin: the stored login has to survive this call after each of the
    // answers, the success-shaped ones included.
    calls.append({ "UnlinkUser", QStringLiteral("Dashboard"), kResident, {},
        [](ScreenController&) { LogoutController::Instance()->UnlinkUser(); }, true });
    // The diagnostic screen.
    calls.append(
        { "Test", QStringLiteral("Test"), kResident, {}, on<TestController>([](TestController& s) { s.Test(); }) });
    // The demo account is put into the settings right before the call, inside the trigger, so it
    // is there for each row even after a new login has set the client up again.
    calls.append({ "SecureTest", QStringLiteral("Test"), kResident, {}, on<TestController>([](TestController& s) {
                      Settings::current().testUser = kResident;
                      Settings::current().testPassword = demoPassword();
                      s.SecureTest();
                  }) });
    return calls;
}

} // namespace velmora::test::hostile
