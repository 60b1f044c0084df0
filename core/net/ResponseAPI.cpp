#include "net/ResponseAPI.h"

#include "state/Logging.h"

namespace velmora {

void logUnfitPayload(const QString& what, const json::DecodeError& error)
{
    // The reason quotes the value that did not fit, which may be as large as the answer.
    qCWarning(lcJson).noquote() << "Payload" << what << "does not fit its record:" << cutForLog(error.toString());
}

std::optional<ResponseAPI> ResponseAPI::Parse(const QByteArray& body)
{
    json::DecodeError error;
    auto envelope = json::fromJson<ResponseAPI>(body, &error);
    if (!envelope)
        logUnfitPayload(QStringLiteral("envelope"), error);
    return envelope;
}

} // namespace velmora
