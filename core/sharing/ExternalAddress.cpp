#include "sharing/ExternalAddress.h"

#include "platform/AddressOpener.h"
#include "sharing/ShareApp.h"

namespace velmora::ExternalAddress {

namespace {

QUrl fromEncoded(const QByteArray& encoded)
{
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

} // namespace

QUrl Tel(const QString& number)
{
    return fromEncoded("tel:" + QUrl::toPercentEncoding(number, "+"));
}

QUrl Mailto(const QString& address, const QString& subject)
{
    return fromEncoded(
        "mailto:" + QUrl::toPercentEncoding(address, "@") + "?subject=" + QUrl::toPercentEncoding(subject));
}

bool IsOpenable(const QUrl& address)
{
    if (!address.isValid())
        return false;
    const QString scheme = address.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("tel")
        || scheme == QLatin1String("mailto");
}

bool Open(const QUrl& address)
{
    if (!IsOpenable(address)) {
        qCWarning(lcSharing) << "Refused to open an address of scheme" << address.scheme();
        return false;
    }
    return AddressOpener::current().Open(address);
}

} // namespace velmora::ExternalAddress
