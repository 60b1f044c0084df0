/*
 * Walks JSON text from front to back without building a tree, moving m_pos over one token or value
 * at a time. A caller runs beginDocument, enters a container, loops with nextMember or nextElement
 * while consuming one value per turn, and finishes with endDocument. Strings come back as views
 * into the text and are decoded only by toQString. The first fault is kept with its offset;
 * because the loops return false both at a closing bracket and on a fault, callers check failed()
 * afterwards.
 */
#include "json/TextReader.h"

#include <QByteArray>

#include <cstdint>

namespace velmora::json {

namespace {

// QJsonDocument refuses deeper texts.
constexpr int kNestingLimit = 1024;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool fourHexDigits(const char* p)
{
    return hexDigit(p[0]) >= 0 && hexDigit(p[1]) >= 0 && hexDigit(p[2]) >= 0 && hexDigit(p[3]) >= 0;
}

// The four characters must have passed fourHexDigits, as a -1 from hexDigit would spoil the
// result. "00E9" gives 14 << 4 | 9 = 0xE9.
char16_t hexUnit(const char* p)
{
    return char16_t((hexDigit(p[0]) << 12) | (hexDigit(p[1]) << 8) | (hexDigit(p[2]) << 4) | hexDigit(p[3]));
}

// Eight bytes at once: none of them is a quote, a backslash or above 0x7F.
bool plainWord(const char* p)
{
    constexpr uint64_t ones = 0x0101010101010101ULL;
    constexpr uint64_t highs = 0x8080808080808080ULL;
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    // XOR with a word of repeated quotes turns a quote byte into zero, and subtracting one from a
    // zero byte sets its high bit, which ~v lets through. A borrow can mark a further byte, but
    // only when a real zero lies below it, so testing the whole word against 0 stays right. The
    // caller must have eight readable bytes at p; memcpy lets p be unaligned.
    const auto hasZeroByte = [](uint64_t v) { return (v - ones) & ~v & highs; };
    return ((w & highs) | hasZeroByte(w ^ (ones * '"')) | hasZeroByte(w ^ (ones * '\\'))) == 0;
}

bool plainByte(char c)
{
    return c != '"' && c != '\\' && static_cast<unsigned char>(c) < 0x80;
}

bool continuation(const char* p)
{
    return (static_cast<unsigned char>(*p) & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at p (no overlong forms, no surrogates, nothing
// above U+10FFFF, as Qt's decoder requires), 0 when it is not one.
int utf8Length(const char* p, const char* end)
{
    const auto lead = static_cast<unsigned char>(p[0]);
    // 0x80 to 0xBF are continuation bytes, 0xC0 and 0xC1 could only start overlong forms, and
    // leads above 0xF4 would pass U+10FFFF.
    if (lead < 0xC2 || lead > 0xF4)
        return 0;
    const int length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (end - p < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if (!continuation(p + i))
            return 0;
    }
    const auto second = static_cast<unsigned char>(p[1]);
    // The second byte settles the edges of the range: E0 A0 starts at U+0800, ED A0 would start
    // the surrogates at U+D800, F0 90 starts at U+10000 and F4 90 would be U+110000.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) || (lead == 0xF0 && second < 0x90)
        || (lead == 0xF4 && second >= 0x90))
        return 0;
    return length;
}

// Decodes one checked UTF-8 sequence into `out`; the number of bytes it took.
int decodeUtf8(const char* p, char16_t*& out)
{
    // Reads the continuation bytes without a bounds check, relying on utf8Length having accepted
    // the sequence when readString scanned it.
    const auto lead = static_cast<unsigned char>(p[0]);
    const auto cont = [p](int i) { return char32_t(static_cast<unsigned char>(p[i]) & 0x3F); };
    if (lead < 0xE0) {
        *out++ = char16_t(((lead & 0x1F) << 6) | cont(1));
        return 2;
    }
    if (lead < 0xF0) {
        *out++ = char16_t(((lead & 0x0F) << 12) | (cont(1) << 6) | cont(2));
        return 3;
    }
    // Code points above U+FFFF need a surrogate pair. F0 9F 98 80 gives 0x1F600; less 0x10000 that
    // is 0xF600, whose upper bits make 0xD83D and lower ten bits 0xDE00.
    const char32_t code = ((lead & 0x07) << 18) | (cont(1) << 12) | (cont(2) << 6) | cont(3);
    *out++ = char16_t(0xD800 + ((code - 0x10000) >> 10));
    *out++ = char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
    return 4;
}

char16_t escaped(char c)
{
    switch (c) {
    case 'b':
        return u'\b';
    case 'f':
        return u'\f';
    case 'n':
        return u'\n';
    case 'r':
        return u'\r';
    case 't':
        return u'\t';
    default:
        // Covers the quote, backslash and slash. The unsigned cast keeps a byte such as 0xE9 at
        // U+00E9 instead of sign-extending it.
        return char16_t(static_cast<unsigned char>(c)); // any other escaped byte: its own code
    }
}

// -?[0-9]+ that fits 64 bits, as QByteArray::toLongLong reads it.
bool wholeLiteral(const char* p, const char* end, qint64& out)
{
    const bool negative = p < end && *p == '-';
    if (negative)
        ++p;
    if (p == end)
        return false;
    uint64_t value = 0;
    for (; p < end; ++p) {
        if (!isDigit(*p))
            return false;
        const auto digit = uint64_t(*p - '0');
        // Tested before multiplying, so value never wraps. With 1844674407370955161 so far, a
        // digit 5 still fits, being exactly UINT64_MAX, while 6 is refused.
        if (value > (UINT64_MAX - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    // The negative side reaches one further than the positive: -9223372036854775808 fits,
    // +9223372036854775808 does not.
    constexpr uint64_t limit = uint64_t(1) << 63;
    if (value > (negative ? limit : limit - 1))
        return false;
    // Negating in unsigned arithmetic avoids signed overflow for a magnitude of 2^63.
    out = negative ? qint64(0 - value) : qint64(value);
    return true;
}

} // namespace

bool TextReader::fail(const char* what)
{
    // Later calls, made while callers unwind, do not replace the first message. Only the pointer
    // is kept, so the text passed must outlive the reader; the callers here pass literals. The
    // offset comes from m_pos, so a caller that scanned ahead moves m_pos to the fault first.
    if (!m_failed) {
        m_failed = true;
        m_error = what;
        m_errorOffset = m_pos - m_begin;
    }
    return false;
}

QString TextReader::syntaxError() const
{
    return QStringLiteral("not JSON: %1 at %2").arg(QLatin1StringView(m_error ? m_error : "?")).arg(m_errorOffset);
}

bool TextReader::beginDocument()
{
    // A UTF-8 byte order mark is stepped over, but still counts in error offsets, which are
    // measured from m_begin.
    if (m_end - m_pos >= 3 && std::memcmp(m_pos, "\xEF\xBB\xBF", 3) == 0)
        m_pos += 3;
    const Kind kind = peek();
    return kind == Kind::Object || kind == Kind::Array || fail("an object or an array was expected");
}

bool TextReader::endDocument()
{
    skipWhitespace();
    return m_pos == m_end || fail("garbage after the value");
}

bool TextReader::enter()
{
    ++m_pos;
    // The matching decrement is in nextMember and nextElement when they consume the closing
    // bracket, so a container has to be looped to its end for the depth to balance. The limit also
    // bounds the recursion of skipValue.
    return ++m_depth <= kNestingLimit || fail("too deeply nested");
}

bool TextReader::enterObject()
{
    return peek() == Kind::Object ? enter() : fail("an object was expected");
}

bool TextReader::enterArray()
{
    return peek() == Kind::Array ? enter() : fail("an array was expected");
}

// On true the cursor stands after the colon, and the caller must consume the value before calling
// again. The caller sets first to true on entering the object; it is cleared here.
bool TextReader::nextMember(StringText& key, bool& first)
{
    skipWhitespace();
    const bool wasFirst = first;
    first = false;
    if (m_pos < m_end && *m_pos == '}' && wasFirst) {
        ++m_pos;
        --m_depth;
        return false;
    }
    if (!wasFirst) {
        if (m_pos < m_end && *m_pos == '}') {
            ++m_pos;
            --m_depth;
            return false;
        }
        if (m_pos >= m_end || *m_pos != ',')
            return fail("',' or '}' was expected");
        ++m_pos;
        skipWhitespace();
    }
    // Also reached after a comma, so {"a":1,} fails here: a closing brace is accepted only in
    // place of a comma or as the first token.
    if (m_pos >= m_end || *m_pos != '"')
        return fail("a key was expected");
    if (!readString(key))
        return false;
    return expect(':') || fail("':' was expected");
}

bool TextReader::nextElement(bool& first)
{
    skipWhitespace();
    const bool wasFirst = first;
    first = false;
    if (m_pos < m_end && *m_pos == ']' && wasFirst) {
        ++m_pos;
        --m_depth;
        return false;
    }
    // No separator precedes the first element. Whether a value really follows is left to the read
    // of it, which is also where the missing value in [1,] is found.
    if (wasFirst)
        return true;
    if (m_pos < m_end && *m_pos == ']') {
        ++m_pos;
        --m_depth;
        return false;
    }
    if (m_pos >= m_end || *m_pos != ',')
        return fail("',' or ']' was expected");
    ++m_pos;
    return true;
}

// Gives a view of the raw bytes between the quotes, escapes still in place, so the JSON text must
// outlive it. m_pos moves past the text only on success; on a bad escape or bad UTF-8 it is set to
// the fault.
bool TextReader::readString(StringText& out)
{
    if (peek() != Kind::String)
        return fail("a text was expected");
    const char* p = m_pos + 1;
    out.begin = p;
    out.escaped = false;
    out.ascii = true;
    for (;;) {
        // Eight bytes at a time while that many remain; the loop below takes the tail and finds
        // the exact byte that stopped the word test.
        while (m_end - p >= 8 && plainWord(p))
            p += 8;
        while (p < m_end && plainByte(*p))
            ++p;
        if (p >= m_end)
            return fail("unterminated text");
        if (*p == '"')
            break;
        if (*p == '\\') {
            out.escaped = true;
            const char* escape = p + 1;
            if (escape >= m_end)
                return fail("unterminated text");
            // Qt takes any other escaped byte, even one above 0x7F, as the character of that
            // code (so the bytes after it must stand as UTF-8 on their own).
            if (*escape == 'u') {
                // Five bytes are needed from here: the u and its four digits.
                if (m_end - escape < 5 || !fourHexDigits(escape + 1)) {
                    m_pos = escape;
                    return fail("a bad \\u escape");
                }
                p = escape + 5;
            } else {
                // Stepping over the backslash and its byte together keeps an escaped quote from
                // ending the text.
                p = escape + 1;
            }
            continue;
        }
        out.ascii = false;
        const int length = utf8Length(p, m_end);
        if (length == 0) {
            m_pos = p;
            return fail("not UTF-8");
        }
        p += length;
    }
    out.end = p;
    m_pos = p + 1;
    return true;
}

QString TextReader::toQString(const StringText& text)
{
    // Without escapes the bytes can be converted in one go. The loop below looks ahead without
    // bounds checks, so text must come from a successful readString.
    if (!text.escaped)
        return text.ascii ? QString::fromLatin1(text.begin, text.size()) : QString::fromUtf8(text.begin, text.size());
    // Every byte gives at most one UTF-16 unit.
    QString out(text.size(), Qt::Uninitialized);
    char16_t* const start = reinterpret_cast<char16_t*>(out.data());
    char16_t* d = start;
    const char* p = text.begin;
    while (p < text.end) {
        const char c = *p;
        if (plainByte(c)) {
            *d++ = char16_t(c);
            ++p;
        } else if (c == '\\') {
            // Each such escape writes one unit as it stands, so two escapes that spell a surrogate
            // pair form the pair without further work.
            if (p[1] == 'u') {
                *d++ = hexUnit(p + 2);
                p += 6;
            } else {
                *d++ = escaped(p[1]);
                p += 2;
            }
        } else {
            p += decodeUtf8(p, d);
        }
    }
    // Cuts the string to the units written: a six-byte u-escape gives one unit, a four-byte
    // sequence two.
    out.resize(d - start);
    return out;
}

bool TextReader::readNumber(Number& out)
{
    skipWhitespace();
    const char* const start = m_pos;
    const char* p = start;
    bool whole = true; // Qt's test: no exponent, and a fraction of zeros only
    if (p < m_end && *p == '-')
        ++p;
    // A leading zero ends the whole part, so 012 reads as 0 and the digits left over fail at the
    // next separator check.
    if (p < m_end && *p == '0') {
        ++p;
    } else {
        while (p < m_end && isDigit(*p))
            ++p;
    }
    if (p < m_end && *p == '.') {
        ++p;
        for (; p < m_end && isDigit(*p); ++p)
            whole = whole && *p == '0';
    }
    if (p < m_end && (*p == 'e' || *p == 'E')) {
        whole = false;
        ++p;
        if (p < m_end && (*p == '-' || *p == '+'))
            ++p;
        while (p < m_end && isDigit(*p))
            ++p;
    }
    // The top value is an object or an array, so a bracket or brace must still follow any number.
    if (p >= m_end)
        return fail("the text ends inside a number");
    // Keeps integers that a double would round: 9007199254740993 stays intact in integer while
    // value becomes 9007199254740992. 1.0 passes the whole test but not wholeLiteral, because of
    // its point, and goes on to the conversion below.
    if (whole && wholeLiteral(start, p, out.integer)) {
        out.exact = true;
        out.value = double(out.integer);
        m_pos = p;
        return true;
    }
    // Qt's own conversion, so that the same numbers are refused (out of range, or so small that
    // they would read as zero) and the same values come out.
    bool ok = false;
    const double d = QByteArray::fromRawData(start, p - start).toDouble(&ok);
    if (!ok)
        return fail("not a number");
    out.exact = false;
    // A whole value is kept as an integer, so -0 reads as 0.
    constexpr double limit = 9223372036854775808.0;
    // The range is tested before the cast, which is undefined for a double outside 64 bits; 2^63
    // itself is excluded since qint64 ends one below it.
    out.value = d >= -limit && d < limit && qint64(d) == d ? double(qint64(d)) : d;
    m_pos = p;
    return true;
}

bool TextReader::readLiteral(Kind kind)
{
    const char* word = kind == Kind::True ? "true" : kind == Kind::False ? "false" : "null";
    const auto length = qsizetype(std::strlen(word));
    skipWhitespace();
    // What follows the word is not looked at: nullx passes here and fails at the next separator
    // check.
    if (m_end - m_pos < length || std::memcmp(m_pos, word, size_t(length)) != 0)
        return fail("not a value");
    m_pos += length;
    return true;
}

bool TextReader::skipContainer(bool object)
{
    bool first = true;
    if (object) {
        if (!enterObject())
            return false;
        StringText key;
        while (nextMember(key, first)) {
            if (!skipValue())
                return false;
        }
    } else {
        if (!enterArray())
            return false;
        while (nextElement(first)) {
            if (!skipValue())
                return false;
        }
    }
    return !m_failed;
}

// Skipping checks syntax as strictly as reading, so a malformed value under an unknown key still
// fails the text. Strings are scanned but not decoded, and containers recurse through
// skipContainer.
bool TextReader::skipValue()
{
    switch (const Kind kind = peek()) {
    case Kind::Object:
        return skipContainer(true);
    case Kind::Array:
        return skipContainer(false);
    case Kind::String: {
        StringText text;
        return readString(text);
    }
    case Kind::True:
    case Kind::False:
    case Kind::Null:
        return readLiteral(kind);
    case Kind::Number: {
        Number number;
        return readNumber(number);
    }
    case Kind::End:
        break;
    }
    return fail("a value was expected");
}

} // namespace velmora::json
