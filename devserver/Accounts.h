#pragma once

#include "Database.h"

#include "records/Neighbor.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmora::devserver {

// A user as the token and login checks need it.
struct Account {
    qint64 id = 0;
    QString email;
    QString passwordHash;
};

// Users, their properties and associations, read into the client's records.
namespace Accounts {

std::optional<Account> findByEmail(Database::Session& s, const QString& email);
std::optional<Account> findById(Database::Session& s, qint64 id);

std::optional<ProfileUserNeighbor> profile(Database::Session& s, qint64 userId);
// The user's properties, most recently linked first, each with its association and the user's
// roles, areas and ownership in it.
QList<NeighborProperty> properties(Database::Session& s, qint64 userId);
// The property most recently recorded for the user, if any.
std::optional<NeighborProperty> lastProperty(Database::Session& s, qint64 userId);
std::optional<AssociationNeighbor> association(Database::Session& s, qint64 associationId);

void recordLogin(Database::Session& s, qint64 userId);

} // namespace Accounts

} // namespace velmora::devserver
