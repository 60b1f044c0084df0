#include "platform/AddressOpener.h"

#include <QDesktopServices>

namespace velmora {

namespace {

class DesktopAddressOpener : public AddressOpener {
public:
    bool Open(const QUrl& address) override { return QDesktopServices::openUrl(address); }
};

AddressOpener* g_current = nullptr;

} // namespace

AddressOpener& AddressOpener::current()
{
    static DesktopAddressOpener desktop;
    return g_current ? *g_current : desktop;
}

void AddressOpener::install(AddressOpener* opener)
{
    g_current = opener;
}

} // namespace velmora
