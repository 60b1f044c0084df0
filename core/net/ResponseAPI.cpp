#include "net/ResponseAPI.h"

#include "state/Logging.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace velmora {

void logUnfitPayload(const QString& what, const json::DecodeError& error)
{
    qCWarning(lcJson).noquote() << "Payload" << what << "does not fit its record:" << error.toString();
}

namespace {

// Whether the envelope's text holds a Data list (the key matched in any letter case), even an
// empty one.
bool hasEntryListIn(const QByteArray& body)
{
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key().compare(QLatin1String("Data"), Qt::CaseInsensitive) == 0 && it.value().isArray())
            return true;
    }
    return false;
}

} // namespace

std::optional<ResponseAPI> ResponseAPI::Parse(const QByteArray& body)
{
    json::DecodeError error;
    auto envelope = json::fromJson<ResponseAPI>(body, &error);
    if (!envelope)
        logUnfitPayload(QStringLiteral("envelope"), error);
    return envelope;
}

bool ResponseAPI::HasEntryList(const QByteArray& body) { return hasEntryListIn(body); }

} // namespace velmora
