#pragma once

#include <QUrl>

namespace velmora {

// The device's handler of addresses: the browser for web pages, the dialer for "tel:", the
// mail application for "mailto:". One opener is installed for the run; without one the
// desktop's (QDesktopServices) is used. Tests install a recording double.
class AddressOpener {
public:
    virtual ~AddressOpener() = default;
    // True when the device took the address.
    virtual bool Open(const QUrl& address) = 0;

    // The installed opener, or the desktop's.
    static AddressOpener& current();
    static void install(AddressOpener* opener);
};

} // namespace velmora
