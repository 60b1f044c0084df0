#pragma once

#include <QStringList>
#include <QUrl>

namespace velmora {

// Opens an address outside the app, only when its scheme is one of those allowed (by default
// http, https, tel and mailto); any other address is refused with a log line and not opened.
bool OpenOutside(const QUrl& address,
    const QStringList& schemes
    = { QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("tel"), QStringLiteral("mailto") });

// The web addresses only: http and https.
inline bool OpenWebPage(const QUrl& address)
{
    return OpenOutside(address, { QStringLiteral("http"), QStringLiteral("https") });
}

} // namespace velmora
