#pragma once

#include <QUrl>

namespace velmora {

// Opens an address outside the app with the device's handler (the browser, the maps app).
// Only http and https addresses leave the app; anything else is refused and logged. One opener
// is installed for the run (a recording double in the tests); without one the desktop's
// QDesktopServices opens it.
class AddressOpener {
public:
    virtual ~AddressOpener() = default;
    virtual bool OpenAddress(const QUrl& address) = 0;

    // Checks the address and hands it to the installed opener; false when refused or not opened.
    static bool Open(const QUrl& address);
    static bool IsAllowed(const QUrl& address);
    static void install(AddressOpener* opener);
};

} // namespace velmora
