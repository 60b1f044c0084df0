#pragma once

#include "Database.h"

#include <QList>
#include <QString>

namespace velmora::devserver {

// A user's standing in an association through the properties linked to them there: the
// association-wide endpoints (polls, facilities) name only the user and the association.
namespace AssociationMembers {

struct Home {
    qint64 propertyId = 0;
    QString financialStatus;
};

// The user's properties in the association, most recently linked first.
QList<Home> homes(Database::Session& s, qint64 userId, qint64 associationId);
// Refuses ("Error", "La asociación no pertenece al usuario") unless the user has a property there.
QList<Home> requireMember(Database::Session& s, qint64 userId, qint64 associationId);
// The homes of requireMember() whose link opens the area to the user (an owner's link opens
// every area; another's, the areas the owner chose); refuses ("Error", refusal) when none does.
QList<Home> requireArea(
    Database::Session& s, qint64 userId, qint64 associationId, const QString& area, const QString& refusal);
// Refuses ("Error", refusal) unless the user's link to the property opens the area.
void requirePropertyArea(
    Database::Session& s, qint64 userId, qint64 propertyId, const QString& area, const QString& refusal);
// Whether the user holds the role in one of their properties of the association.
bool holdsRole(Database::Session& s, qint64 userId, qint64 associationId, const QString& role);
// The first of the homes whose payments are not in arrears; 0 when every one is a debtor.
qint64 firstInGoodStanding(const QList<Home>& homes);
// The association of a property (0 when there is no such property).
qint64 associationOfProperty(Database::Session& s, qint64 propertyId);
// The wall-clock time of the server as the client writes it ("yyyy-MM-ddTHH:mm:ss").
QString wallClockNow();

} // namespace AssociationMembers

} // namespace velmora::devserver
