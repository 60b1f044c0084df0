#pragma once

#include "Database.h"

#include <QString>

#include <optional>

namespace velmora::devserver {

// Access codes, the profile codes of the users and the visitor codes of the residents alike: six
// characters a guard can read aloud and type without doubt. Both kinds share one pool, since the
// guard station reads either from the same input: a code is taken while any code of that text is
// still valid (a profile code issued less than the profile code validity ago, a visitor code not
// deleted and not past its validity or permanent, a delivery notice not past its day).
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

// Whether the code is taken now (see above); `profileSeconds` is the profile code validity.
bool isTaken(Database::Session& s, const QString& code, int profileSeconds);

// A random code not taken now. The caller stores it in the same transaction (the session holds
// the connection, so nobody else can take it in between). Throws when none is found.
QString freeCode(Database::Session& s, int profileSeconds);

// The server's wall-clock time as the visitor codes' validity holds it: "yyyy-MM-ddTHH:mm:ss",
// local time, no zone.
QString wallClockNow();

} // namespace AccessCodes

} // namespace velmora::devserver
