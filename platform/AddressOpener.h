#pragma once

#include <QUrl>

namespace velmora {

// Opens an address with the device's handler (the browser for web pages). Until one is
// installed (a recording double in the tests), the desktop's handler serves.
class AddressOpener {
public:
    virtual ~AddressOpener() = default;
    virtual bool Open(const QUrl& address) = 0;

    static AddressOpener& current();
    static void install(AddressOpener* opener);
};

} // namespace velmora
