#pragma once

// The two JSON readers held to the same answers: the direct reader every decoding uses and the
// reader through a QJsonDocument it replaced. Shared by the agreement fuzz target and the tests.

#include "FuzzRecords.h"

#include <QStringList>

namespace velmora::fuzz {

// Empty when both readers give the same: equal values written back the same (zones, nulls and
// empty texts included), or the same failure (the same path and reason; a text that is not JSON
// refused as such by both). Otherwise what differs.
template <class T> QString disagreement(const QByteArray& text)
{
    json::DecodeError direct;
    json::DecodeError reference;
    const auto a = json::fromJson<T>(text, &direct);
    const auto b = json::fromJsonThroughDocument<T>(text, &reference);
    if (a.has_value() != b.has_value()) {
        return QStringLiteral("direct reader: %1; document reader: %2")
            .arg(a ? QStringLiteral("fits") : direct.toString(), b ? QStringLiteral("fits") : reference.toString());
    }
    if (a) {
        if (!(*a == *b))
            return QStringLiteral("the values differ");
        const QByteArray written = json::toJson(*a);
        const QByteArray expected = json::toJson(*b);
        if (written != expected) {
            return QStringLiteral("the values are written differently: %1 / %2")
                .arg(QString::fromUtf8(written), QString::fromUtf8(expected));
        }
        return {};
    }
    const QLatin1StringView notJson("not JSON");
    const bool syntax = direct.reason.startsWith(notJson);
    if (syntax != reference.reason.startsWith(notJson) || direct.path != reference.path
        || (!syntax && direct.reason != reference.reason))
        return QStringLiteral("the failures differ: %1 / %2").arg(direct.toString(), reference.toString());
    return {};
}

// The record the agreement target's first byte picks: 2 r + 1 for a list of record r.
inline QString disagreementAt(int pick, const QByteArray& text)
{
    using Check = QString (*)(const QByteArray&);
#define VELMORA_FUZZ_AGREEMENT_(R) &disagreement<R>, &disagreement<JsonList<R>>,
    static constexpr Check checks[] = { VELMORA_FUZZ_RECORDS(VELMORA_FUZZ_AGREEMENT_) };
#undef VELMORA_FUZZ_AGREEMENT_
    constexpr int count = int(sizeof checks / sizeof checks[0]);
    return checks[pick % count](text);
}

inline int recordKinds()
{
    int count = 0;
#define VELMORA_FUZZ_COUNT_(R) count += 2;
    VELMORA_FUZZ_RECORDS(VELMORA_FUZZ_COUNT_)
#undef VELMORA_FUZZ_COUNT_
    return count;
}

// The text read as every record and as a list of each: one line per disagreement.
inline QStringList disagreementsAsEveryRecord(const QByteArray& text)
{
    QStringList found;
    for (int pick = 0; pick < recordKinds(); ++pick) {
        const QString difference = disagreementAt(pick, text);
        if (!difference.isEmpty())
            found.append(QStringLiteral("record kind %1: %2").arg(pick).arg(difference));
    }
    return found;
}

// An answer of the server: its envelope, then each entry's value as every record.
inline QStringList disagreementsOnAnswer(const QByteArray& body)
{
    QStringList found;
    if (const QString difference = disagreement<ResponseAPI>(body); !difference.isEmpty())
        found.append(QStringLiteral("envelope: ") + difference);
    if (const auto envelope = json::fromJsonThroughDocument<ResponseAPI>(body)) {
        for (const Dataresponse& entry : envelope->Data) {
            for (const QString& difference : disagreementsAsEveryRecord(entry.Value.toUtf8()))
                found.append(entry.Name + QStringLiteral(", ") + difference);
        }
    }
    return found;
}

} // namespace velmora::fuzz
