#pragma once

#include "Database.h"
#include "Media.h"

#include "security/records/AlertRecords.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora::devserver {

// The emergency alerts of the associations and the places they are raised at, read into the
// client's records.
namespace Alerts {

inline const QString kNeighbourWatch = QStringLiteral("Vigilante");
inline const QString kSos = QStringLiteral("sos");
// The emergencies a neighbour-watch alert may name; an SOS alert names any text.
inline constexpr const char* kNeighbourWatchEmergencies[] = { "ActSopechosa", "FugaToxica", "Incendio" };
// The subfolder of the pictures attached to alerts.
inline const QString kPictureFolder = QStringLiteral("alerts");
// The most pictures one alert keeps.
inline constexpr int kMaxPictures = 10;

// How the caller stands in an association: a guard station there, a resident there, or neither.
enum class Standing { None, Resident, Guard };
Standing standing(Database::Session& s, qint64 userId, qint64 associationId);

std::optional<VigilantinPlace> place(Database::Session& s, qint64 placeId, const MediaStore& media);
qint64 placeAssociation(Database::Session& s, qint64 placeId);
QList<VigilantinPlace> places(Database::Session& s, qint64 associationId, const MediaStore& media);

// The alert's association; 0 when there is no such alert.
qint64 alertAssociation(Database::Session& s, qint64 alertId);
// The alerts of that type in the association, newest first: the active ones, or all of them
// (the history, at most 200). `viewerId` decides `View` (see alert()); `guard` too.
QList<VigilantAlert> activeAlerts(Database::Session& s, qint64 associationId, const QString& type, qint64 viewerId,
    bool guard, const MediaStore& media);
QList<VigilantAlert> history(Database::Session& s, qint64 associationId, const QString& type, qint64 viewerId,
    bool guard, const MediaStore& media);
// `View` is true when the viewer has nothing left to do on it: attended, acknowledged by this
// resident, or raised by this resident.
std::optional<VigilantAlert> alert(
    Database::Session& s, qint64 alertId, qint64 viewerId, bool guard, const MediaStore& media);

// The users to tell of a new alert: everybody linked to a property of the association (guards
// and residents), but the raiser.
QList<qint64> audience(Database::Session& s, qint64 associationId, qint64 raiserId);

} // namespace Alerts

} // namespace velmora::devserver
