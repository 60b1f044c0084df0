/*
 * Prepares the settings screen for twelve views: the household summary and lists, the forms, the
 * profile code, sharing, privacy and the picture cropper. Functions that need a household call
 * fillHousehold, which writes staff, a vehicle and a pet into the shared current property before
 * the screen reads them. The forms are opened through the controller and then given texts, without
 * being sent. What is written to the shared property stays after a view ends, so later views find
 * it there.
 */
#include "tours/SettingsTour.h"

#include "records/AccessRecords.h"
#include "settings/ConfigurationController.h"
#include "state/AppDataConfig.h"
#include "tours/PaymentsTour.h"
#include "tours/SettingsDemo.h"

#include <QColor>
#include <QImage>

namespace velmora {

namespace {

// The name is set before the code record, whose description repeats it.
StaffPerson demoStaff(int id, const char* name, const char* kind, const char* code)
{
    StaffPerson m;
    m.Id = id;
    m.Name = QString::fromUtf8(name);
    // Pads the id to two digits, so id 1 ends the number in 0101 and staff members differ by their
    // last digits.
    m.CellPhone = QStringLiteral("33 1555 01%1").arg(id, 2, 10, QLatin1Char('0'));
    m.TypeStaff = QString::fromUtf8(kind);
    VisitCodeVigilant c;
    c.Code = QString::fromLatin1(code);
    c.Type = QStringLiteral("Permanente");
    c.Description = QStringLiteral("para %1").arg(m.Name);
    // Code holds the whole visit code record encoded as JSON, not the bare code text.
    m.Code = json::encodeValue(c);
    return m;
}

// Casa 12's household: two staff members, a car and a dog.
void fillHousehold(ConfigurationController& screen)
{
    // A reference into the shared state, so the changes below reach the rest of the application.
    // Without a current property nothing is filled and the summary is not rebuilt.
    auto& property = AppDataConfig::Instance()->CurrentProperty;
    if (!property)
        return;
    // Replaces the list instead of adding to it, so several views can call this without piling up
    // duplicates. The kinds matter: demoStaffList and demoSharePanel ask for them by the same
    // spelling.
    property->Staff = { demoStaff(1, "Rosa Martínez", "ENFERMERA", "R05AMT"),
        demoStaff(2, "Carmen López", "ASEO DOMESTICO", "C4RM3N"),
        demoStaff(3, "Pedro Ruiz", "ASEO DOMESTICO", "P3DR0Z") };
    Vehicle car;
    car.Id = 1;
    car.Name = QStringLiteral("Auto familiar");
    car.Type = QStringLiteral("Automóvil");
    car.Brand = QStringLiteral("Mazda");
    car.Model = QStringLiteral("3 Sedán");
    car.Year = 2021;
    car.Plates = QStringLiteral("JAL-482-K");
    property->Vehicules = { car };
    Pet dog;
    dog.Id = 1;
    dog.Name = QStringLiteral("Canela");
    dog.Specie = QStringLiteral("Perro");
    dog.Breed = QStringLiteral("Labrador");
    dog.Gender = QStringLiteral("Hembra");
    property->Pets = { dog };
    // Comes last, once staff, vehicles and pets are all in place for the summary.
    screen.BuildHouseholdSummary();
}

void demoSummary(ConfigurationController& screen)
{
    fillHousehold(screen);
}
void demoProfileCode(ConfigurationController& screen)
{
    screen.ViewProfileCode();
}
void demoAddSelect(ConfigurationController& screen)
{
    screen.ViewAddMoreInfo();
}
void demoStaffList(ConfigurationController& screen)
{
    fillHousehold(screen);
    // The kind must match TypeStaff letter for letter; two of the demo staff have this one.
    screen.ViewStaffInfo(QStringLiteral("ASEO DOMESTICO"));
}
void demoStaffForm(ConfigurationController& screen)
{
    // Choosing the kind comes first, since the name and age are then typed into the form it opens.
    screen.SelectStaff(QStringLiteral("NIÑERA"));
    screen.ui(QStringLiteral("txtStaffName")).setText(QStringLiteral("Laura"));
    screen.ui(QStringLiteral("txtStaffLastName")).setText(QStringLiteral("Gómez Pardo"));
    screen.ui(QStringLiteral("txtStaffAge")).setText(QStringLiteral("27"));
}
void demoVehicleForm(ConfigurationController& screen)
{
    screen.SelectVehicle();
    screen.ui(QStringLiteral("txtVehicleName")).setText(QStringLiteral("Camioneta"));
    screen.ui(QStringLiteral("txtVehicleBrand")).setText(QStringLiteral("Honda"));
    screen.ui(QStringLiteral("txtVehicleModel")).setText(QStringLiteral("CR-V"));
}
void demoVehicleList(ConfigurationController& screen)
{
    fillHousehold(screen);
    screen.ViewVehicleInfo();
}
void demoPetForm(ConfigurationController& screen)
{
    // The birth date goes into three separate fields as plain text, without leading zeros.
    screen.SelectPet();
    screen.ui(QStringLiteral("txtPetName")).setText(QStringLiteral("Milo"));
    screen.ui(QStringLiteral("txtPetDay")).setText(QStringLiteral("3"));
    screen.ui(QStringLiteral("txtPetMonth")).setText(QStringLiteral("8"));
    screen.ui(QStringLiteral("txtPetYear")).setText(QStringLiteral("2022"));
}
void demoPetList(ConfigurationController& screen)
{
    fillHousehold(screen);
    screen.ViewPetInfo();
}
void demoSharePanel(ConfigurationController& screen)
{
    fillHousehold(screen);
    screen.ViewStaffInfo(QStringLiteral("ENFERMERA"));
    // The flag has to be set before the share button is pressed for that press to go through the
    // panel. One demo staff member is an ENFERMERA, so row 0 is that person. Nothing here turns
    // the flag off again.
    DemoAccess<ConfigurationController>::shareThroughPanel(screen, true);
    screen.InfoButton(0, QStringLiteral("btnShare"));
}
// A new profile picture in the cropper: its square frame on a white sheet.
void demoCropper(ConfigurationController& screen)
{
    // The sheet is drawn in memory by demoPaper, so no image file is needed. It is put in the
    // cropper before the panel shows, so the panel does not open empty.
    screen.imageCutter().SetPicture(demoPaper(QColor(0x2e, 0x7d, 0x32)));
    screen.ui(QStringLiteral("pnlUserCutter")).show();
}
void demoPrivacy(ConfigurationController& screen)
{
    screen.ViewPrivacy();
}

} // namespace

// Each entry names its view for the tours and binds a function to the Configuration scene; the
// function runs when the view is shown, not while this list is built.
QList<TourView> settingsTourViews()
{
    const QString screen = QStringLiteral("Configuration");
    return {
        tourViewOn(screen, QStringLiteral("Configuration-Household"), demoSummary),
        tourViewOn(screen, QStringLiteral("Configuration-ProfileCode"), demoProfileCode),
        tourViewOn(screen, QStringLiteral("Configuration-AddSelect"), demoAddSelect),
        tourViewOn(screen, QStringLiteral("Configuration-StaffList"), demoStaffList),
        tourViewOn(screen, QStringLiteral("Configuration-StaffForm"), demoStaffForm),
        tourViewOn(screen, QStringLiteral("Configuration-VehicleForm"), demoVehicleForm),
        tourViewOn(screen, QStringLiteral("Configuration-Vehicles"), demoVehicleList),
        tourViewOn(screen, QStringLiteral("Configuration-PetForm"), demoPetForm),
        tourViewOn(screen, QStringLiteral("Configuration-Pets"), demoPetList),
        tourViewOn(screen, QStringLiteral("Configuration-ShareStaffCode"), demoSharePanel),
        tourViewOn(screen, QStringLiteral("Configuration-Privacy"), demoPrivacy),
        tourViewOn(screen, QStringLiteral("Configuration-Cropper"), demoCropper),
    };
}

} // namespace velmora
