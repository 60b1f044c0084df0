#pragma once

#include <QUrl>

#include <functional>

namespace velmora {

// Opens an address outside the app (the device's browser). Only http and https addresses
// leave; anything else is refused with a log line. Tests replace the opener.
namespace ExternalAddress {
using Opener = std::function<bool(const QUrl&)>;

bool IsAllowed(const QUrl& address);
bool Open(const QUrl& address);
// Null restores the device's handler.
void SetOpener(Opener opener);
} // namespace ExternalAddress

} // namespace velmora
