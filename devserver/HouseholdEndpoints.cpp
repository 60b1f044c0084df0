/*
 * Serves the save and delete operations for a home's staff, vehicles and pets, and answers each
 * with the refreshed list of that kind. A handler opens a session, settles which home it may
 * change, reads the form and then changes the registry inside a transaction. Refusals are thrown,
 * so a failed check leaves the handler before the commit. Picture files lie outside the database
 * transaction: a save writes them before it and drops them again if it does not finish, while a
 * delete removes them after its commit.
 */
#include "Accounts.h"
#include "ApiRegistry.h"
#include "Endpoints.h"
#include "Envelope.h"
#include "Household.h"
#include "Limits.h"
#include "Media.h"
#include "ServerContext.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <array>

namespace velmora::devserver {

namespace {

// The caller and the home whose registry they change: the form's idUser (the token's user, as
// the registry checks) must be linked to PropertyId as one of its residents.
struct Home {
    qint64 userId;
    qint64 propertyId;
};

// Runs before a handler reads the rest of the form. The link check yields the property id that the
// guard station refusal needs, hence the order, and both come ahead of any write.
Home householdOf(const ApiRequest& req, Database::Session& s)
{
    const qint64 userId = req.integer(QStringLiteral("idUser"));
    const qint64 propertyId = requireLinkedProperty(req, s, userId, QStringLiteral("PropertyId"));
    Household::refuseGuardStation(s, userId, propertyId);
    return { userId, propertyId };
}

// Record must be named at the call, since no argument reveals it. Text that does not parse ends
// the request with the caller's own message.
template <class Record> Record recordOf(const ApiRequest& req, const QString& field, const QString& invalid)
{
    const auto record = json::fromJson<Record>(req.text(field));
    if (!record)
        throw Refusal::error(invalid);
    return *record;
}

// The optional photo parts, checked before anything is stored; then stored under the property.
class Photos {
public:
    // Throws at the first unacceptable picture, while no file has been written yet, so a bad third
    // picture cannot leave the first two on disk.
    Photos(const ApiRequest& req, const QStringList& fields, qint64 propertyId)
        : m_media(req.context().media)
        , m_prefix(QString::number(propertyId))
    {
        for (const QString& field : fields) {
            const UploadedFile* file = req.file(field);
            if (file && !isAcceptablePng(file->content))
                throw Refusal::warning(QStringLiteral("La imagen no es válida"));
            // A field without an upload adds a null pointer, which keeps positions in step with
            // the field names.
            m_files.append(file);
        }
    }
    // Cleans up after a save that left early, for instance because the home was full or the insert
    // threw.
    ~Photos()
    {
        if (!m_kept)
            discard(m_stored);
    }
    // Returns one name per field, in the constructor's order, with an empty string where no file
    // came. If SaveStaffPerson gets a License alone, the result is empty, the stored name, empty.
    QStringList store()
    {
        // Each name enters m_stored as soon as its file is written, so if the second write throws,
        // the destructor still knows the first.
        for (const UploadedFile* file : m_files)
            m_stored.append(
                file ? m_media.storePicture(Household::kPictureFolder, m_prefix, file->content) : QString());
        return m_stored;
    }
    // Call it after the commit: from then on the registry refers to these files, and a later
    // failure while building the answer must not delete them.
    void keep() { m_kept = true; }
    // Takes the names as an argument because the delete endpoints pass those the registry
    // returned, not ones this object stored.
    void discard(const QStringList& names) const
    {
        for (const QString& name : names)
            m_media.removePicture(Household::kPictureFolder, m_prefix, name);
    }

private:
    const MediaStore& m_media;
    QString m_prefix;
    // Borrowed from the request, so this object must not outlive it.
    QList<const UploadedFile*> m_files;
    QStringList m_stored;
    bool m_kept = false;
};

template <class Record> ResponseAPI listAnswer(const QString& message, const QString& entry, const QList<Record>& list)
{
    JsonList<Record> items(list);
    // Set whatever the size, so a home that has just deleted its last entry also gets its list
    // marked as present.
    items.setPresent(true);
    ResponseAPI reply = Envelope::success(message);
    Envelope::addJson(reply, entry, items);
    return reply;
}

// A text of a record with its label in the refusal and its bound.
struct Text {
    // A reference into the record being checked; it holds only while that record lives, which the
    // calls below ensure by using the list at once.
    const QString& value;
    const char* label;
    int max;
};

// Checks in the order listed, so when several texts are too long the refusal concerns the first of
// them. The labels hold accented letters, hence the conversion from UTF-8.
void requireLengths(std::initializer_list<Text> texts)
{
    for (const Text& t : texts)
        Limits::requireLength(t.value, t.max, QString::fromUtf8(t.label));
}

void requireStaffLengths(const StaffPerson& m)
{
    using Limits::kMediumText;
    using Limits::kShortText;
    requireLengths({ { m.Name, "nombre", kShortText }, { m.LastName, "apellidos", kShortText },
        { m.BloodType, "tipo de sangre", kShortText }, { m.Disease, "enfermedades", kMediumText },
        { m.SocialReg, "número de seguro social", kShortText }, { m.Address, "dirección", kMediumText },
        { m.CellPhone, "celular", kShortText }, { m.Phone, "teléfono", kShortText },
        { m.CarPlates, "placas", kShortText }, { m.CarColor, "color", kShortText },
        { m.CarModel, "modelo", kShortText }, { m.CarBrand, "marca", kShortText } });
}

void requireVehicleLengths(const Vehicle& v)
{
    using Limits::kShortText;
    requireLengths(
        { { v.Name, "nombre", kShortText }, { v.Type, "tipo", kShortText }, { v.Model, "modelo", kShortText },
            { v.Brand, "marca", kShortText }, { v.Color, "color", kShortText }, { v.Plates, "placas", kShortText } });
}

void requirePetLengths(const Pet& p)
{
    using Limits::kMediumText;
    using Limits::kShortText;
    requireLengths({ { p.Name, "nombre", kShortText }, { p.Specie, "especie", kShortText },
        { p.Breed, "raza", kShortText }, { p.Gender, "género", kShortText },
        { p.Specs, "características", kMediumText }, { p.NumRegister, "número de registro", kShortText },
        { p.Chip, "chip", kShortText }, { p.Pedigree, "pedigrí", kShortText }, { p.Vaccine, "vacunas", kMediumText } });
}

// An id of 0 marks a new entry. A record sent with id 7 is answered with the given message, even
// if the home does have an entry 7.
void requireNew(int id, const QString& missing)
{
    if (id != 0)
        throw Refusal::error(missing); // the client registers new entries only; there is no editing
}

void addStaffEndpoints(ApiRegistry& api)
{
    // idUser, PropertyId, StaffPerson (JSON), files License, Profile, Recommend (PNG, optional)
    // -> "Staff": the property's staff, the new member with a permanent access code.
    api.add(QStringLiteral("SaveStaffPerson"), Access::User, [](ApiRequest& req) {
        auto s = req.db().session();
        const Home home = householdOf(req, s);
        StaffPerson member = recordOf<StaffPerson>(
            req, QStringLiteral("StaffPerson"), QStringLiteral("La información del personal no es válida"));
        requireNew(member.Id, QStringLiteral("El personal no existe"));
        // Trimming serves the test alone: a name of three spaces is refused, but an accepted name
        // goes on as it was typed.
        if (member.Name.trimmed().isEmpty())
            throw Refusal::warning(QStringLiteral("Debes escribir al menos el nombre"));
        // The comparison is exact, including upper and lower case.
        if (!Household::staffKinds().contains(member.TypeStaff))
            throw Refusal::warning(QStringLiteral("El tipo de personal no es válido"));
        requireStaffLengths(member);
        // The order of these fields fixes the indexes used below: 0 is Profile, 1 is License and 2
        // is Recommend. The object is declared before the transaction, so on an early exit the
        // transaction is destroyed first and the files are removed after it.
        Photos photos(req, { QStringLiteral("Profile"), QStringLiteral("License"), QStringLiteral("Recommend") },
            home.propertyId);
        const QStringList stored = photos.store();
        Transaction tx(s);
        // Counted in the same transaction as the insert that follows. A refusal here comes after
        // the pictures were stored, and the destructor of photos takes them away.
        Limits::requireBelow(s, "SELECT COUNT(*) FROM household_staff WHERE property_id = ?1", home.propertyId,
            Limits::kStaffPerHome,
            QStringLiteral("Tu hogar ya tiene %1 personas de servicio registradas, el máximo permitido")
                .arg(Limits::kStaffPerHome));
        Household::addStaff(s, home.propertyId, home.userId, member, stored.at(0), stored.at(1), stored.at(2),
            req.context().profileCodeSeconds);
        tx.commit();
        // Only now do the files stay; had the commit thrown, this line would not be reached and
        // they would be removed.
        photos.keep();
        return listAnswer(QStringLiteral("Se ha guardado el personal"), QStringLiteral("Staff"),
            Household::staff(s, home.propertyId, req.context().media));
    });

    // idUser, PropertyId, StaffId -> "Staff"; the member's access code stops working.
    api.add(QStringLiteral("DeleteStaff"), Access::User, [](ApiRequest& req) {
        auto s = req.db().session();
        const Home home = householdOf(req, s);
        const qint64 staffId = req.integer(QStringLiteral("StaffId"));
        Transaction tx(s);
        const auto pictures = Household::removeStaff(s, home.propertyId, staffId);
        // Tests whether there is a result, not whether it holds names: an entry without photos
        // still counts as removed.
        if (!pictures)
            throw Refusal::error(QStringLiteral("El personal no existe"));
        tx.commit();
        // With no fields this object looks at no uploads and merely supplies the media folder and
        // the property's prefix. The commit comes first, since an entry whose removal failed would
        // still refer to its pictures.
        Photos(req, {}, home.propertyId).discard(*pictures);
        return listAnswer(QStringLiteral("Se ha eliminado el personal"), QStringLiteral("Staff"),
            Household::staff(s, home.propertyId, req.context().media));
    });
}

void addVehicleEndpoints(ApiRegistry& api)
{
    // idUser, PropertyId, Vehicle (JSON), file Profile (PNG, optional) -> "Vehicules".
    api.add(QStringLiteral("SaveVehicle"), Access::User, [](ApiRequest& req) {
        auto s = req.db().session();
        const Home home = householdOf(req, s);
        const Vehicle vehicle = recordOf<Vehicle>(
            req, QStringLiteral("Vehicle"), QStringLiteral("La información del vehículo no es válida"));
        requireNew(vehicle.Id, QStringLiteral("El vehículo no existe"));
        // Name, brand and model are all required; type, color and plates may stay empty and are
        // just checked for length.
        if (vehicle.Name.trimmed().isEmpty() || vehicle.Brand.trimmed().isEmpty() || vehicle.Model.trimmed().isEmpty())
            throw Refusal::warning(QStringLiteral("Debes escribir los datos del vehículo"));
        requireVehicleLengths(vehicle);
        Photos photos(req, { QStringLiteral("Profile") }, home.propertyId);
        // One field was asked for, so the list has exactly one name, possibly empty, and at(0) is
        // valid without an upload.
        const QStringList stored = photos.store();
        Transaction tx(s);
        Limits::requireBelow(s, "SELECT COUNT(*) FROM household_vehicles WHERE property_id = ?1", home.propertyId,
            Limits::kVehiclesPerHome,
            QStringLiteral("Tu hogar ya tiene %1 vehículos registrados, el máximo permitido")
                .arg(Limits::kVehiclesPerHome));
        Household::addVehicle(s, home.propertyId, vehicle, stored.at(0));
        tx.commit();
        photos.keep();
        return listAnswer(QStringLiteral("Se ha guardado el vehículo"), QStringLiteral("Vehicules"),
            Household::vehicles(s, home.propertyId, req.context().media));
    });

    // idUser, PropertyId, VehicleId -> "Vehicules".
    api.add(QStringLiteral("DeleteVehicle"), Access::User, [](ApiRequest& req) {
        auto s = req.db().session();
        const Home home = householdOf(req, s);
        const qint64 vehicleId = req.integer(QStringLiteral("VehicleId"));
        Transaction tx(s);
        const auto pictures = Household::removeVehicle(s, home.propertyId, vehicleId);
        if (!pictures)
            throw Refusal::error(QStringLiteral("El vehículo no existe"));
        // Committed before the pictures go, so a failed commit leaves the vehicle with its photo.
        tx.commit();
        Photos(req, {}, home.propertyId).discard(*pictures);
        return listAnswer(QStringLiteral("Se ha eliminado el vehículo"), QStringLiteral("Vehicules"),
            Household::vehicles(s, home.propertyId, req.context().media));
    });
}

void addPetEndpoints(ApiRegistry& api)
{
    // idUser, PropertyId, Pet (JSON; Birthday a date without zone), file Profile (PNG, optional) -> "Pets".
    api.add(QStringLiteral("SavePet"), Access::User, [](ApiRequest& req) {
        auto s = req.db().session();
        const Home home = householdOf(req, s);
        const Pet pet
            = recordOf<Pet>(req, QStringLiteral("Pet"), QStringLiteral("La información de la mascota no es válida"));
        requireNew(pet.Id, QStringLiteral("La mascota no existe"));
        // A pet needs a readable birthday besides its name; a missing or malformed date counts as
        // missing data.
        if (pet.Name.trimmed().isEmpty() || !pet.Birthday.isValid())
            throw Refusal::warning(QStringLiteral("Debes escribir los datos de la mascota"));
        requirePetLengths(pet);
        Photos photos(req, { QStringLiteral("Profile") }, home.propertyId);
        const QStringList stored = photos.store();
        Transaction tx(s);
        // The limit appears twice, as the bound to check and as the number in the message, and
        // both come from the same constant.
        Limits::requireBelow(s, "SELECT COUNT(*) FROM household_pets WHERE property_id = ?1", home.propertyId,
            Limits::kPetsPerHome,
            QStringLiteral("Tu hogar ya tiene %1 mascotas registradas, el máximo permitido").arg(Limits::kPetsPerHome));
        Household::addPet(s, home.propertyId, pet, stored.at(0));
        tx.commit();
        photos.keep();
        return listAnswer(QStringLiteral("Se ha guardado la mascota"), QStringLiteral("Pets"),
            Household::pets(s, home.propertyId, req.context().media));
    });

    // idUser, PropertyId, PetId -> "Pets".
    api.add(QStringLiteral("DeletePet"), Access::User, [](ApiRequest& req) {
        auto s = req.db().session();
        const Home home = householdOf(req, s);
        const qint64 petId = req.integer(QStringLiteral("PetId"));
        Transaction tx(s);
        const auto pictures = Household::removePet(s, home.propertyId, petId);
        if (!pictures)
            throw Refusal::error(QStringLiteral("La mascota no existe"));
        tx.commit();
        Photos(req, {}, home.propertyId).discard(*pictures);
        return listAnswer(QStringLiteral("Se ha eliminado la mascota correctamente"), QStringLiteral("Pets"),
            Household::pets(s, home.propertyId, req.context().media));
    });
}

} // namespace

// The single entry point here that other files can call, as the helpers above are in an unnamed
// namespace.
void addHouseholdEndpoints(ApiRegistry& api)
{
    addStaffEndpoints(api);
    addVehicleEndpoints(api);
    addPetEndpoints(api);
}

} // namespace velmora::devserver
