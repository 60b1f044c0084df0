/*
 * Gates addresses leaving the app: Open checks the address, then passes it to the installed opener
 * or, without one, to the desktop, and logs both refusals and failures.
 */
#include "platform/AddressOpener.h"

#include <QDesktopServices>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAddress, "velmora.address")

namespace velmora {

namespace {
AddressOpener* g_opener = nullptr;
} // namespace

bool AddressOpener::IsAllowed(const QUrl& address)
{
    const QString scheme = address.scheme();
    return address.isValid() && !address.host().isEmpty()
        && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

bool AddressOpener::Open(const QUrl& address)
{
    if (!IsAllowed(address)) {
        qCWarning(lcAddress).noquote() << QStringLiteral("refused to open an address that is not http or https: ")
                + address.toString(QUrl::FullyEncoded);
        return false;
    }
    const bool opened = g_opener ? g_opener->OpenAddress(address) : QDesktopServices::openUrl(address);
    if (!opened)
        qCWarning(lcAddress).noquote() << QStringLiteral("the address did not open: ")
                + address.toString(QUrl::FullyEncoded);
    return opened;
}

// Only the pointer is kept, so the opener must outlive its use; null restores the desktop route.
void AddressOpener::install(AddressOpener* opener)
{
    g_opener = opener;
}

} // namespace velmora
