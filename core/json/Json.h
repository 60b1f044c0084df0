#pragma once

// Generic JSON mapping of records. Decoding matches keys without regard to letter case,
// ignores unknown keys and leaves absent or null fields at their empty value; a value of the
// wrong JSON type fails the whole decoding. Encoding writes every field in declared order,
// nulls included.
//
// Text is decoded straight from its bytes (TextDecode.h); the decoders from QJsonValue below
// serve fields kept as JSON values and the reader through a QJsonDocument, which stays as the
// reference the direct reader must agree with.

#include "dates/CivilDateTime.h"
#include "json/DecodeError.h"
#include "json/JsonList.h"
#include "json/Record.h"
#include "json/TextDecode.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <tuple>

namespace velmora::json {

// ---- scalars -------------------------------------------------------------------------------

bool decodeValue(const QJsonValue& v, int& out, DecodeError& err);
bool decodeValue(const QJsonValue& v, qint64& out, DecodeError& err);
bool decodeValue(const QJsonValue& v, double& out, DecodeError& err);
bool decodeValue(const QJsonValue& v, bool& out, DecodeError& err);
bool decodeValue(const QJsonValue& v, QString& out, DecodeError& err);
bool decodeValue(const QJsonValue& v, QDateTime& out, DecodeError& err);
bool decodeValue(const QJsonValue& v, QJsonValue& out, DecodeError& err);
bool decodeValue(const QJsonValue& v, CivilDateTime& out, DecodeError& err);

QJsonValue encodeValue(int v);
QJsonValue encodeValue(qint64 v);
QJsonValue encodeValue(double v);
QJsonValue encodeValue(bool v);
QJsonValue encodeValue(const QString& v);
QJsonValue encodeValue(const QDateTime& v);
QJsonValue encodeValue(const QJsonValue& v);
QJsonValue encodeValue(const CivilDateTime& v);

// The date-time rules: an offset is converted to local time, "Z" stays UTC, no zone stays
// as written. "0001-01-01T00:00:00" and null read as the empty date-time.
std::optional<QDateTime> parseDateTime(const QString& text);
// The same rules for a text of plain ASCII in the usual shape (yyyy-MM-ddTHH:mm:ss, a fraction,
// a zone), read without making a QString; nullopt for any other shape, which parseDateTime reads.
std::optional<QDateTime> parseCommonDateTime(QLatin1StringView ascii);
// ISO 8601 with seconds; milliseconds only when present; "Z" or the offset only when the value
// carries a zone. The empty date-time is written as "0001-01-01T00:00:00".
QString formatDateTime(const QDateTime& value);
// A date-time without zone: the day and time as written, any zone after them dropped (the day
// written is the day meant); a date alone is its midnight. "0001-01-01T00:00:00" and null read
// as the empty value.
std::optional<CivilDateTime> parseCivilDateTime(const QString& text);
// "yyyy-MM-ddTHH:mm:ss", milliseconds only when present, never a zone; the empty value is
// written as "0001-01-01T00:00:00".
QString formatCivilDateTime(const CivilDateTime& value);

// Finds the value of a key, exactly first and then without regard to case.
QJsonValue lookup(const QJsonObject& obj, QLatin1StringView key);

// ---- records, lists, optionals ---------------------------------------------------------------

template <IsRecord R> bool decodeValue(const QJsonValue& v, R& out, DecodeError& err);
template <class T> bool decodeValue(const QJsonValue& v, JsonList<T>& out, DecodeError& err);
template <class T> bool decodeValue(const QJsonValue& v, std::optional<T>& out, DecodeError& err);

template <IsRecord R> QJsonValue encodeValue(const R& record);
template <class T> QJsonValue encodeValue(const JsonList<T>& list);
template <class T> QJsonValue encodeValue(const std::optional<T>& value);

namespace detail {
// A date-time field's text by the rules above, or the reason why it is none.
bool dateTimeFromText(const QString& text, QDateTime& out, DecodeError& err);
bool civilDateTimeFromText(const QString& text, CivilDateTime& out, DecodeError& err);
} // namespace detail

template <IsRecord R> bool decodeObject(const QJsonObject& obj, R& out, DecodeError& err)
{
    bool ok = true;
    std::apply(
        [&](const auto&... f) {
            ((ok = ok &&
                     [&] {
                         const QJsonValue v = lookup(obj, QLatin1StringView(f.name));
                         if (v.isUndefined() || v.isNull())
                             return true;
                         if (decodeValue(v, out.*(f.member), err))
                             return true;
                         detail::prefix(err, QString::fromLatin1(f.name));
                         return false;
                     }()),
                ...);
        },
        R::jsonFields());
    return ok;
}

template <IsRecord R> bool decodeValue(const QJsonValue& v, R& out, DecodeError& err)
{
    if (!v.isObject()) {
        err.reason = QStringLiteral("an object was expected");
        return false;
    }
    out = R {};
    return decodeObject(v.toObject(), out, err);
}

template <class T> bool decodeValue(const QJsonValue& v, JsonList<T>& out, DecodeError& err)
{
    if (!v.isArray()) {
        err.reason = QStringLiteral("an array was expected");
        return false;
    }
    const QJsonArray array = v.toArray();
    JsonList<T> items;
    items.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        T item {};
        const QJsonValue element = array.at(i);
        if (!element.isNull() && !decodeValue(element, item, err)) {
            detail::prefix(err, QStringLiteral("[%1]").arg(i));
            return false;
        }
        items.append(std::move(item));
    }
    items.setPresent(true);
    out = std::move(items);
    return true;
}

template <class T> bool decodeValue(const QJsonValue& v, std::optional<T>& out, DecodeError& err)
{
    if (v.isNull() || v.isUndefined()) {
        out.reset();
        return true;
    }
    T value {};
    if (!decodeValue(v, value, err))
        return false;
    out = std::move(value);
    return true;
}

template <IsRecord R> QJsonObject encodeObject(const R& record)
{
    QJsonObject obj;
    std::apply([&](const auto&... f) { (obj.insert(QLatin1StringView(f.name), encodeValue(record.*(f.member))), ...); },
        R::jsonFields());
    return obj;
}

template <IsRecord R> QJsonValue encodeValue(const R& record)
{
    return encodeObject(record);
}

template <class T> QJsonValue encodeValue(const JsonList<T>& list)
{
    if (!list.isPresent())
        return QJsonValue(QJsonValue::Null);
    QJsonArray array;
    for (const T& item : list)
        array.append(encodeValue(item));
    return array;
}

template <class T> QJsonValue encodeValue(const std::optional<T>& value)
{
    return value ? encodeValue(*value) : QJsonValue(QJsonValue::Null);
}

// Writes a value as compact JSON text. Objects keep the declared order of their fields
// (QJsonObject would sort them), which is what the server reads.
template <class T> QByteArray toJson(const T& value);

// Parses JSON text into a value. Not JSON, or JSON of the wrong shape: nullopt, and the
// reason in `error` when given.
template <class T> std::optional<T> fromJson(QByteArrayView text, DecodeError* error = nullptr);

// ---- text writer keeping field order ---------------------------------------------------------

class OrderedWriter {
public:
    void value(const QJsonValue& v);
    void beginObject()
    {
        separate();
        m_out += '{';
        m_first = true;
    }
    void endObject()
    {
        m_out += '}';
        m_first = false;
    }
    void beginArray()
    {
        separate();
        m_out += '[';
        m_first = true;
    }
    void endArray()
    {
        m_out += ']';
        m_first = false;
    }
    void key(const char* name);
    QByteArray take() { return std::move(m_out); }

private:
    void separate();
    QByteArray m_out;
    bool m_first = true;
    bool m_afterKey = false;
};

template <class T> void write(OrderedWriter& w, const T& value);

template <IsRecord R> void write(OrderedWriter& w, const R& record)
{
    w.beginObject();
    std::apply([&](const auto&... f) { ((w.key(f.name), write(w, record.*(f.member))), ...); }, R::jsonFields());
    w.endObject();
}

template <class T> void write(OrderedWriter& w, const JsonList<T>& list)
{
    if (!list.isPresent()) {
        w.value(QJsonValue(QJsonValue::Null));
        return;
    }
    w.beginArray();
    for (const T& item : list)
        write(w, item);
    w.endArray();
}

template <class T> void write(OrderedWriter& w, const std::optional<T>& value)
{
    if (value)
        write(w, *value);
    else
        w.value(QJsonValue(QJsonValue::Null));
}

template <class T> void write(OrderedWriter& w, const T& value)
{
    w.value(encodeValue(value));
}

template <class T> QByteArray toJson(const T& value)
{
    OrderedWriter w;
    write(w, value);
    return w.take();
}

std::optional<QJsonValue> parseJsonText(const QByteArray& text, DecodeError& err);

template <class T> std::optional<T> fromJson(const QByteArray& text, DecodeError* error = nullptr)
{
    return text::fromText<T>(QByteArrayView(text), error);
}

template <class T> std::optional<T> fromJson(QByteArrayView text, DecodeError* error)
{
    return text::fromText<T>(text, error);
}

// The same decoding through a QJsonDocument parsed first: the slower reference the direct reader
// is held to (same values, same failures, same paths).
template <class T> std::optional<T> fromJsonThroughDocument(const QByteArray& text, DecodeError* error = nullptr)
{
    DecodeError err;
    std::optional<T> result;
    if (const auto parsed = parseJsonText(text, err)) {
        T value {};
        if (decodeValue(*parsed, value, err))
            result = std::move(value);
    }
    if (!result && error)
        *error = err;
    return result;
}

template <class T> std::optional<T> fromJson(const QString& text, DecodeError* error = nullptr)
{
    return fromJson<T>(text.toUtf8(), error);
}

} // namespace velmora::json
