#pragma once

#include <QLoggingCategory>
#include <QString>
#include <QUrl>

namespace velmora {

// The one builder of addresses that leave the app for the dialer or the mail application.
// Every value is percent-encoded as UTF-8, so that a "?", "&" or "#" typed in a subject or a
// number stays part of it and never starts another part of the address.
namespace ExternalAddress {

// "tel:" + the number; "+" is kept (international prefix), every other character outside
// A-Z a-z 0-9 - . _ ~ is percent-encoded: "33 1234-5678" gives "tel:33%201234-5678".
QUrl Tel(const QString& number);

// "mailto:" + the address + "?subject=" + the subject; the address keeps its "@", the subject
// encodes spaces as %20: ("ana@x.mx", "Renta & más?") gives
// "mailto:ana@x.mx?subject=Renta%20%26%20m%C3%A1s%3F".
QUrl Mailto(const QString& address, const QString& subject);

// A host name made of dot-separated labels of letters, digits and inner hyphens ("maps.google.com").
bool IsPlainHost(const QString& host);

// The directions page of the maps host, over https:
// "https://" + host + "/maps/dir/?api=1&origin={lat},{lon}&destination={lat},{lon}". The device's
// position is written with invariant decimals (a point, whatever the locale); the destination's
// texts are percent-encoded as received. Empty when the host is not a plain host name.
QUrl MapsDirections(const QString& host, double originLatitude, double originLongitude,
    const QString& destinationLatitude, const QString& destinationLongitude);

// A web page: an http or https address with a host.
bool IsWebPage(const QUrl& address);

// Whether the address may be opened outside the app: web pages, tel and mailto only.
bool IsOpenable(const QUrl& address);

// Hands an openable address to the device's handler (AddressOpener); any other is refused
// with a log line. True when the device took it.
bool Open(const QUrl& address);

// As Open, for web pages only (addresses the server supplies: receipts, documents, coupons).
bool OpenWebPage(const QUrl& address);

} // namespace ExternalAddress

} // namespace velmora
