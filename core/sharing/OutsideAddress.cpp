/*
 * Opens an address through AddressOpener when its scheme is in the caller's list, and otherwise
 * logs a refusal.
 */
#include "sharing/OutsideAddress.h"

#include "platform/AddressOpener.h"
#include "state/Logging.h"

namespace velmora {

bool OpenOutside(const QUrl& address, const QStringList& schemes)
{
    const QString scheme = address.scheme().toLower();
    // The scheme was lowered above, so the list must hold lower-case names.
    if (!address.isValid() || !schemes.contains(scheme)
        || (scheme.startsWith(QLatin1String("http")) && address.host().isEmpty())) {
        qCWarning(lcApp).noquote()
            << QStringLiteral("Refused to open an address outside the app: scheme \"%1\"").arg(scheme);
        return false;
    }
    return AddressOpener::current().Open(address);
}

} // namespace velmora
