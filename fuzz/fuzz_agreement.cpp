// The direct JSON reader against the reader through a QJsonDocument: any input on which they
// give different values or failures stops the run. The first byte picks the record (and whether
// the JSON is one record or a list of them), as in fuzz_records; the whole input is also read as
// an answer envelope.
#include "FuzzSupport.h"

#include "ReaderAgreement.h"

#include <cstdio>
#include <cstdlib>

namespace {

void stopOn(const QString& difference, const QByteArray& text)
{
    if (difference.isEmpty())
        return;
    std::fprintf(stderr, "readers disagree on %s\n%s\n", text.toPercentEncoding(" {}[]\":,").constData(),
        difference.toUtf8().constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    velmora::fuzz::startOnce();
    const QByteArray whole = velmora::fuzz::bytesOf(data, size);
    stopOn(velmora::fuzz::disagreement<velmora::ResponseAPI>(whole), whole);
    if (size < 1)
        return 0;
    const QByteArray text = whole.mid(1);
    stopOn(velmora::fuzz::disagreementAt(data[0], text), text);
    return 0;
}
