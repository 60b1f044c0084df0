#pragma once

#include "json/Json.h"

#include <QString>

#include <optional>

namespace velmora {

// One named payload entry of an answer; Value is JSON text or plain text.
struct Dataresponse {
    QString Name;
    QString Value;

    VELMORA_RECORD(Dataresponse, Name, Value)
};

// The envelope of every answer of the server.
struct ResponseAPI {
    QString Type;
    QString Message;
    QString Source;
    JsonList<Dataresponse> Data;

    VELMORA_RECORD(ResponseAPI, Type, Message, Source, Data)

    bool IsSuccess() const { return Type == QLatin1String("Success"); }

    // The value of the last entry of that name (a later entry wins), if any.
    std::optional<QString> Entry(const QString& name) const
    {
        for (auto it = Data.crbegin(); it != Data.crend(); ++it) {
            if (it->Name == name)
                return it->Value;
        }
        return std::nullopt;
    }
    // The value of the entry at that position, if any.
    std::optional<QString> EntryAt(qsizetype index) const
    {
        if (index < 0 || index >= Data.size())
            return std::nullopt;
        return Data.at(index).Value;
    }

    // Decodes the last entry of that name into a record or a list of records. nullopt when the
    // entry is missing or its JSON does not fit (the reason goes to the log).
    template <class T> std::optional<T> Decode(const QString& name) const;
    // The same, where a missing entry means nothing to show: it reads as an empty record or
    // list; nullopt only for an entry that is there and does not fit.
    template <class T> std::optional<T> DecodeOrEmpty(const QString& name) const
    {
        return Entry(name) ? Decode<T>(name) : std::optional<T>(T());
    }

    static std::optional<ResponseAPI> Parse(const QByteArray& body);
};

// Logs why a payload did not fit its record (category velmora.json).
void logUnfitPayload(const QString& what, const json::DecodeError& error);

// Decodes JSON text of a payload into a record or a list of records; nullopt, with a log line
// naming `what`, when it does not fit.
template <class T> std::optional<T> decodePayload(const QString& text, const QString& what)
{
    json::DecodeError error;
    auto decoded = json::fromJson<T>(text, &error);
    if (!decoded)
        logUnfitPayload(what, error);
    return decoded;
}

template <class T> std::optional<T> ResponseAPI::Decode(const QString& name) const
{
    const auto value = Entry(name);
    if (!value)
        return std::nullopt;
    return decodePayload<T>(*value, name);
}

} // namespace velmora
