#pragma once

#include <QString>

namespace velmora::json {

// Why a decoding failed: the path of the field and what was wrong.
struct DecodeError {
    QString path;
    QString reason;
    QString toString() const { return path.isEmpty() ? reason : path + QStringLiteral(": ") + reason; }
};

namespace detail {

// Puts a field name or a list index in front of the path of an inner failure.
inline void prefix(DecodeError& err, const QString& head)
{
    err.path = err.path.isEmpty()               ? head
        : err.path.startsWith(QLatin1Char('[')) ? head + err.path
                                                : head + QLatin1Char('.') + err.path;
}

// The reasons shared by both readers, so that a value refused by one is refused in the same words
// by the other.
bool wrongType(DecodeError& err, const char* expected);
// A number read for a whole-number field: whole and within [min, max], or the reason why not.
bool wholeNumberInRange(double value, qint64 min, qint64 max, DecodeError& err);

} // namespace detail

} // namespace velmora::json
