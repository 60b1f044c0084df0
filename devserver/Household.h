#pragma once

#include "Database.h"
#include "Media.h"

#include "home/records/TagRecords.h"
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

// The guard station is linked to the homes it watches, but the registry is the household's:
// refuses ("Error") a user who holds the property as its guard station.
void refuseGuardStation(Database::Session& s, qint64 userId, qint64 propertyId);

// The access tags of the property's vehicles, oldest first, each with its vehicle and the
// association's switch for the property's tags ("Enabled" unless switched off).
QList<TagPropertyMobile> tags(Database::Session& s, qint64 propertyId);
// Flips the resident's switch of a tag ("Active" and "Inactive") or its notifications; false when
// the property has no such tag.
bool switchTag(Database::Session& s, qint64 propertyId, qint64 tagId);
bool switchTagNotifications(Database::Session& s, qint64 propertyId, qint64 tagId);
// A tag the association issued for a vehicle; LastActivity as the gate's wall clock, or none.
qint64 addTag(Database::Session& s, qint64 vehicleId, const TagPropertyMobile& tag);
// The association's switch for all the property's tags: "Enabled" or "Disabled".
void setTagsSwitch(Database::Session& s, qint64 propertyId, const QString& status);

} // namespace Household

} // namespace velmora::devserver
