#pragma once

#include "net/ResponseAPI.h"
#include "json/Json.h"

#include <QByteArray>
#include <QString>

namespace velmora::devserver {

// Builds the answer of every API call: ResponseAPI written with the client's own record
// mapping, payload entries carrying JSON text (or plain text) as strings.
namespace Envelope {

inline const QString kSuccess = QStringLiteral("Success");
inline const QString kError = QStringLiteral("Error");
inline const QString kWarning = QStringLiteral("Warnning"); // spelled so on the wire

ResponseAPI success(const QString& message);
ResponseAPI error(const QString& message);
ResponseAPI warning(const QString& message);

// Appends an entry whose value is the JSON text of a record or a list of records.
template <class T> ResponseAPI& addJson(ResponseAPI& envelope, const QString& name, const T& value)
{
    envelope.Data.append(Dataresponse { name, QString::fromUtf8(json::toJson(value)) });
    return envelope;
}

// Appends an entry whose value is plain text ("none", a code...).
ResponseAPI& addText(ResponseAPI& envelope, const QString& name, const QString& text);

QByteArray serialize(const ResponseAPI& envelope);

} // namespace Envelope

} // namespace velmora::devserver
