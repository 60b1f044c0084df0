// The household registry of the settings screen: the summary by kind, the staff, vehicle and
// pet forms, the lists of one kind, deleting, and sharing a staff member's access code.

#include "settings/ConfigurationController.h"

#include "net/Completion.h"
#include "platform/ShareService.h"
#include "records/AccessRecords.h"
#include "sharing/MessageText.h"
#include "state/AppDataConfig.h"
#include "state/Logging.h"
#include "ui/UtilsCommon.h"

namespace velmora {

namespace {

const QString kGeneralTitle = QStringLiteral("Guardar información general");
const QString kStaffTitle = QStringLiteral("Personal");
const QString kVehicleTitle = QStringLiteral("Vehículo");
const QString kPetTitle = QStringLiteral("Mascota");
// Each of these two texts is both the caption of a summary row and the record that OpenSummaryItem
// compares, so neither may be equal to one of the staff kinds.
const QString kVehiclesKind = QStringLiteral("VEHÍCULOS");
const QString kPetsKind = QStringLiteral("MASCOTAS");

// A typed text as the record takes it: never null, so an empty field goes out as "".
QString present(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// Reads the access code out of the JSON kept in the member's Code. The result is empty when Code
// is not an object or does not decode. The description is written only on success, so on failure
// the caller's variable keeps what it held. ShareStaff takes an empty result as "no code".
QString staffCode(const StaffPerson& member, QString* description = nullptr)
{
    if (!member.Code.isObject())
        return {};
    VisitCodeVigilant code;
    json::DecodeError error;
    if (!json::decodeValue(member.Code, code, error))
        return {};
    if (description)
        *description = code.Description;
    return code.Code;
}

// Turns the text of an answer into a list of records, or into an empty optional when decoding
// gives none. The callers assign the list only when there is one, so an unreadable answer leaves
// the current household untouched.
template <class Record> std::optional<JsonList<Record>> decodeList(const QString& text, const QString& what)
{
    auto list = decodePayload<JsonList<Record>>(text, what);
    // This runs for an empty list too, as after the last pet was deleted, so an empty list is
    // marked present just like a filled one.
    if (list)
        list->setPresent(true);
    return list;
}

} // namespace

// The order matters: the position of a kind here is its slot in the counters of
// BuildHouseholdSummary. The eight kinds take slots 0 to 7, and 8 and 9 belong to vehicles and
// pets, so a ninth kind would collide with the vehicles unless those slots move as well. The
// spelling must equal the TypeStaff of the records, because both are compared as exact text.
QStringList ConfigurationController::StaffKinds()
{
    return { QStringLiteral("ENFERMERA"), QStringLiteral("NIÑERA"), QStringLiteral("LAVANDERA"),
        QStringLiteral("COCINERA"), QStringLiteral("ASEO DOMESTICO"), QStringLiteral("DRIVER"), QStringLiteral("OBRA"),
        QStringLiteral("OTRO") };
}

QString ConfigurationController::StaffKindTitle(const QString& kind)
{
    return kind == QLatin1String("DRIVER") ? QStringLiteral("CHOFER") : kind;
}

QStringList ConfigurationController::VehicleTypes()
{
    return { QStringLiteral("Automóvil"), QStringLiteral("Camioneta"), QStringLiteral("Motocicleta"),
        QStringLiteral("Bicicleta"), QStringLiteral("Otro") };
}

QStringList ConfigurationController::PetGenders()
{
    return { QStringLiteral("Macho"), QStringLiteral("Hembra") };
}

// Surrounding spaces are accepted, so " 12 " gives 12. Text that is empty, is no whole number or
// does not fit an int gives 0, as "12a" and "3.5" do. A 0 in an age or a year can therefore mean
// that nothing usable was typed.
int ConfigurationController::WholeNumber(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// Builds the date at midnight, or returns a default CivilDateTime when a part is no number or the
// day does not exist. 29, 2, 2024 gives a date, while 29, 2, 2023 does not. SavePetHandled tells
// the two results apart with isValid().
CivilDateTime ConfigurationController::BirthdayOf(const QString& day, const QString& month, const QString& year)
{
    bool okDay = false, okMonth = false, okYear = false;
    // The parameters come as day, month, year but QDate takes year, month, day. Each conversion
    // has a flag of its own because toInt overwrites the flag it is given, and a shared one would
    // hide an earlier failure.
    const QDate date(year.trimmed().toInt(&okYear), month.trimmed().toInt(&okMonth), day.trimmed().toInt(&okDay));
    if (!okDay || !okMonth || !okYear || !date.isValid())
        return {};
    return CivilDateTime::midnightOf(date);
}

// The save methods read their text fields through this, so that what goes into a record is never
// null. Numeric fields go through WholeNumber instead.
QString ConfigurationController::input(const QString& name)
{
    return present(ui(name).text());
}

void ConfigurationController::BuildHouseholdSummary()
{
    counters.fill(0);
    const QStringList kinds = StaffKinds();
    const NeighborProperty property = AppDataConfig::Instance()->CurrentProperty.value_or(NeighborProperty {});
    for (const StaffPerson& member : property.Staff) {
        const qsizetype kind = kinds.indexOf(member.TypeStaff);
        if (kind >= 0)
            ++counters[size_t(kind)];
    }
    counters[8] = int(property.Vehicules.size());
    counters[9] = int(property.Pets.size());

    m_summary.clear();
    for (qsizetype kind = 0; kind < kinds.size(); ++kind) {
        if (counters[size_t(kind)] > 0) {
            ViewState& item = m_summary.append(kinds.at(kind));
            item(QStringLiteral("Title")).setText(StaffKindTitle(kinds.at(kind)));
            item(QStringLiteral("Count")).setText(QString::number(counters[size_t(kind)]));
        }
    }
    if (counters[8] > 0) {
        ViewState& item = m_summary.append(kVehiclesKind);
        item(QStringLiteral("Title")).setText(kVehiclesKind);
        item(QStringLiteral("Count")).setText(QString::number(counters[8]));
    }
    if (counters[9] > 0) {
        ViewState& item = m_summary.append(kPetsKind);
        item(QStringLiteral("Title")).setText(kPetsKind);
        item(QStringLiteral("Count")).setText(QString::number(counters[9]));
    }
}

// The record of the row picks the list to open: the two fixed kinds have their own views, and
// anything else is taken as a staff kind. A row without a QString record is ignored. The views
// refill m_moreInfo and not m_summary, so the text handed to ViewStaffInfo by reference is not
// cleared while it is in use.
void ConfigurationController::OpenSummaryItem(int row)
{
    const QString* kind = m_summary.record<QString>(row);
    if (!kind)
        return;
    if (*kind == kVehiclesKind)
        ViewVehicleInfo();
    else if (*kind == kPetsKind)
        ViewPetInfo();
    else
        ViewStaffInfo(*kind);
}

void ConfigurationController::ViewAddMoreInfo()
{
    SetPanel(QStringLiteral("AddSelect"));
}

void ConfigurationController::SelectStaff(const QString& kind)
{
    if (!StaffKinds().contains(kind))
        return;
    ui(QStringLiteral("lblStaffTitle")).setText(StaffKindTitle(kind));
    typeStaffSelected = kind;
    SetPanel(QStringLiteral("FormStaff"));
}

void ConfigurationController::SelectVehicle()
{
    Widget& type = ui(QStringLiteral("ddVehicleType"));
    // The first type is preset only while nothing is chosen, so a choice made on an earlier visit
    // to the form survives.
    if (type.index() < 0) {
        type.setIndex(0);
        // The text is set along with the index because SaveVehicleHandled sends the text of the
        // drop-down and never looks at its index.
        type.setText(type.options().value(0));
    }
    SetPanel(QStringLiteral("FormVehicle"));
}

// Works like SelectVehicle: the first gender is preset unless one was already chosen, and its text
// is what SavePetHandled sends.
void ConfigurationController::SelectPet()
{
    Widget& gender = ui(QStringLiteral("ddPetGender"));
    if (gender.index() < 0) {
        gender.setIndex(0);
        gender.setText(gender.options().value(0));
    }
    SetPanel(QStringLiteral("FormPet"));
}

Form ConfigurationController::HouseholdForm() const
{
    const AppDataConfig& state = *AppDataConfig::Instance();
    Form form;
    form.AddField(QStringLiteral("idUser"), state.UserId());
    form.AddField(QStringLiteral("PropertyId"), state.PropertyId());
    return form;
}

void ConfigurationController::SendHousehold(const QString& endpoint, Form form, const QString& title,
    const QString& done, std::function<bool(const QString&)> apply)
{
    ShowLoader(QString());
    ServerConnect::Instance()->Post(endpoint, form, this, [this, title, done, apply](const RequestResult& result) {
        const auto envelope = AnswerCheck::Refusal(this, title)(result);
        if (!envelope)
            return;
        const auto list = envelope->EntryAt(0);
        if (!list || !AppDataConfig::Instance()->CurrentProperty || !apply(*list))
            return;
        BuildHouseholdSummary();
        SetPanel(QStringLiteral("Configuration"));
        ShowAlert(title, done, 0);
    });
}

void ConfigurationController::SaveStaffHandled()
{
    if (ui(QStringLiteral("txtStaffName")).text().isEmpty() || typeStaffSelected.isEmpty()) {
        ShowAlert(kGeneralTitle, QStringLiteral("Debes escribir al menos el nombre"), 2);
        return;
    }
    StaffPerson member;
    member.Name = input(QStringLiteral("txtStaffName"));
    member.LastName = input(QStringLiteral("txtStaffLastName"));
    member.Address = input(QStringLiteral("txtStaffAddress"));
    member.Age = WholeNumber(ui(QStringLiteral("txtStaffAge")).text());
    member.BloodType = input(QStringLiteral("txtStaffBloodType"));
    member.CarBrand = input(QStringLiteral("txtStaffCarBrand"));
    member.CarColor = input(QStringLiteral("txtStaffCarColor"));
    member.CarYear = WholeNumber(ui(QStringLiteral("txtStaffCarYear")).text());
    member.CarModel = input(QStringLiteral("txtStaffCarModel"));
    member.CarPlates = input(QStringLiteral("txtStaffCarPlates"));
    member.CellPhone = input(QStringLiteral("txtStaffCellPhone"));
    member.Disease = input(QStringLiteral("txtStaffDisease"));
    member.HasCar = ui(QStringLiteral("tglStaffHasCar")).checked();
    member.Id = 0;
    member.Phone = input(QStringLiteral("txtStaffPhone"));
    member.SocialReg = input(QStringLiteral("txtStaffSocialReg"));
    member.TypeStaff = typeStaffSelected;

    Form form = HouseholdForm();
    form.AddField(QStringLiteral("StaffPerson"), QString::fromUtf8(json::toJson(member)));
    form.AddPicture(
        QStringLiteral("License"), ui(QStringLiteral("imgStaffLicense")).picture(), QStringLiteral("lic.png"));
    form.AddPicture(
        QStringLiteral("Profile"), ui(QStringLiteral("imgStaffProfile")).picture(), QStringLiteral("staff.png"));
    form.AddPicture(
        QStringLiteral("Recommend"), ui(QStringLiteral("imgStaffRecommend")).picture(), QStringLiteral("rcm.png"));
    SendHousehold(QStringLiteral("SaveStaffPerson"), form, kStaffTitle, QStringLiteral("Se ha guardado el personal"),
        [](const QString& text) {
            auto list = decodeList<StaffPerson>(text, QStringLiteral("Staff"));
            if (list)
                AppDataConfig::Instance()->CurrentProperty->Staff = std::move(*list);
            return list.has_value();
        });
}

void ConfigurationController::SaveVehicleHandled()
{
    if (ui(QStringLiteral("txtVehicleName")).text().isEmpty() || ui(QStringLiteral("txtVehicleBrand")).text().isEmpty()
        || ui(QStringLiteral("txtVehicleModel")).text().isEmpty()) {
        ShowAlert(kGeneralTitle, QStringLiteral("Debes escribir los datos del vehículo"), 2);
        return;
    }
    Vehicle vehicle;
    vehicle.Name = input(QStringLiteral("txtVehicleName"));
    vehicle.Brand = input(QStringLiteral("txtVehicleBrand"));
    vehicle.Color = input(QStringLiteral("txtVehicleColor"));
    vehicle.Model = input(QStringLiteral("txtVehicleModel"));
    vehicle.Plates = input(QStringLiteral("txtVehiclePlates"));
    vehicle.Year = WholeNumber(ui(QStringLiteral("txtVehicleYear")).text());
    vehicle.Type = input(QStringLiteral("ddVehicleType"));

    Form form = HouseholdForm();
    form.AddField(QStringLiteral("Vehicle"), QString::fromUtf8(json::toJson(vehicle)));
    form.AddPicture(QStringLiteral("Profile"), ui(QStringLiteral("imgVehicle")).picture(), QStringLiteral("vehi.png"));
    SendHousehold(QStringLiteral("SaveVehicle"), form, kVehicleTitle, QStringLiteral("Se ha guardado el vehículo"),
        [](const QString& text) {
            auto list = decodeList<Vehicle>(text, QStringLiteral("Vehicules"));
            if (list)
                AppDataConfig::Instance()->CurrentProperty->Vehicules = std::move(*list);
            return list.has_value();
        });
}

void ConfigurationController::SavePetHandled()
{
    const QString day = ui(QStringLiteral("txtPetDay")).text();
    const QString month = ui(QStringLiteral("txtPetMonth")).text();
    const QString year = ui(QStringLiteral("txtPetYear")).text();
    if (ui(QStringLiteral("txtPetName")).text().isEmpty() || day.isEmpty() || month.isEmpty() || year.isEmpty()) {
        ShowAlert(kGeneralTitle, QStringLiteral("Debes escribir los datos de la mascota"), 2);
        return;
    }
    const CivilDateTime birthday = BirthdayOf(day, month, year);
    if (!birthday.isValid()) {
        ShowAlert(QStringLiteral("Información de mascota"), QStringLiteral("La fecha de nacimiento es incorrecta"), 2);
        return;
    }
    Pet pet;
    pet.Name = input(QStringLiteral("txtPetName"));
    pet.Breed = input(QStringLiteral("txtPetBreed"));
    pet.NumRegister = input(QStringLiteral("txtPetNumRegister"));
    pet.Chip = input(QStringLiteral("txtPetChip"));
    pet.Pedigree = input(QStringLiteral("txtPetPedigree"));
    pet.Specie = input(QStringLiteral("txtPetSpecie"));
    pet.Specs = input(QStringLiteral("txtPetSpecs"));
    pet.Vaccine = input(QStringLiteral("txtPetVaccine"));
    pet.Gender = input(QStringLiteral("ddPetGender"));
    pet.Birthday = birthday;

    Form form = HouseholdForm();
    form.AddField(QStringLiteral("Pet"), QString::fromUtf8(json::toJson(pet)));
    form.AddPicture(QStringLiteral("Profile"), ui(QStringLiteral("imgPet")).picture(), QStringLiteral("pet.png"));
    SendHousehold(QStringLiteral("SavePet"), form, kPetTitle, QStringLiteral("Se ha guardado la mascota"),
        [](const QString& text) {
            auto list = decodeList<Pet>(text, QStringLiteral("Pets"));
            if (list)
                AppDataConfig::Instance()->CurrentProperty->Pets = std::move(*list);
            return list.has_value();
        });
}

void ConfigurationController::ViewStaffInfo(const QString& kind)
{
    ui(QStringLiteral("lblMoreInfoTitle")).setText(StaffKindTitle(kind));
    m_moreInfo.clear();
    const NeighborProperty property = AppDataConfig::Instance()->CurrentProperty.value_or(NeighborProperty {});
    for (const StaffPerson& member : property.Staff) {
        if (member.TypeStaff != kind)
            continue;
        ViewState& item = m_moreInfo.append(member);
        item(QStringLiteral("Name")).setText(member.Name);
        item(QStringLiteral("Email")).setText(StaffKindTitle(member.TypeStaff));
        item(QStringLiteral("CellPhone")).setText(member.CellPhone);
        item(QStringLiteral("Code")).setText(staffCode(member));
        if (!member.ImageProfile.isEmpty())
            UtilsCommon::Instance()->GetTextureWWW(member.ImageProfile, &item(QStringLiteral("imgProfile")));
    }
    SetPanel(QStringLiteral("MoreInfo"));
}

void ConfigurationController::ViewVehicleInfo()
{
    ui(QStringLiteral("lblMoreInfoTitle")).setText(kVehiclesKind);
    m_moreInfo.clear();
    const NeighborProperty property = AppDataConfig::Instance()->CurrentProperty.value_or(NeighborProperty {});
    for (const Vehicle& vehicle : property.Vehicules) {
        ViewState& item = m_moreInfo.append(vehicle);
        item(QStringLiteral("Name")).setText(vehicle.Name);
        item(QStringLiteral("Brand")).setText(vehicle.Brand);
        item(QStringLiteral("Model")).setText(vehicle.Model);
        item(QStringLiteral("Year")).setText(QString::number(vehicle.Year));
        item(QStringLiteral("Type")).setText(vehicle.Type);
        item(QStringLiteral("Plates")).setText(vehicle.Plates);
        if (!vehicle.ImageProfile.isEmpty())
            UtilsCommon::Instance()->GetTextureWWW(vehicle.ImageProfile, &item(QStringLiteral("imgProfile")));
    }
    SetPanel(QStringLiteral("MoreInfo"));
}

void ConfigurationController::ViewPetInfo()
{
    ui(QStringLiteral("lblMoreInfoTitle")).setText(kPetsKind);
    m_moreInfo.clear();
    const NeighborProperty property = AppDataConfig::Instance()->CurrentProperty.value_or(NeighborProperty {});
    for (const Pet& pet : property.Pets) {
        ViewState& item = m_moreInfo.append(pet);
        item(QStringLiteral("Name")).setText(pet.Name);
        item(QStringLiteral("Species")).setText(pet.Specie);
        item(QStringLiteral("Breed")).setText(pet.Breed);
        item(QStringLiteral("Gender")).setText(pet.Gender);
        if (!pet.ImageProfile.isEmpty())
            UtilsCommon::Instance()->GetTextureWWW(pet.ImageProfile, &item(QStringLiteral("imgProfile")));
    }
    SetPanel(QStringLiteral("MoreInfo"));
}

// The type of the stored record decides what a tap means, so the same buttons serve all three
// lists. Sharing exists for staff only. A row that holds none of the three types, or a button name
// that is not known, does nothing.
void ConfigurationController::InfoButton(int row, const QString& button)
{
    if (const StaffPerson* member = m_moreInfo.record<StaffPerson>(row)) {
        const StaffPerson copy = *member; // the list is rebuilt once the answer comes
        if (button == QLatin1String("btnShare"))
            ShareStaff(copy);
        else if (button == QLatin1String("btnDelete"))
            DeleteStaff(copy);
    } else if (const Vehicle* vehicle = m_moreInfo.record<Vehicle>(row)) {
        // No copy is needed here or for pets: the delete methods read just the Id, while building
        // the form and before the request is posted.
        if (button == QLatin1String("btnDelete"))
            DeleteVehicle(*vehicle);
    } else if (const Pet* pet = m_moreInfo.record<Pet>(row)) {
        if (button == QLatin1String("btnDelete"))
            DeletePet(*pet);
    }
}

void ConfigurationController::DeleteStaff(const StaffPerson& member)
{
    Form form = HouseholdForm();
    form.AddField(QStringLiteral("StaffId"), member.Id);
    SendHousehold(QStringLiteral("DeleteStaff"), form, kStaffTitle, QStringLiteral("Se ha eliminado el personal"),
        [](const QString& text) {
            auto list = decodeList<StaffPerson>(text, QStringLiteral("Staff"));
            if (list)
                AppDataConfig::Instance()->CurrentProperty->Staff = std::move(*list);
            return list.has_value();
        });
}

void ConfigurationController::DeleteVehicle(const Vehicle& vehicle)
{
    Form form = HouseholdForm();
    form.AddField(QStringLiteral("VehicleId"), vehicle.Id);
    SendHousehold(QStringLiteral("DeleteVehicle"), form, kVehicleTitle, QStringLiteral("Se ha eliminado el vehículo"),
        [](const QString& text) {
            auto list = decodeList<Vehicle>(text, QStringLiteral("Vehicules"));
            if (list)
                AppDataConfig::Instance()->CurrentProperty->Vehicules = std::move(*list);
            return list.has_value();
        });
}

void ConfigurationController::DeletePet(const Pet& pet)
{
    Form form = HouseholdForm();
    form.AddField(QStringLiteral("PetId"), pet.Id);
    SendHousehold(QStringLiteral("DeletePet"), form, kPetTitle,
        QStringLiteral("Se ha eliminado la mascota correctamente"), [](const QString& text) {
            auto list = decodeList<Pet>(text, QStringLiteral("Pets"));
            if (list)
                AppDataConfig::Instance()->CurrentProperty->Pets = std::move(*list);
            return list.has_value();
        });
}

// Starts sharing by turning the member's code into a QR picture. A member without a readable code
// gets a notice and nothing is encoded, so an earlier codeShare stays as it was.
void ConfigurationController::ShareStaff(const StaffPerson& member)
{
    QString description;
    const QString code = staffCode(member, &description);
    if (code.isEmpty()) {
        ShowAlert(kStaffTitle, QStringLiteral("Este personal no tiene código de acceso"), 1);
        return;
    }
    // Code, description and type are set before Encode, so they are in place whenever its result
    // is handled.
    codeShare = code;
    descriptionShare = description;
    typeEncodeQR = isIos ? 2 : 1;
    m_qr.Encode(codeShare);
}

QString ConfigurationController::StaffShareText(const QString& code, const QString& description) const
{
    const AppDataConfig& state = *AppDataConfig::Instance();
    const QString name = state.CurrentProfileUser ? state.CurrentProfileUser->Name : QString();
    QString message = FillPlaceholders(
        QStringLiteral(
            "{0} te da el código de acceso permanente {1} {2}, recuerda que debes proporcionarlo en la entrada."),
        { name, code, description });
    const QString addon = state.CurrentProperty ? state.CurrentProperty->Association().AddonShare : QString();
    if (!addon.isEmpty())
        message += QLatin1Char(' ') + addon;
    return message;
}

// On iOS the message is first shown in the ShareQR panel, and sending waits for
// ShareStaffWhatsapp. On other platforms the message and picture are handed over at once.
void ConfigurationController::SendStaffShare(const QString& message, const QImage& picture)
{
    if (isIos) {
        ui(QStringLiteral("ShareText")).setText(message);
        SetPanel(QStringLiteral("ShareQR"));
        return;
    }
    HandToWhatsapp(message, picture);
}

// Both sharing routes end here. Without a share service the attempt is logged and dropped, with no
// alert on the screen.
void ConfigurationController::HandToWhatsapp(const QString& message, const QImage& picture)
{
    ShareService* service = ShareService::current();
    if (!service) {
        qCWarning(lcApp).noquote() << QStringLiteral("Failed to share: ") + QStringLiteral("no share service");
        return;
    }
    // The message holds a permanent access code: the log says only that sharing started.
    service->ShareWhatsApp(message, picture, [](bool ok, const QString& error) {
        // The callback captures nothing, so a late result touches neither this controller nor the
        // message.
        if (ok)
            qCInfo(lcApp).noquote() << QStringLiteral("Sharing started: staff access code");
        else
            qCWarning(lcApp).noquote() << QStringLiteral("Failed to share: ") + error;
    });
}

// The second half of the iOS route. Message and picture are read back from the widgets, so
// SendStaffShare must have filled ShareText before this runs.
void ConfigurationController::ShareStaffWhatsapp()
{
    HandToWhatsapp(ui(QStringLiteral("ShareText")).text(), ui(QStringLiteral("imgShareQR")).picture());
}

} // namespace velmora
