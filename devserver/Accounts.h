#pragma once

#include "Database.h"
#include "Media.h"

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
    // Set by a sign-in with the temporary password of a reset, not with the account's own.
    bool temporaryPassword = false;
};

// Users, their properties and associations, read into the client's records. Pictures come out
// as addresses of the media store.
namespace Accounts {

std::optional<Account> findByEmail(Database::Session& s, const QString& email);
std::optional<Account> findById(Database::Session& s, qint64 id);

std::optional<ProfileUserNeighbor> profile(Database::Session& s, qint64 userId, const MediaStore& media);
// Whether a property carries its household registry (staff, vehicles, pets): only the user's own
// list of homes does, for the settings screen; a home inside another record (a code, the guard
// station's lists) goes without it, so what a household adds never swells what others receive.
enum class Registry { Included, Left };

// The user's properties, most recently linked first, each with its association and the user's
// roles, areas and ownership in it.
QList<NeighborProperty> properties(
    Database::Session& s, qint64 userId, const MediaStore& media, Registry registry = Registry::Included);
// The property most recently recorded for the user, if any.
std::optional<NeighborProperty> lastProperty(Database::Session& s, qint64 userId, const MediaStore& media);
std::optional<AssociationNeighbor> association(Database::Session& s, qint64 associationId, const MediaStore& media);

// Whether the user is linked to the property (as owner or admitted).
bool isLinked(Database::Session& s, qint64 userId, qint64 propertyId);

// The stored name of the user's profile picture (relative to the media folder, or an address).
QString storedImageProfile(Database::Session& s, qint64 userId);
void setImageProfile(Database::Session& s, qint64 userId, const QString& storedName);

void recordLogin(Database::Session& s, qint64 userId);
// A new password (its slow hash) for the account. What was opened with the old one ends with
// it: the sessions of the web payment page.
void setPasswordHash(Database::Session& s, qint64 userId, const QString& hash);
// An account that an earlier server marked "PasswordReset" on the reset request itself: its owner
// came in with his own password, so it is "Active" again. -> the status now stored.
QString clearStoredReset(Database::Session& s, qint64 userId);

} // namespace Accounts

} // namespace velmora::devserver
