#pragma once

#include <QLoggingCategory>
#include <QString>

// One logging category per area of the client.
Q_DECLARE_LOGGING_CATEGORY(lcPrefs) // velmora.prefs: stored preferences and their cipher
Q_DECLARE_LOGGING_CATEGORY(lcHttp) // velmora.http: requests and answers
Q_DECLARE_LOGGING_CATEGORY(lcJson) // velmora.json: payloads that do not fit their records
Q_DECLARE_LOGGING_CATEGORY(lcApp) // velmora.app: screens and services

namespace velmora {

// How a gate code or a device identifier appears in a log line: its first two characters and a
// fixed run of stars, so neither the rest nor the length can be read back ("QR****").
QString maskedSecret(const QString& secret);

// The text with every occurrence of the secret masked (a share text that carries a code).
QString maskedWithin(const QString& text, const QString& secret);

// An answer body as a failure's log line carries it: at most kLoggedBodyChars characters, then a
// note of how many were left out.
inline constexpr qsizetype kLoggedBodyChars = 300;
QString cutForLog(const QString& text, qsizetype limit = kLoggedBodyChars);

} // namespace velmora
