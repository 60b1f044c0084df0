/*
 * Holds the non-template half of the decoding: the reads for single values and the key and
 * mismatch helpers that the templates in TextDecode.h call. Except for QJsonValue, which takes any
 * kind, a read looks at the kind of the next value first; a wrong kind goes to refuse, which
 * consumes it. A mismatch thus leaves the cursor after the value, and the caller can go on and
 * still meet a later syntax fault.
 */
#include "json/TextDecode.h"

#include "json/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

namespace velmora::json::text {

namespace {

using Kind = TextReader::Kind;

bool readWhole(TextReader& r, qint64 min, qint64 max, qint64& out, DecodeError& err)
{
    if (r.peek() != Kind::Number)
        return refuse(r, err, "a number");
    TextReader::Number number;
    if (!r.readNumber(number))
        return false;
    if (!json::detail::wholeNumberInRange(number.value, min, max, err))
        return false;
    // The parsed integer is preferred because it never went through a double. A number such as
    // 1.5e3 has no exact form, so its double 1500.0 is cast, after the check above.
    out = number.exact ? number.integer : qint64(number.value);
    return true;
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

} // namespace

bool refuse(TextReader& r, DecodeError& err, const char* expected)
{
    // The skip comes first: if the value itself is broken, wrongType is not reached and the
    // reader's own failure stands.
    return r.skipValue() && json::detail::wrongType(err, expected);
}

bool skipRestOfArray(TextReader& r, bool& first)
{
    while (r.nextElement(first)) {
        if (!r.skipValue())
            return false;
    }
    // nextElement returns false both at the closing bracket and on a fault; only the reader's
    // state tells which.
    return !r.failed();
}

// Folds ASCII letters only, which is enough because the key must be plain ASCII. Against the field
// Name, the key NAME is a CaseVariant, while Names is dropped by its length alone.
KeyMatch matchKey(const TextReader::StringText& plainKey, const char* name, qsizetype nameSize)
{
    if (plainKey.size() != nameSize)
        return KeyMatch::None;
    if (std::memcmp(plainKey.begin, name, std::size_t(nameSize)) == 0)
        return KeyMatch::Exact;
    for (qsizetype i = 0; i < nameSize; ++i) {
        if (lower(plainKey.begin[i]) != lower(name[i]))
            return KeyMatch::None;
    }
    return KeyMatch::CaseVariant;
}

// Serves keys with escapes or non-ASCII bytes, which must be decoded before they can be compared.
KeyMatch matchKey(const QString& key, const char* name)
{
    const QLatin1StringView field(name);
    if (key == field)
        return KeyMatch::Exact;
    return key.compare(field, Qt::CaseInsensitive) == 0 ? KeyMatch::CaseVariant : KeyMatch::None;
}

QString keyText(const TextReader::StringText& key)
{
    return TextReader::toQString(key);
}

bool nameTwins(const char* a, const char* b)
{
    return QLatin1StringView(a).compare(QLatin1StringView(b), Qt::CaseInsensitive) == 0;
}

bool read(TextReader& r, int& out, DecodeError& err)
{
    qint64 wide = 0;
    if (!readWhole(r, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), wide, err))
        return false;
    out = int(wide);
    return true;
}

bool read(TextReader& r, qint64& out, DecodeError& err)
{
    // 2^53, up to which a double holds every whole number exactly.
    constexpr qint64 limit = (qint64(1) << 53);
    return readWhole(r, -limit, limit, out, err);
}

bool read(TextReader& r, double& out, DecodeError& err)
{
    if (r.peek() != Kind::Number)
        return refuse(r, err, "a number");
    TextReader::Number number;
    if (!r.readNumber(number))
        return false;
    out = number.value;
    return true;
}

bool read(TextReader& r, bool& out, DecodeError& err)
{
    const Kind kind = r.peek();
    if (kind != Kind::True && kind != Kind::False)
        return refuse(r, err, "true or false");
    // Written before the word is checked, so out may have changed even when readLiteral fails.
    out = kind == Kind::True;
    return r.readLiteral(kind);
}

bool read(TextReader& r, QString& out, DecodeError& err)
{
    if (r.peek() != Kind::String)
        return refuse(r, err, "a text");
    TextReader::StringText text;
    if (!r.readString(text))
        return false;
    out = TextReader::toQString(text);
    // A default-made QString is null; a text that was present is kept apart from it.
    if (out.isNull())
        out = QLatin1StringView("");
    return true;
}

bool read(TextReader& r, QDateTime& out, DecodeError& err)
{
    if (r.peek() != Kind::String)
        return refuse(r, err, "a date-time text");
    TextReader::StringText text;
    if (!r.readString(text))
        return false;
    // Tries the bytes directly, without building a QString; whatever this parser declines goes to
    // the general one below.
    if (text.plain()) {
        if (auto common = parseCommonDateTime(QLatin1StringView(text.begin, text.size()))) {
            out = std::move(*common);
            return true;
        }
    }
    return json::detail::dateTimeFromText(TextReader::toQString(text), out, err);
}

bool read(TextReader& r, CivilDateTime& out, DecodeError& err)
{
    if (r.peek() != Kind::String)
        return refuse(r, err, "a date-time text");
    TextReader::StringText text;
    if (!r.readString(text))
        return false;
    return json::detail::civilDateTimeFromText(TextReader::toQString(text), out, err);
}

bool read(TextReader& r, QJsonValue& out, DecodeError&)
{
    const Kind kind = r.peek();
    const char* start = r.position();
    if (!r.skipValue())
        return false;
    const QByteArrayView raw = r.between(start);
    if (kind == Kind::Object || kind == Kind::Array) {
        const QJsonDocument doc = QJsonDocument::fromJson(raw.toByteArray());
        out = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    } else {
        // A single value is wrapped so that the document has an array at its top: 5 is parsed as
        // [5] and element 0 is taken back out.
        out = QJsonDocument::fromJson('[' + raw.toByteArray() + ']').array().at(0);
    }
    return true;
}

} // namespace velmora::json::text
