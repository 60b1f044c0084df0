#pragma once

// A cursor over JSON text (UTF-8) that reads one value at a time straight from the bytes, so that
// records are filled without a parsed document in between. It accepts and refuses exactly what
// QJsonDocument::fromJson does (the same lenient escapes, the same number rules, the same nesting
// limit, a leading byte-order mark skipped) and yields the same texts, so that a record reads the
// same either way.

#include <QByteArrayView>
#include <QString>

#include <cstring>

namespace velmora::json {

class TextReader {
public:
    explicit TextReader(QByteArrayView text)
        : m_begin(text.data())
        , m_pos(text.data())
        , m_end(text.data() + text.size())
    {
    }

    enum class Kind : char { Object, Array, String, Number, True, False, Null, End };

    // The span of a string's content between its quotes, already checked.
    struct StringText {
        const char* begin = nullptr;
        const char* end = nullptr;
        bool escaped = false; // holds a backslash escape
        bool ascii = true; // holds only bytes below 0x80
        qsizetype size() const { return end - begin; }
        bool plain() const { return ascii && !escaped; }
    };

    // A number as Qt's parser keeps it: the double value, and the exact integer when the
    // literal was a whole number that fits 64 bits.
    struct Number {
        double value = 0;
        qint64 integer = 0;
        bool exact = false;
    };

    // The top level: an optional byte-order mark and whitespace, then an object or an array.
    bool beginDocument();
    // Only whitespace may follow the top value.
    bool endDocument();

    // The kind of the next value, after whitespace; nothing is consumed.
    Kind peek()
    {
        skipWhitespace();
        return m_pos < m_end ? kindOf(*m_pos) : Kind::End;
    }

    // Objects: enterObject() consumes '{'; nextMember() then gives each key in turn (the cursor
    // before its value) and false at the closing '}' or on a syntax failure.
    bool enterObject();
    bool nextMember(StringText& key, bool& first);
    // Arrays: enterArray() consumes '['; nextElement() is true before each element.
    bool enterArray();
    bool nextElement(bool& first);

    bool readString(StringText& out);
    bool readNumber(Number& out);
    // true, false or null, as peek() announced it.
    bool readLiteral(Kind kind);
    // Consumes any value, checking it as the parser would.
    bool skipValue();

    // The text of a string as Qt makes it: escapes decoded, and (as QString::fromUtf8 does) a
    // leading byte-order mark dropped from a string without escapes.
    static QString toQString(const StringText& text);

    // Where the cursor stands, to read one value again (a key that fits two fields).
    struct Mark {
        const char* pos;
        int depth;
    };
    Mark mark() const { return { m_pos, m_depth }; }
    void rewind(Mark m)
    {
        m_pos = m.pos;
        m_depth = m.depth;
    }

    bool failed() const { return m_failed; }
    // "not JSON: <what> at <offset>".
    QString syntaxError() const;

    // The raw bytes of the values read between two marks.
    QByteArrayView between(const char* from) const { return QByteArrayView(from, m_pos - from); }
    const char* position() const { return m_pos; }

private:
    static Kind kindOf(char c)
    {
        switch (c) {
        case '{':
            return Kind::Object;
        case '[':
            return Kind::Array;
        case '"':
            return Kind::String;
        case 't':
            return Kind::True;
        case 'f':
            return Kind::False;
        case 'n':
            return Kind::Null;
        default:
            return Kind::Number;
        }
    }
    void skipWhitespace()
    {
        while (m_pos < m_end && (*m_pos == ' ' || *m_pos == '\n' || *m_pos == '\r' || *m_pos == '\t'))
            ++m_pos;
    }
    bool expect(char c)
    {
        skipWhitespace();
        if (m_pos < m_end && *m_pos == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    bool enter();
    bool skipContainer(bool object);
    bool fail(const char* what);

    const char* m_begin;
    const char* m_pos;
    const char* m_end;
    int m_depth = 0;
    bool m_failed = false;
    const char* m_error = nullptr;
    qsizetype m_errorOffset = 0;
};

} // namespace velmora::json
