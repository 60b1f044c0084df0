// Every record the client decodes from an answer. The first byte picks the record and whether
// the JSON is one record or a list of them; the rest is the JSON text.
#include "FuzzSupport.h"

#include "FuzzRecords.h"

#include <array>
#include <cstdlib>
#include <string>

namespace {

using namespace velmora;

template <class R> void decode(const QByteArray& text, bool asList)
{
    if (asList) {
        if (const auto list = decodePayload<JsonList<R>>(QString::fromUtf8(text), QStringLiteral("fuzz")))
            (void)json::toJson(*list);
    } else if (const auto record = decodePayload<R>(QString::fromUtf8(text), QStringLiteral("fuzz"))) {
        (void)json::toJson(*record);
    }
}

using Decoder = void (*)(const QByteArray&, bool);

#define VELMORA_FUZZ_DECODER_(R) &decode<R>,
constexpr std::array kDecoders = { VELMORA_FUZZ_RECORDS(VELMORA_FUZZ_DECODER_) };

} // namespace

// With --write-seeds DIR (before libFuzzer's own options) the target writes one seed per record:
// the record and a list of it as the client would send them, every key present.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    if (*argc >= 3 && std::string((*argv)[1]) == "--write-seeds") {
        velmora::fuzz::startOnce();
        velmora::fuzz::writeRecordSeeds(QString::fromLocal8Bit((*argv)[2]));
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    velmora::fuzz::startOnce();
    if (size < 1)
        return 0;
    const uint8_t pick = data[0];
    const QByteArray text = velmora::fuzz::bytesOf(data + 1, size - 1);
    kDecoders[(pick >> 1) % kDecoders.size()](text, pick & 1);
    return 0;
}
