#pragma once

// Reads records straight from JSON text through a TextReader, with the rules of the document
// reader in Json.h: keys matched exactly first and then without regard to case (among several
// case variants, the one QJsonObject would sort first; a repeated key, the later one), unknown
// keys ignored, absent or null fields left empty, and a value of the wrong type failing the whole
// decoding with its path. When several fields fail, the first declared one is reported, and a
// text that is not JSON at all is reported as such, wherever its fault lies.

#include "dates/CivilDateTime.h"
#include "json/DecodeError.h"
#include "json/JsonList.h"
#include "json/Record.h"
#include "json/TextReader.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace velmora::json::text {

// Each read consumes one whole value. false: it does not fit (err says why, the cursor is past
// the value) or the text is not JSON (reader.failed()).
bool read(TextReader& r, int& out, DecodeError& err);
bool read(TextReader& r, qint64& out, DecodeError& err);
bool read(TextReader& r, double& out, DecodeError& err);
bool read(TextReader& r, bool& out, DecodeError& err);
bool read(TextReader& r, QString& out, DecodeError& err);
bool read(TextReader& r, QDateTime& out, DecodeError& err);
bool read(TextReader& r, CivilDateTime& out, DecodeError& err);
bool read(TextReader& r, QJsonValue& out, DecodeError& err);

template <IsRecord R> bool read(TextReader& r, R& out, DecodeError& err);
template <class T> bool read(TextReader& r, JsonList<T>& out, DecodeError& err);
template <class T> bool read(TextReader& r, std::optional<T>& out, DecodeError& err);

// Consumes a value of the wrong kind and says what was expected.
bool refuse(TextReader& r, DecodeError& err, const char* expected);
// Consumes the rest of an array after an element that did not fit.
bool skipRestOfArray(TextReader& r, bool& first);

// How a key of an object stands to the name of a field: a key of plain ASCII as bytes, any other
// key as the text QJsonObject holds.
enum class KeyMatch : uint8_t { None, CaseVariant, Exact };
KeyMatch matchKey(const TextReader::StringText& plainKey, const char* name, qsizetype nameSize);
KeyMatch matchKey(const QString& key, const char* name);
// The key as QJsonObject holds it, to order case variants as it does.
QString keyText(const TextReader::StringText& key);
// Two field names equal without regard to case.
bool nameTwins(const char* a, const char* b);

namespace detail {

template <IsRecord R> struct RecordTable {
    static constexpr auto fields = R::jsonFields();
    static constexpr std::size_t count = std::tuple_size_v<decltype(fields)>;
    using Reader = bool (*)(TextReader&, R&, DecodeError&);
    using Clearer = void (*)(R&);

    std::array<const char*, count> names {};
    std::array<qsizetype, count> sizes {};
    std::array<Reader, count> readers {};
    std::array<Clearer, count> clearers {};
    bool hasTwins = false; // two field names equal without regard to case

    template <std::size_t I> static bool readField(TextReader& r, R& out, DecodeError& err)
    {
        return read(r, out.*(std::get<I>(fields).member), err);
    }
    template <std::size_t I> static void clearField(R& out)
    {
        static const R blank {};
        out.*(std::get<I>(fields).member) = blank.*(std::get<I>(fields).member);
    }
    template <std::size_t... I>
    explicit RecordTable(std::index_sequence<I...>)
        : names { std::get<I>(fields).name... }
        , sizes { qsizetype(std::char_traits<char>::length(std::get<I>(fields).name))... }
        , readers { &readField<I>... }
        , clearers { &clearField<I>... }
    {
        for (std::size_t a = 0; a < count; ++a) {
            for (std::size_t b = a + 1; b < count; ++b)
                hasTwins = hasTwins || nameTwins(names[a], names[b]);
        }
    }
    static const RecordTable& get()
    {
        static const RecordTable table(std::make_index_sequence<count> {});
        return table;
    }
};

// What one object has shown so far for each field of its record: the best key (an exact one
// beats a case variant; among variants, the one that sorts first; a repeated key, the later one)
// and the failure of that key's value, if it failed.
template <std::size_t N> struct MemberState {
    std::array<KeyMatch, N> best {};
    std::vector<QString> variantKeys; // per field, once a variant is seen
    std::vector<std::pair<std::size_t, DecodeError>> failures;

    // Whether a key matching field i this way replaces the one seen before.
    bool takes(std::size_t i, KeyMatch match, const TextReader::StringText& key)
    {
        if (match == KeyMatch::Exact) {
            best[i] = match;
            return true;
        }
        if (best[i] == KeyMatch::Exact)
            return false;
        if (variantKeys.empty())
            variantKeys.resize(N);
        QString text = keyText(key);
        if (best[i] == KeyMatch::CaseVariant && variantKeys[i] < text)
            return false;
        best[i] = match;
        variantKeys[i] = std::move(text);
        return true;
    }
    void setFailure(std::size_t i, DecodeError* error)
    {
        for (auto it = failures.begin(); it != failures.end(); ++it) {
            if (it->first == i) {
                failures.erase(it);
                break;
            }
        }
        if (error)
            failures.emplace_back(i, std::move(*error));
    }
    // The failure of the first declared field, as the document reader reports it.
    bool report(DecodeError& err)
    {
        if (failures.empty())
            return true;
        auto first = failures.begin();
        for (auto it = failures.begin(); it != failures.end(); ++it) {
            if (it->first < first->first)
                first = it;
        }
        err = std::move(first->second);
        return false;
    }
};

// The fields a key stands for: usually one, two or more only in a record with twin names.
template <IsRecord R>
int fieldsForKey(const RecordTable<R>& table, const TextReader::StringText& key, std::size_t hint,
    std::array<std::pair<std::size_t, KeyMatch>, RecordTable<R>::count>& found)
{
    constexpr std::size_t n = RecordTable<R>::count;
    // The server writes the fields in their declared order: the one after the last is tried first.
    if (!table.hasTwins && key.plain() && hint < n && table.sizes[hint] == key.size()
        && std::memcmp(table.names[hint], key.begin, std::size_t(key.size())) == 0) {
        found[0] = { hint, KeyMatch::Exact };
        return 1;
    }
    const QString text = key.plain() ? QString() : keyText(key);
    int count = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const KeyMatch match
            = key.plain() ? matchKey(key, table.names[i], table.sizes[i]) : matchKey(text, table.names[i]);
        if (match == KeyMatch::None)
            continue;
        found[std::size_t(count++)] = { i, match };
        if (!table.hasTwins)
            break;
    }
    return count;
}

// One member's value into the field it won, again from the same place for a twin.
template <IsRecord R, std::size_t N> bool readMember(TextReader& r, R& out, std::size_t i, MemberState<N>& state)
{
    const auto& table = RecordTable<R>::get();
    if (r.peek() == TextReader::Kind::Null) {
        table.clearers[i](out);
        state.setFailure(i, nullptr);
        return r.readLiteral(TextReader::Kind::Null);
    }
    DecodeError fieldError;
    if (table.readers[i](r, out, fieldError)) {
        state.setFailure(i, nullptr);
        return true;
    }
    if (r.failed())
        return false;
    json::detail::prefix(fieldError, QString::fromLatin1(table.names[i]));
    state.setFailure(i, &fieldError);
    return true;
}

} // namespace detail

template <IsRecord R> bool read(TextReader& r, R& out, DecodeError& err)
{
    using Table = detail::RecordTable<R>;
    if (r.peek() != TextReader::Kind::Object)
        return refuse(r, err, "an object");
    const Table& table = Table::get();
    out = R {};
    if (!r.enterObject())
        return false;
    detail::MemberState<Table::count> state;
    std::array<std::pair<std::size_t, KeyMatch>, Table::count> found {};
    std::size_t hint = 0;
    bool first = true;
    TextReader::StringText key;
    while (r.nextMember(key, first)) {
        const int matches = detail::fieldsForKey(table, key, hint, found);
        const TextReader::Mark value = r.mark();
        bool consumed = false;
        for (int m = 0; m < matches; ++m) {
            const auto [i, match] = found[std::size_t(m)];
            hint = i + 1;
            if (!state.takes(i, match, key))
                continue;
            if (consumed)
                r.rewind(value);
            consumed = true;
            if (!detail::readMember(r, out, i, state))
                return false;
        }
        if (!consumed && !r.skipValue())
            return false;
    }
    if (r.failed())
        return false;
    return state.report(err);
}

template <class T> bool read(TextReader& r, JsonList<T>& out, DecodeError& err)
{
    if (r.peek() != TextReader::Kind::Array)
        return refuse(r, err, "an array");
    if (!r.enterArray())
        return false;
    JsonList<T> items;
    bool first = true;
    for (qsizetype i = 0; r.nextElement(first); ++i) {
        T item {};
        if (r.peek() == TextReader::Kind::Null) {
            if (!r.readLiteral(TextReader::Kind::Null))
                return false;
        } else if (!read(r, item, err)) {
            if (r.failed())
                return false;
            json::detail::prefix(err, QStringLiteral("[%1]").arg(i));
            skipRestOfArray(r, first);
            return false;
        }
        items.append(std::move(item));
    }
    if (r.failed())
        return false;
    items.setPresent(true);
    out = std::move(items);
    return true;
}

template <class T> bool read(TextReader& r, std::optional<T>& out, DecodeError& err)
{
    if (r.peek() == TextReader::Kind::Null) {
        out.reset();
        return r.readLiteral(TextReader::Kind::Null);
    }
    T value {};
    if (!read(r, value, err))
        return false;
    out = std::move(value);
    return true;
}

// A whole text into a value: nullopt when it is not JSON or does not fit, the reason in `error`.
template <class T> std::optional<T> fromText(QByteArrayView text, DecodeError* error)
{
    TextReader r(text);
    DecodeError err;
    std::optional<T> result;
    if (r.beginDocument()) {
        T value {};
        const bool fits = read(r, value, err);
        if (r.endDocument() && fits)
            result = std::move(value);
    }
    if (r.failed())
        err = DecodeError { QString(), r.syntaxError() };
    if (!result && error)
        *error = std::move(err);
    return result;
}

} // namespace velmora::json::text
