/*
 * Builds tel, mailto and maps addresses and passes addresses to the device's handler after
 * checking their kind. The builders encode free text before joining it, then parse the whole once.
 * Open and OpenWebPage differ only in the test whose result they give to openChecked, which either
 * calls AddressOpener or logs a refusal and returns false.
 */
#include "sharing/ExternalAddress.h"

#include "platform/AddressOpener.h"
#include "sharing/ShareApp.h"

#include <QLocale>
#include <QRegularExpression>

namespace velmora::ExternalAddress {

namespace {

QUrl fromEncoded(const QByteArray& encoded)
{
    // The bytes are already percent-encoded; StrictMode yields an invalid QUrl on malformed input
    // instead of repairing it.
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

bool IsPlainHost(const QString& host)
{
    // Each label begins and ends with a letter or digit, so "a-b.mx" passes while "-a.mx", "a..mx"
    // and an empty host fail.
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*$"));
    return pattern.match(host).hasMatch();
}

namespace {

// QString::number never follows the locale: "20.101301", not "20,101301".
QByteArray invariant(double degrees)
{
    return QString::number(degrees, 'g', QLocale::FloatingPointShortest).toLatin1();
}

} // namespace

QUrl MapsDirections(const QString& host, double originLatitude, double originLongitude,
    const QString& destinationLatitude, const QString& destinationLongitude)
{
    if (!IsPlainHost(host))
        return {};
    // The plain commas part latitude from longitude; one inside a destination text becomes %2C.
    // toLatin1 loses nothing, as an accepted host is ASCII.
    return fromEncoded("https://" + host.toLatin1() + "/maps/dir/?api=1&origin=" + invariant(originLatitude) + ','
        + invariant(originLongitude) + "&destination=" + QUrl::toPercentEncoding(destinationLatitude) + ','
        + QUrl::toPercentEncoding(destinationLongitude));
}

bool IsWebPage(const QUrl& address)
{
    const QString scheme = address.scheme().toLower();
    // The host test turns away forms such as "https:page", which has a scheme but names no server.
    return address.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !address.host().isEmpty();
}

bool IsOpenable(const QUrl& address)
{
    const QString scheme = address.scheme().toLower();
    return IsWebPage(address)
        || (address.isValid() && (scheme == QLatin1String("tel") || scheme == QLatin1String("mailto")));
}

namespace {

// Only the scheme reaches the log: the rest of a refused address may carry anything.
bool openChecked(const QUrl& address, bool allowed)
{
    if (!allowed) {
        qCWarning(lcSharing).noquote()
            << QStringLiteral("Refused to open an address outside the app: scheme \"%1\"").arg(address.scheme());
        return false;
    }
    return AddressOpener::current().Open(address);
}

} // namespace

bool Open(const QUrl& address)
{
    return openChecked(address, IsOpenable(address));
}

bool OpenWebPage(const QUrl& address)
{
    return openChecked(address, IsWebPage(address));
}

} // namespace velmora::ExternalAddress
