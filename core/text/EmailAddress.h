#pragma once

#include <QString>

namespace velmora {

// The e-mail rule of the account forms, the same in the app and on the stand-in server: one "@",
// and after it a domain with a "." whose last part is not empty. Nothing else is checked (the
// part before "@" may be empty).
bool IsEmailAddress(const QString& email);

// The longest e-mail address an account takes (what a mail server's path allows).
constexpr int kMaxEmailLength = 254;

} // namespace velmora
