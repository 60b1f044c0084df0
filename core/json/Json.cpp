#include "json/Json.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace velmora::json {

namespace {

using detail::wrongType;

// Serves the int and qint64 decoders. The range is checked on the double before any conversion, so
// the cast to qint64 below cannot overflow. A number written 3.0 is read as 3, while 3.5 is
// refused.
bool decodeInteger(const QJsonValue& v, qint64 min, qint64 max, qint64& out, DecodeError& err)
{
    if (!v.isDouble())
        return wrongType(err, "a number");
    const double d = v.toDouble();
    if (!detail::wholeNumberInRange(d, min, max, err))
        return false;
    // toInteger returns the whole number the value holds; the cast double is only its fallback.
    out = v.toInteger(qint64(d));
    return true;
}

// Readers compare it as a prefix, so "0001-01-01T00:00:00.000Z" counts as empty too. Both
// formatters write it for an invalid value.
const QLatin1StringView kZeroDate("0001-01-01T00:00:00");

// The zone written after the time of day: Z, +hh:mm, -hh:mm, +hhmm, or none.
enum class Zone { None, Utc, Offset };

// Looks for a sign only after the T, because the hyphens of the date would otherwise pass for a
// negative offset. "2024-05-01T10:00:00-03:00" gives Offset through its last hyphen; "2024-05-01"
// has no T and gives None.
Zone zoneOf(const QString& text)
{
    const qsizetype t = text.indexOf(QLatin1Char('T'));
    if (t < 0)
        return Zone::None;
    if (text.endsWith(QLatin1Char('Z')) || text.endsWith(QLatin1Char('z')))
        return Zone::Utc;
    for (qsizetype i = t + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('+') || c == QLatin1Char('-'))
            return Zone::Offset;
    }
    return Zone::None;
}

void appendEscaped(QByteArray& out, const QString& s)
{
    static const char* hex = "0123456789abcdef";
    out += '"';
    const QByteArray utf8 = s.toUtf8();
    for (char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xF];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

} // namespace

// The result is false in every case, so that a decoder can fill in the reason and fail in one
// return statement.
bool detail::wrongType(DecodeError& err, const char* expected)
{
    err.reason = QStringLiteral("%1 was expected").arg(QLatin1StringView(expected));
    return false;
}

// NaN fails the first comparison because it equals nothing, and an infinity fails the bounds. The
// bounds are compared as doubles, so pass ones a double holds exactly, as the int limits and 2^53
// are.
bool detail::wholeNumberInRange(double value, qint64 min, qint64 max, DecodeError& err)
{
    if (std::trunc(value) == value && value >= double(min) && value <= double(max))
        return true;
    err.reason = QStringLiteral("%1 is not a whole number in range").arg(value);
    return false;
}

bool detail::civilDateTimeFromText(const QString& text, CivilDateTime& out, DecodeError& err)
{
    const auto parsed = parseCivilDateTime(text);
    // Only nullopt is a failure. An empty text or the zero date comes back as a present but empty
    // value and is accepted.
    if (!parsed) {
        err.reason = QStringLiteral("\"%1\" is not an ISO 8601 date-time").arg(text);
        return false;
    }
    out = *parsed;
    return true;
}

bool detail::dateTimeFromText(const QString& text, QDateTime& out, DecodeError& err)
{
    const auto parsed = parseDateTime(text);
    if (!parsed) {
        err.reason = QStringLiteral("\"%1\" is not an ISO 8601 date-time").arg(text);
        return false;
    }
    out = *parsed;
    return true;
}

// Goes through 64 bits so that a number too large for int is refused with a reason; after the
// range check the narrowing loses nothing.
bool decodeValue(const QJsonValue& v, int& out, DecodeError& err)
{
    qint64 wide = 0;
    if (!decodeInteger(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), wide, err))
        return false;
    out = int(wide);
    return true;
}

bool decodeValue(const QJsonValue& v, qint64& out, DecodeError& err)
{
    // Doubles carry 53 bits exactly; beyond that a whole number cannot be told apart.
    constexpr qint64 limit = (qint64(1) << 53);
    return decodeInteger(v, -limit, limit, out, err);
}

bool decodeValue(const QJsonValue& v, double& out, DecodeError& err)
{
    if (!v.isDouble())
        return wrongType(err, "a number");
    out = v.toDouble();
    return true;
}

// Nothing is converted: the number 1 and the text "true" are both refused.
bool decodeValue(const QJsonValue& v, bool& out, DecodeError& err)
{
    if (!v.isBool())
        return wrongType(err, "true or false");
    out = v.toBool();
    return true;
}

bool decodeValue(const QJsonValue& v, QString& out, DecodeError& err)
{
    if (!v.isString())
        return wrongType(err, "a text");
    out = v.toString();
    // encodeValue writes a null QString as JSON null, so a text that did arrive must not stay
    // null, or it would be sent back as null.
    if (out.isNull())
        out = QLatin1StringView("");
    return true;
}

bool decodeValue(const QJsonValue& v, CivilDateTime& out, DecodeError& err)
{
    if (!v.isString())
        return wrongType(err, "a date-time text");
    return detail::civilDateTimeFromText(v.toString(), out, err);
}

bool decodeValue(const QJsonValue& v, QDateTime& out, DecodeError& err)
{
    if (!v.isString())
        return wrongType(err, "a date-time text");
    return detail::dateTimeFromText(v.toString(), out, err);
}

// Cannot fail: the value is kept as it came. Inside a record a null does not get this far, since
// decodeObject skips it.
bool decodeValue(const QJsonValue& v, QJsonValue& out, DecodeError&)
{
    out = v;
    return true;
}

QJsonValue encodeValue(int v)
{
    return QJsonValue(v);
}
QJsonValue encodeValue(qint64 v)
{
    return QJsonValue(v);
}
QJsonValue encodeValue(double v)
{
    return QJsonValue(v);
}
QJsonValue encodeValue(bool v)
{
    return QJsonValue(v);
}
QJsonValue encodeValue(const QString& v)
{
    return v.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(v);
}
QJsonValue encodeValue(const QDateTime& v)
{
    return QJsonValue(formatDateTime(v));
}
QJsonValue encodeValue(const QJsonValue& v)
{
    return v.isUndefined() ? QJsonValue(QJsonValue::Null) : v;
}
QJsonValue encodeValue(const CivilDateTime& v)
{
    return QJsonValue(formatCivilDateTime(v));
}

namespace {

// A code unit of a QStringView or a QLatin1StringView.
template <class View> char16_t unit(View text, qsizetype pos)
{
    return char16_t(text[pos].unicode());
}

bool isDigitUnit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Reads `count` digits at `pos`; -1 when any is not a digit.
template <class View> int digits(View text, qsizetype pos, int count)
{
    if (pos + count > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = unit(text, pos + i);
        if (!isDigitUnit(c))
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The parts of the usual shape, read without Qt's general parser: yyyy-MM-ddTHH:mm:ss, an
// optional fraction of any length (milliseconds kept, the rest dropped), then Z, +hh:mm, +hhmm
// or nothing. nullopt for any other shape.
struct IsoParts {
    QDate date;
    QTime time;
    Zone zone = Zone::None;
    // Seconds east of UTC, set only with Zone::Offset: "-03:30" gives -(3 * 3600 + 30 * 60) =
    // -12600.
    int offsetSeconds = 0;
};

template <class View> std::optional<IsoParts> readCommonIso(View view)
{
    const auto t = [view](qsizetype i) { return unit(view, i); };
    if (view.size() < 19 || t(4) != u'-' || t(7) != u'-' || (t(10) != u'T' && t(10) != u' ') || t(13) != u':'
        || t(16) != u':')
        return std::nullopt;
    const int year = digits(view, 0, 4), month = digits(view, 5, 2), day = digits(view, 8, 2);
    const int hour = digits(view, 11, 2), minute = digits(view, 14, 2), second = digits(view, 17, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0)
        return std::nullopt;
    qsizetype pos = 19;
    int msec = 0;
    if (pos < view.size() && t(pos) == u'.') {
        ++pos;
        int kept = 0;
        const qsizetype start = pos;
        while (pos < view.size() && QChar(t(pos)).isDigit()) {
            if (kept < 3) {
                msec = msec * 10 + (t(pos) - u'0');
                ++kept;
            }
            ++pos;
        }
        if (pos == start)
            return std::nullopt;
        while (kept++ < 3)
            msec *= 10;
    }
    IsoParts parts { QDate(year, month, day), QTime(hour, minute, second, msec) };
    if (!parts.date.isValid() || !parts.time.isValid())
        return std::nullopt;
    if (pos == view.size())
        return parts;
    if ((t(pos) == u'Z' || t(pos) == u'z') && pos + 1 == view.size()) {
        parts.zone = Zone::Utc;
        return parts;
    }
    if (t(pos) != u'+' && t(pos) != u'-')
        return std::nullopt;
    const int sign = t(pos) == u'-' ? -1 : 1;
    const int offsetHours = digits(view, pos + 1, 2);
    const bool colon = pos + 3 < view.size() && t(pos + 3) == u':';
    const int offsetMinutes = digits(view, pos + (colon ? 4 : 3), 2);
    if (offsetHours < 0 || offsetMinutes < 0 || pos + (colon ? 6 : 5) != view.size())
        return std::nullopt;
    parts.zone = Zone::Offset;
    parts.offsetSeconds = sign * (offsetHours * 3600 + offsetMinutes * 60);
    return parts;
}

template <class View> std::optional<QDateTime> parseCommonIso(View view)
{
    const auto parts = readCommonIso(view);
    if (!parts)
        return std::nullopt;
    switch (parts->zone) {
    case Zone::None:
        return QDateTime(parts->date, parts->time);
    case Zone::Utc:
        return QDateTime(parts->date, parts->time, Qt::UTC);
    case Zone::Offset:
        break;
    }
    return QDateTime(parts->date, parts->time, Qt::OffsetFromUTC, parts->offsetSeconds).toLocalTime();
}

// "yyyy-MM-dd" alone.
QDate readIsoDate(QStringView t)
{
    // The exact length keeps a date followed by a time out of here; the caller hands that to
    // readCommonIso. Every refusal is an invalid QDate.
    if (t.size() != 10 || t[4] != u'-' || t[7] != u'-')
        return {};
    const int year = digits(t, 0, 4), month = digits(t, 5, 2), day = digits(t, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return {};
    return QDate(year, month, day);
}

} // namespace

std::optional<QDateTime> parseCommonDateTime(QLatin1StringView ascii)
{
    // QStringView::trimmed() on ASCII: the same characters go.
    const auto isSpace
        = [](QLatin1Char c) { return c.toLatin1() == ' ' || (c.toLatin1() >= '\t' && c.toLatin1() <= '\r'); };
    while (!ascii.isEmpty() && isSpace(ascii.front()))
        ascii = ascii.sliced(1);
    while (!ascii.isEmpty() && isSpace(ascii.back()))
        ascii.chop(1);
    if (ascii.isEmpty() || ascii.startsWith(kZeroDate))
        return QDateTime();
    return parseCommonIso(ascii);
}

std::optional<QDateTime> parseDateTime(const QString& raw)
{
    const QStringView text = QStringView(raw).trimmed();
    if (text.isEmpty() || text.startsWith(kZeroDate))
        return QDateTime();
    // The longest ISO 8601 date-time is some forty characters: a longer text is no date, and
    // Qt's parser would spend long on a large one.
    constexpr qsizetype kLongestDateText = 64;
    if (text.size() > kLongestDateText)
        return std::nullopt;
    if (auto common = parseCommonIso(text))
        return common;
    // Other ISO 8601 shapes go through Qt's parser, which reads at most milliseconds.
    QString trimmed = text.toString();
    const qsizetype dot = trimmed.indexOf(QLatin1Char('.'), trimmed.indexOf(QLatin1Char('T')) + 1);
    if (dot > 0) {
        qsizetype end = dot + 1;
        while (end < trimmed.size() && trimmed.at(end).isDigit())
            ++end;
        if (end - dot - 1 > 3)
            trimmed.remove(dot + 4, end - dot - 4);
    }
    QDateTime value = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!value.isValid()) {
        const QDate dateOnly = QDate::fromString(trimmed, Qt::ISODate);
        if (!dateOnly.isValid())
            return std::nullopt;
        value = dateOnly.startOfDay();
    }
    switch (zoneOf(trimmed)) {
    case Zone::Utc:
        return value.toUTC();
    case Zone::Offset:
        return value.toLocalTime();
    case Zone::None:
        return value;
    }
    return value;
}

QString formatDateTime(const QDateTime& value)
{
    if (!value.isValid())
        return QString(kZeroDate);
    QString text = value.toString(
        value.time().msec() != 0 ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz") : QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    switch (value.timeSpec()) {
    case Qt::UTC:
        text += QLatin1Char('Z');
        break;
    case Qt::OffsetFromUTC:
    case Qt::TimeZone: {
        const int offset = value.offsetFromUtc();
        const int minutes = std::abs(offset) / 60;
        text += QStringLiteral("%1%2:%3")
                    .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                    .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                    .arg(minutes % 60, 2, 10, QLatin1Char('0'));
        break;
    }
    case Qt::LocalTime:
        break;
    }
    return text;
}

std::optional<CivilDateTime> parseCivilDateTime(const QString& raw)
{
    const QStringView text = QStringView(raw).trimmed();
    if (text.isEmpty() || text.startsWith(kZeroDate))
        return CivilDateTime {};
    if (const QDate day = readIsoDate(text); day.isValid())
        return CivilDateTime::midnightOf(day);
    const auto parts = readCommonIso(text);
    if (!parts)
        return std::nullopt;
    return CivilDateTime { parts->date, parts->time };
}

QString formatCivilDateTime(const CivilDateTime& value)
{
    if (!value.isValid())
        return QString(kZeroDate);
    return value.date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T')
        + value.time.toString(value.time.msec() != 0 ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
}

// An absent key gives Undefined, which differs from a key holding null. When several keys match
// only without regard to case, the first one in the object's own order wins.
QJsonValue lookup(const QJsonObject& obj, QLatin1StringView key)
{
    const auto exact = obj.constFind(key);
    if (exact != obj.constEnd())
        return exact.value();
    for (auto it = obj.constBegin(); it != obj.constEnd(); ++it) {
        if (it.key().compare(key, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return QJsonValue(QJsonValue::Undefined);
}

std::optional<QJsonValue> parseJsonText(const QByteArray& text, DecodeError& err)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        // The position counts bytes of `text`. The path is left alone, since the failure belongs
        // to no field.
        err.reason = QStringLiteral("not JSON: %1 at %2").arg(parseError.errorString()).arg(parseError.offset);
        return std::nullopt;
    }
    if (doc.isArray())
        return QJsonValue(doc.array());
    return QJsonValue(doc.object());
}

// Called before each key, value and opening bracket to decide on the comma. In {"a":1,"b":2} the
// key a finds m_first set and writes none, the value 1 finds m_afterKey set and writes none, and
// the key b finds neither and writes one.
void OrderedWriter::separate()
{
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_first)
        m_out += ',';
    m_first = false;
}

// Exactly one value, object or array must follow, since m_afterKey stays set until the next
// separate() call and suppresses its comma.
void OrderedWriter::key(const char* name)
{
    separate();
    appendEscaped(m_out, QString::fromLatin1(name));
    m_out += ':';
    m_afterKey = true;
}

void OrderedWriter::value(const QJsonValue& v)
{
    separate();
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        m_out += "null";
        break;
    case QJsonValue::Bool:
        m_out += v.toBool() ? "true" : "false";
        break;
    case QJsonValue::String:
        appendEscaped(m_out, v.toString());
        break;
    case QJsonValue::Double: {
        const double d = v.toDouble();
        if (std::trunc(d) == d && std::abs(d) < 9007199254740992.0)
            m_out += QByteArray::number(qint64(d));
        else
            m_out += QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
        break;
    }
    case QJsonValue::Array:
    case QJsonValue::Object: {
        const QJsonDocument doc = v.isArray() ? QJsonDocument(v.toArray()) : QJsonDocument(v.toObject());
        m_out += doc.toJson(QJsonDocument::Compact);
        break;
    }
    }
    m_first = false;
}

} // namespace velmora::json
