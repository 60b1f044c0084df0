#pragma once

#include "Database.h"

#include <QString>

#include <optional>

namespace velmora::devserver::PasswordResets {

// How long a temporary password from ForgotPassword opens the account.
constexpr int kValidHours = 24;

// A temporary password (its hash) beside the account's own, which keeps working: a stranger who
// knows the e-mail cannot lock its owner out by asking for a reset.
void issue(Database::Session& s, qint64 userId, const QString& passwordHash);
// The hash of the user's temporary password while it is valid.
std::optional<QString> pendingHash(Database::Session& s, qint64 userId);
void clear(Database::Session& s, qint64 userId);

} // namespace velmora::devserver::PasswordResets
