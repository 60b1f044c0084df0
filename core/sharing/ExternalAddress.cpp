#include "sharing/ExternalAddress.h"

#include "state/Logging.h"

#include <QDesktopServices>

namespace velmora::ExternalAddress {

namespace {
Opener& opener()
{
    static Opener current;
    return current;
}
} // namespace

bool IsAllowed(const QUrl& address)
{
    const QString scheme = address.scheme().toLower();
    return address.isValid() && !address.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool Open(const QUrl& address)
{
    if (!IsAllowed(address)) {
        qCWarning(lcApp).noquote() << "Refused to open an address that is not http or https:"
                                   << address.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
        return false;
    }
    if (opener())
        return opener()(address);
    return QDesktopServices::openUrl(address);
}

void SetOpener(Opener replacement)
{
    opener() = std::move(replacement);
}

} // namespace velmora::ExternalAddress
