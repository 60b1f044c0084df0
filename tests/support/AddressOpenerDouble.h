#pragma once

#include "platform/AddressOpener.h"

#include <QList>
#include <QUrl>

namespace velmora::test {

// The device's address handler for the time of a test: records every address handed to it.
class RecordingAddressOpener : public AddressOpener {
public:
    RecordingAddressOpener() { install(this); }
    ~RecordingAddressOpener() override { install(nullptr); }
    bool Open(const QUrl& address) override
    {
        opened.append(address);
        return true;
    }
    QList<QUrl> opened;
};

} // namespace velmora::test
