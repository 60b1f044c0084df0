#pragma once

#include "Database.h"

#include "json/Json.h"

#include <QList>
#include <QString>

namespace velmora::devserver {

// What one home or one person may add, so that nobody can make the answers the others receive
// too big to read. Each bound lies far above what a household or a neighbour needs in normal use
// (devserver/README.md, Limits, says why each was chosen); past it the server refuses with a
// Warnning that names the limit.
namespace Limits {

// Entries of a home's household registry.
inline constexpr int kStaffPerHome = 30;
inline constexpr int kVehiclesPerHome = 15;
inline constexpr int kPetsPerHome = 15;

// What one person (or one home, for delivery notices) may add in 24 hours.
inline constexpr int kAdvertsPerDay = 30;
inline constexpr int kCommentsPerDay = 100;
inline constexpr int kAlertsPerDay = 20;
inline constexpr int kDeliveryNoticesPerDay = 30;

// The community board sends the newest adverts only; an advert holds at most this many pictures.
inline constexpr int kBoardAdverts = 100;
inline constexpr int kPicturesPerAdvert = 10;
// A notice sends its newest comments only.
inline constexpr int kCommentsPerNotice = 100;

// The JSON text of a list that residents fill (the board, the alerts, the gate's history and
// notices) stays within this many bytes: the newest entries that fit are sent. A notice's
// comments stay within the smaller one.
inline constexpr qsizetype kListBudget = 512 * 1024;
inline constexpr qsizetype kCommentsBudget = 128 * 1024;

// The list's first entries (its newest) whose JSON text fits in the budget.
template <class Record> QList<Record> leading(QList<Record> list, qsizetype budget = kListBudget)
{
    qsizetype used = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        used += json::toJson(list.at(i)).size();
        if (used > budget) {
            list.resize(i);
            break;
        }
    }
    return list;
}

// The list's last entries (its newest, for a list kept oldest first) that fit in the budget.
template <class Record> QList<Record> trailing(QList<Record> list, qsizetype budget)
{
    qsizetype used = 0;
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        used += json::toJson(list.at(i)).size();
        if (used > budget) {
            list.remove(0, i + 1);
            break;
        }
    }
    return list;
}

// Lengths of texts, in characters.
inline constexpr int kShortText = 80; // names, plates, phones, kinds
inline constexpr int kMediumText = 200; // descriptions, addresses, titles of codes
inline constexpr int kLongText = 1000; // comments, illnesses, an advert's text

// Refuses (Warnning "El campo <label> no debe pasar de N caracteres") a text longer than max.
void requireLength(const QString& text, int max, const QString& label);

// The moment 24 hours ago, as the stamps are written (UTC, ISO), for the counts below.
QString dayAgo();
// The same on the wall clock without zone, as the alerts are stamped.
QString wallClockDayAgo();

// Refuses with `message` when the count query (the id bound as ?1) reaches `limit`.
void requireBelow(Database::Session& s, const char* countSql, qint64 id, int limit, const QString& message);
// The same for a count of the last 24 hours: the query takes the moment 24 hours ago as ?2
// (dayAgo() unless `since` is given).
void requireBelowInDay(Database::Session& s, const char* countSql, qint64 id, int limit, const QString& message,
    const QString& since = dayAgo());

// A person's comments of the last 24 hours, on the notices and in the comment box (entries and
// messages they wrote): refused past kCommentsPerDay.
void requireCommentsLeftToday(Database::Session& s, qint64 userId);

} // namespace Limits

} // namespace velmora::devserver
