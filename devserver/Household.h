#pragma once

#include "Database.h"
#include "Media.h"

#include "records/Household.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velmora::devserver {

// The household registry of each property: its staff (each with a permanent access code that
// the guard station validates like any resident's code), its vehicles and its pets.
namespace Household {

// The eight kinds of staff, as the client sends them in TypeStaff.
QStringList staffKinds();

// The subfolder of the registry's photos.
inline const QString kPictureFolder = QStringLiteral("household");

// The property's lists, oldest first, with photo addresses and each member's code.
QList<StaffPerson> staff(Database::Session& s, qint64 propertyId, const MediaStore& media);
QList<Vehicle> vehicles(Database::Session& s, qint64 propertyId, const MediaStore& media);
QList<Pet> pets(Database::Session& s, qint64 propertyId, const MediaStore& media);

// Registers a staff member of the property with a fresh permanent access code of the resident
// `userId`; the photos are names already stored in the media folder (may be empty). Runs in
// the caller's transaction. Returns the member's id.
qint64 addStaff(Database::Session& s, qint64 propertyId, qint64 userId, const StaffPerson& member, const QString& photo,
    const QString& license, const QString& recommend, int profileSeconds);
qint64 addVehicle(Database::Session& s, qint64 propertyId, const Vehicle& vehicle, const QString& photo);
qint64 addPet(Database::Session& s, qint64 propertyId, const Pet& pet, const QString& photo);

// Removes an entry of the property (a staff member's code is deleted with it, so the gate no
// longer admits it); returns the names of its photos, or nothing when the property has no
// such entry.
std::optional<QStringList> removeStaff(Database::Session& s, qint64 propertyId, qint64 staffId);
std::optional<QStringList> removeVehicle(Database::Session& s, qint64 propertyId, qint64 vehicleId);
std::optional<QStringList> removePet(Database::Session& s, qint64 propertyId, qint64 petId);

} // namespace Household

} // namespace velmora::devserver
