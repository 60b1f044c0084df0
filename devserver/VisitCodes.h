#pragma once

#include "Accounts.h"
#include "Database.h"
#include "Media.h"

#include "records/AccessRecords.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora::devserver {

// The residents' visitor access codes and delivery notices, read into the client's records.
namespace VisitCodes {

// The kinds of access a code can be created with.
inline constexpr const char* kTypes[] = { "Personal", "Servicio", "Entrega", "Fiesta", "Obra", "Permanente" };
bool isKnownType(const QString& type);
// Kinds whose code carries a list of named guests.
bool hasGuests(const QString& type);
inline const QString kPermanent = QStringLiteral("Permanente");

// A validity as the client writes it ("yyyy-MM-dd HH:mm:ss"; a "T" in the middle is read too)
// in the form the table holds ("yyyy-MM-ddTHH:mm:ss"); nullopt when it is no real date-time.
std::optional<QString> parseValidity(const QString& text);

// The code with its creator, property, guests and trail; nullopt when there is no such code.
// The property carries its household registry only when asked (the gate's answers about one
// code, so the guard sees the home's vehicles).
std::optional<VisitCodeVigilant> code(Database::Session& s, qint64 codeId, const MediaStore& media,
    Accounts::Registry registry = Accounts::Registry::Left);
// The codes the user made for the property and did not delete, newest first.
QList<VisitCodeVigilant> codesOfUser(Database::Session& s, qint64 userId, qint64 propertyId, const MediaStore& media);

std::optional<VisitCodeVigilant> notice(Database::Session& s, qint64 noticeId, const MediaStore& media,
    Accounts::Registry registry = Accounts::Registry::Left);

// The guard station's view of an association. The history: the codes of its properties used at
// the gate (deleted ones too), latest validation first.
QList<VisitCodeVigilant> gateHistory(Database::Session& s, qint64 associationId, const MediaStore& media);
// The codes of its properties with that text, newest first: those not deleted and those used at the gate.
QList<VisitCodeVigilant> codesByText(
    Database::Session& s, qint64 associationId, const QString& code, const MediaStore& media);
// Its delivery notices not past their day (wall clock), newest first, validated ones included.
QList<VisitCodeVigilant> pendingNotices(
    Database::Session& s, qint64 associationId, const QString& wallClock, const MediaStore& media);
// A profile as other people see it: without the person's own profile code and push identifier.
std::optional<ProfileUserNeighbor> publicProfile(Database::Session& s, qint64 userId, const MediaStore& media);
// What other people's screens draw of a resident (the guard station's lists, the alerts, the
// comment box): id, name, status and picture; no phone, e-mail, birthday, gender, interests or dates.
std::optional<ProfileUserNeighbor> drawnProfile(Database::Session& s, qint64 userId, const MediaStore& media);
// Someone else's home as those screens draw it: without its dues standing, its household
// (staff with their phones, vehicles, pets) and its dashboard.
NeighborProperty drawnHome(NeighborProperty home);

} // namespace VisitCodes

} // namespace velmora::devserver
