/*
 * The reply kinds share one private builder that sets type, message and an empty payload list;
 * callers then append named entries and serialize last.
 */
#include "Envelope.h"

namespace velmora::devserver::Envelope {

namespace {
ResponseAPI make(const QString& type, const QString& message)
{
    ResponseAPI r;
    r.Type = type;
    r.Message = message;
    r.Source = QStringLiteral("");
    r.Data.setPresent(true);
    return r;
}
} // namespace

ResponseAPI success(const QString& message)
{
    return make(kSuccess, message);
}
ResponseAPI error(const QString& message)
{
    return make(kError, message);
}
ResponseAPI warning(const QString& message)
{
    return make(kWarning, message);
}

// Returns the envelope it was given, so calls can be chained.
ResponseAPI& addText(ResponseAPI& envelope, const QString& name, const QString& text)
{
    envelope.Data.append(Dataresponse { name, text });
    return envelope;
}

QByteArray serialize(const ResponseAPI& envelope)
{
    return json::toJson(envelope);
}

} // namespace velmora::devserver::Envelope
