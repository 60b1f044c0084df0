#include "platform/AddressOpener.h"

#include <QDesktopServices>

namespace velmora {

namespace {

class DesktopAddressOpener : public AddressOpener {
public:
    bool Open(const QUrl& address) override { return QDesktopServices::openUrl(address); }
};

AddressOpener* g_installed = nullptr;

} // namespace

AddressOpener& AddressOpener::current()
{
    static DesktopAddressOpener desktop;
    return g_installed ? *g_installed : desktop;
}

void AddressOpener::install(AddressOpener* opener)
{
    g_installed = opener;
}

} // namespace velmora
