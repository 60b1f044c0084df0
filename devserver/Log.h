#pragma once

#include <QString>

namespace velmora::devserver {

// The server's log on standard error, one line per event. Callers pass only what may be shown:
// never a password, a token, an Authorization header or a form value.
namespace Log {
void setQuiet(bool quiet);
// A request line (suppressed by --quiet).
void request(const QString& line);
// Start-up, shutdown and internal failures (always shown).
void info(const QString& line);
} // namespace Log

} // namespace velmora::devserver
