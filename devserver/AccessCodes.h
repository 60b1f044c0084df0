#pragma once

#include "Database.h"

#include <QString>

#include <optional>

namespace velmora::devserver {

// Profile access codes: six characters a guard can read aloud and type without doubt.
namespace AccessCodes {

// Upper-case letters and digits without the look-alikes 0/O and 1/I/L.
inline constexpr char kAlphabet[] = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
inline constexpr int kLength = 6;

// A random code (uniform over the alphabet).
QString random();

// Issues a fresh code to the user, dated now (UTC), for the property (none: std::nullopt):
// different from every code of any user still valid, i.e. issued less than `validitySeconds`
// ago, the user's own current code included. Runs in its own transaction; returns the code.
QString issue(Database::Session& s, qint64 userId, std::optional<qint64> propertyId, int validitySeconds);

} // namespace AccessCodes

} // namespace velmora::devserver
