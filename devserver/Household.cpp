/*
 * Lists, adds and removes the staff, vehicles and pets registered to a property, through SQL on
 * the caller's session. The list functions turn rows into records and pass stored pictures through
 * MediaStore; the add functions return the new row's id; the remove functions return the pictures
 * the row named, or nullopt when the property has no such row. A staff member also has a row in
 * access_codes: addStaff creates it before the member, staff looks it up again, and removeStaff
 * marks it deleted. refuseGuardStation is a separate check that callers run themselves, as nothing
 * here calls it.
 */
#include "Household.h"

#include "AccessCodes.h"
#include "ApiRequest.h"
#include "Schema.h"

#include "records/AccessRecords.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace velmora::devserver::Household {

namespace {

// Empty text and text that does not parse both give a null QDateTime, so a bad date in one row
// does not stop a whole list from loading.
QDateTime stamp(const QString& text)
{
    if (text.isEmpty())
        return {};
    return json::parseDateTime(text).value_or(QDateTime());
}

// Shared by the three remove functions. Both statements must take the row id as ?1 and the
// property as ?2, the reverse of the order of the parameters here. pictureColumns must match the
// number of columns that select returns.
std::optional<QStringList> removeRow(
    Database::Session& s, const char* select, const char* remove, qint64 propertyId, qint64 id, int pictureColumns)
{
    Statement st = s.prepare(select);
    st.bindAll(id, propertyId);
    if (!st.step())
        return std::nullopt;
    // The picture names are read before the delete, because the row is the only place this code
    // finds them. A row that exists always gives a list, so nullopt means just that nothing
    // matched.
    QStringList pictures;
    for (int i = 0; i < pictureColumns; ++i)
        pictures.append(st.text(i));
    s.prepare(remove).bindAll(id, propertyId).run();
    return pictures;
}

// The member's code as the household list shows it: the code, its state and description, without
// the resident and property (the list sits inside the property already).
std::optional<VisitCodeVigilant> staffCode(Database::Session& s, qint64 codeId)
{
    // Columns are read by position below, so a change to this list must be matched in the indexes.
    // A code marked deleted counts as missing and gives nullopt.
    Statement st = s.prepare("SELECT id, code, status_code, status_vigilant, type, description, registered_at,"
                             " subtype, authorized_person, checkin FROM access_codes"
                             " WHERE id = ?1 AND deleted_at IS NULL");
    st.bind(1, codeId);
    if (!st.step())
        return std::nullopt;
    VisitCodeVigilant c;
    c.Id = int(st.integer(0));
    c.Code = st.text(1);
    c.StatusCode = st.text(2);
    c.StatusVigilant = st.text(3);
    c.Type = st.text(4);
    c.Description = st.text(5);
    c.RegisterDate = stamp(st.text(6));
    c.Subtype = st.text(7);
    c.AuthorizePerson = st.text(8);
    c.Checkin = int(st.integer(9));
    return c;
}

} // namespace

// The texts are data, compared and stored as written. addStaff does not consult this list: it
// stores the type it is given.
QStringList staffKinds()
{
    return { QStringLiteral("ENFERMERA"), QStringLiteral("NIÑERA"), QStringLiteral("LAVANDERA"),
        QStringLiteral("COCINERA"), QStringLiteral("ASEO DOMESTICO"), QStringLiteral("DRIVER"), QStringLiteral("OBRA"),
        QStringLiteral("OTRO") };
}

QList<StaffPerson> staff(Database::Session& s, qint64 propertyId, const MediaStore& media)
{
    Statement st = s.prepare(
        "SELECT id, name, last_name, age, blood_type, disease, social_reg, address, cell_phone, phone,"
        " image_recommend, has_car, car_plates, car_color, car_year, car_model, car_brand, image_license,"
        " image_profile, registered_at, type_staff, access_code_id FROM household_staff WHERE property_id = ?1"
        " ORDER BY id");
    st.bind(1, propertyId);
    QList<StaffPerson> list;
    // Runs parallel to list: codes.at(i) is the code id of list[i]. The loop must append to both
    // for each row, or members would show one another's codes.
    QList<qint64> codes;
    while (st.step()) {
        StaffPerson m;
        m.Id = int(st.integer(0));
        m.Name = st.text(1);
        m.LastName = st.text(2);
        m.Age = int(st.integer(3));
        m.BloodType = st.text(4);
        m.Disease = st.text(5);
        m.SocialReg = st.text(6);
        m.Address = st.text(7);
        m.CellPhone = st.text(8);
        m.Phone = st.text(9);
        m.Recomended = media.address(st.text(10));
        m.HasCar = st.integer(11) != 0;
        m.CarPlates = st.text(12);
        m.CarColor = st.text(13);
        m.CarYear = int(st.integer(14));
        m.CarModel = st.text(15);
        m.CarBrand = st.text(16);
        m.License = media.address(st.text(17));
        m.ImageProfile = media.address(st.text(18));
        m.RegisterDate = stamp(st.text(19));
        m.TypeStaff = st.text(20);
        codes.append(st.integer(21));
        list.append(std::move(m));
    }
    // The codes are looked up once the member rows have been read, with one query per member. A
    // member whose code is gone stays in the list, with Code left at its default.
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (const auto code = staffCode(s, codes.at(i)))
            list[i].Code = json::encodeValue(*code);
    }
    return list;
}

// A property without vehicles gives an empty list, not an error. Ordering by id keeps the sequence
// the same from one call to the next.
QList<Vehicle> vehicles(Database::Session& s, qint64 propertyId, const MediaStore& media)
{
    Statement st = s.prepare("SELECT id, name, type, year, model, brand, color, plates, image_profile, registered_at"
                             " FROM household_vehicles WHERE property_id = ?1 ORDER BY id");
    st.bind(1, propertyId);
    QList<Vehicle> list;
    while (st.step()) {
        Vehicle v;
        v.Id = int(st.integer(0));
        v.Name = st.text(1);
        v.Type = st.text(2);
        v.Year = int(st.integer(3));
        v.Model = st.text(4);
        v.Brand = st.text(5);
        v.Color = st.text(6);
        v.Plates = st.text(7);
        v.ImageProfile = media.address(st.text(8));
        v.RegisterDate = stamp(st.text(9));
        list.append(std::move(v));
    }
    return list;
}

QList<Pet> pets(Database::Session& s, qint64 propertyId, const MediaStore& media)
{
    Statement st = s.prepare("SELECT id, name, specie, breed, gender, specs, birthday, num_register, chip, pedigree,"
                             " vaccine, image_profile, registered_at FROM household_pets WHERE property_id = ?1"
                             " ORDER BY id");
    st.bind(1, propertyId);
    QList<Pet> list;
    while (st.step()) {
        Pet p;
        p.Id = int(st.integer(0));
        p.Name = st.text(1);
        p.Specie = st.text(2);
        p.Breed = st.text(3);
        p.Gender = st.text(4);
        p.Specs = st.text(5);
        // The birthday is a civil date and time, written by addPet with formatCivilDateTime, so
        // the two formats must change together. Text that does not parse gives a default
        // CivilDateTime. The registration date below goes through stamp() instead.
        p.Birthday = json::parseCivilDateTime(st.text(6)).value_or(CivilDateTime {});
        p.NumRegister = st.text(7);
        p.Chip = st.text(8);
        p.Pedigree = st.text(9);
        p.Vaccine = st.text(10);
        p.ImageProfile = media.address(st.text(11));
        p.RegisterDate = stamp(st.text(12));
        list.append(std::move(p));
    }
    return list;
}

// The pictures come from photo, license and recommend; the picture fields inside m are ignored,
// and so are its Id, Code and RegisterDate.
qint64 addStaff(Database::Session& s, qint64 propertyId, qint64 userId, const StaffPerson& m, const QString& photo,
    const QString& license, const QString& recommend, int profileSeconds)
{
    // The outer trim covers a missing part: "Ana " and "Ruiz" give "Ana Ruiz", while "Ana" with no
    // last name gives "Ana" without a trailing space. The code's description then reads "para Ana
    // Ruiz (OTRO)". Both values go into one arg() call, so a "%2" inside a name is not replaced by
    // the type.
    const QString fullName = (m.Name.trimmed() + QLatin1Char(' ') + m.LastName.trimmed()).trimmed();
    const QString code = AccessCodes::freeCode(s, profileSeconds);
    // A permanent code of the resident, made by nobody's hand: it stays out of the resident's
    // own code list and goes with the member.
    s.prepare("INSERT INTO access_codes (code, user_id, property_id, created_by, type, description, validity,"
              " subtype, authorized_person, status_code, registered_at)"
              " VALUES (?1, ?2, ?3, NULL, 'Permanente', ?4, ?5, ?6, ?7, 'Active', ?8)")
        .bindAll(code, userId, propertyId, QStringLiteral("para %1 (%2)").arg(fullName, m.TypeStaff),
            AccessCodes::wallClockNow(), m.TypeStaff, fullName, utcNow())
        .run();
    // Must be read before the next insert, after which lastInsertId() would give the member's id.
    // The member row needs this value to find its code again in staff() and removeStaff().
    const qint64 codeId = s.lastInsertId();
    s.prepare("INSERT INTO household_staff (property_id, created_by, name, last_name, age, blood_type, disease,"
              " social_reg, address, cell_phone, phone, has_car, car_plates, car_color, car_year, car_model, car_brand,"
              " type_staff, image_profile, image_license, image_recommend, access_code_id, registered_at)"
              " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20,"
              " ?21, ?22, ?23)")
        .bindAll(propertyId, userId, m.Name.trimmed(), m.LastName, m.Age, m.BloodType, m.Disease, m.SocialReg,
            m.Address, m.CellPhone, m.Phone, m.HasCar, m.CarPlates, m.CarColor, m.CarYear, m.CarModel, m.CarBrand,
            m.TypeStaff, photo, license, recommend, codeId, utcNow())
        .run();
    // This is the id of the member, not of the code created above.
    return s.lastInsertId();
}

qint64 addVehicle(Database::Session& s, qint64 propertyId, const Vehicle& v, const QString& photo)
{
    // Plates are stored trimmed and in upper case, so " abc123 " becomes "ABC123". A search on
    // this column has to use the same form.
    s.prepare("INSERT INTO household_vehicles (property_id, name, type, year, model, brand, color, plates,"
              " image_profile, registered_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)")
        .bindAll(propertyId, v.Name.trimmed(), v.Type, v.Year, v.Model, v.Brand, v.Color, v.Plates.trimmed().toUpper(),
            photo, utcNow())
        .run();
    return s.lastInsertId();
}

qint64 addPet(Database::Session& s, qint64 propertyId, const Pet& p, const QString& photo)
{
    // The thirteen values are bound by position, so a new column needs its place in the column
    // list, the placeholders and bindAll alike.
    s.prepare("INSERT INTO household_pets (property_id, name, specie, breed, gender, specs, birthday, num_register,"
              " chip, pedigree, vaccine, image_profile, registered_at)"
              " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)")
        .bindAll(propertyId, p.Name.trimmed(), p.Specie, p.Breed, p.Gender, p.Specs,
            json::formatCivilDateTime(p.Birthday), p.NumRegister, p.Chip, p.Pedigree, p.Vaccine, photo, utcNow())
        .run();
    return s.lastInsertId();
}

std::optional<QStringList> removeStaff(Database::Session& s, qint64 propertyId, qint64 staffId)
{
    // The code id has to be fetched first, since removeRow deletes the row that holds it. Matching
    // on the property too means that a member of another property gives nullopt here, before that
    // member's code is touched.
    Statement st = s.prepare("SELECT access_code_id FROM household_staff WHERE id = ?1 AND property_id = ?2");
    st.bindAll(staffId, propertyId);
    if (!st.step())
        return std::nullopt;
    const qint64 codeId = st.integer(0);
    // The code is marked and its row kept; staffCode stops finding it from then on. The condition
    // on deleted_at preserves the first deletion time of a code that was already marked.
    s.prepare("UPDATE access_codes SET deleted_at = ?1 WHERE id = ?2 AND deleted_at IS NULL")
        .bindAll(utcNow(), codeId)
        .run();
    // The returned pictures follow the select: profile, license, recommendation. The 3 at the end
    // counts those columns.
    return removeRow(s,
        "SELECT image_profile, image_license, image_recommend FROM household_staff"
        " WHERE id = ?1 AND property_id = ?2",
        "DELETE FROM household_staff WHERE id = ?1 AND property_id = ?2", propertyId, staffId, 3);
}

std::optional<QStringList> removeVehicle(Database::Session& s, qint64 propertyId, qint64 vehicleId)
{
    return removeRow(s, "SELECT image_profile FROM household_vehicles WHERE id = ?1 AND property_id = ?2",
        "DELETE FROM household_vehicles WHERE id = ?1 AND property_id = ?2", propertyId, vehicleId, 1);
}

std::optional<QStringList> removePet(Database::Session& s, qint64 propertyId, qint64 petId)
{
    return removeRow(s, "SELECT image_profile FROM household_pets WHERE id = ?1 AND property_id = ?2",
        "DELETE FROM household_pets WHERE id = ?1 AND property_id = ?2", propertyId, petId, 1);
}

// Refuses by throwing, so it belongs before any change is made. A user with no row for the
// property passes: returning normally means only that the guard role was not found, not that the
// user belongs to the property.
void refuseGuardStation(Database::Session& s, qint64 userId, qint64 propertyId)
{
    Statement st = s.prepare("SELECT roles FROM user_properties WHERE user_id = ?1 AND property_id = ?2");
    st.bindAll(userId, propertyId);
    if (!st.step())
        return;
    // roles holds a JSON array of names. The match is exact and case-sensitive, and an element
    // that is not a string reads as empty text and does not match. One matching role is enough,
    // whatever others the user has.
    for (const QJsonValue& role : QJsonDocument::fromJson(st.text(0).toUtf8()).array()) {
        if (role.toString() == QLatin1String("Vigilancia"))
            throw Refusal::error(QStringLiteral("La caseta de vigilancia no administra el registro del hogar"));
    }
}

} // namespace velmora::devserver::Household
