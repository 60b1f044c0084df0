// The envelope of every answer, and what a screen does next with it: the entries by name and
// position, and each entry's value decoded as JSON text.
#include "FuzzSupport.h"

#include "net/ResponseAPI.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    velmora::fuzz::startOnce();
    const auto envelope = velmora::ResponseAPI::Parse(velmora::fuzz::bytesOf(data, size));
    if (!envelope)
        return 0;
    (void)envelope->IsSuccess();
    (void)envelope->EntryAt(0);
    (void)envelope->EntryAt(envelope->Data.size() - 1);
    for (const auto& entry : envelope->Data) {
        (void)envelope->Entry(entry.Name);
        (void)envelope->Decode<velmora::ResponseAPI>(entry.Name);
    }
    // What the client sends back of a record is written by the same mapping.
    (void)velmora::json::toJson(*envelope);
    return 0;
}
