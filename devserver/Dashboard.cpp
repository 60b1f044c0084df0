/*
 * Builds a user's dashboard record for a property from two stored rows, the property's totals and
 * the user's seen counts, and writes the seen counts back. One table of member pointers, kAreas,
 * ties each area's two fields to a column position, so reading, limiting and storing all loop over
 * the same order. read() opens no transaction of its own, which lets storeSeen() call it inside
 * one, before and after the write.
 */
#include "Dashboard.h"

#include "CommentBox.h"
#include "Schema.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace velmora::devserver::Dashboard {

namespace {

// Member pointers, not values: they name the pair of fields of one area, and a loop applies them
// to whichever record it has in hand.
struct AreaFields {
    int DashboardProperty::*seen;
    int DashboardProperty::*total;
};

// In the order of the columns of dashboard_totals and dashboard_seen, as listed in kColumns.
constexpr AreaFields kAreas[] = {
    { &DashboardProperty::Payments, &DashboardProperty::TotPayments },
    { &DashboardProperty::Finances, &DashboardProperty::TotFinances },
    { &DashboardProperty::Notices, &DashboardProperty::TotNotices },
    { &DashboardProperty::Community, &DashboardProperty::TotCommunity },
    { &DashboardProperty::Documents, &DashboardProperty::TotDocuments },
    { &DashboardProperty::Tickets, &DashboardProperty::TotTickets },
    { &DashboardProperty::Vigilant, &DashboardProperty::TotVigilant },
    { &DashboardProperty::Access, &DashboardProperty::TotAccess },
    { &DashboardProperty::Voting, &DashboardProperty::TotVoting },
    { &DashboardProperty::sos, &DashboardProperty::Totsos },
    { &DashboardProperty::Comments, &DashboardProperty::TotComments },
};
constexpr int kAreaCount = int(std::size(kAreas));
// A macro because adjacent literals are joined at compile time and prepare() takes a const char*.
// An area added here also needs its entry in kAreas at the same position, and its place in the
// parameters and update list of storeSeen().
#define AREA_COLUMNS                                                                                                   \
    "payments, finances, notices, community, documents, tickets, vigilant, access, voting, sos, comments"

QDateTime stamp(const QString& text)
{
    return json::parseDateTime(text).value_or(QDateTime());
}

// Reads the area columns 0..10 into the fields; column 11 is the row's updated_at.
QDateTime readRow(Statement& st, DashboardProperty& record, int DashboardProperty::*AreaFields::*which)
{
    // `which` picks the side and i the area: with &AreaFields::total and i = 2, column 2 goes to
    // TotNotices. Clamping before the narrowing to int also keeps totals from being negative here.
    for (int i = 0; i < kAreaCount; ++i)
        record.*(kAreas[i].*which) = int(std::clamp<qint64>(st.integer(i), 0, std::numeric_limits<int>::max()));
    return stamp(st.text(kAreaCount));
}

} // namespace

DashboardProperty read(Database::Session& s, qint64 userId, qint64 propertyId)
{
    DashboardProperty record;
    QDateTime last;
    {
        Statement st = s.prepare("SELECT " AREA_COLUMNS ", updated_at FROM dashboard_totals WHERE property_id = ?1");
        st.bind(1, propertyId);
        if (st.step())
            last = readRow(st, record, &AreaFields::total);
    }
    {
        // Without a row the seen fields keep the defaults of a new record.
        Statement st = s.prepare("SELECT " AREA_COLUMNS ", updated_at FROM dashboard_seen"
                                 " WHERE user_id = ?1 AND property_id = ?2");
        st.bindAll(userId, propertyId);
        if (st.step()) {
            const QDateTime seenAt = readRow(st, record, &AreaFields::seen);
            // A valid date wins over an invalid one, and of two valid dates the later wins.
            if (!last.isValid() || (seenAt.isValid() && seenAt > last))
                last = seenAt;
        }
    }
    // Comment box activity is not part of the stored total. It must be added before the seen
    // counts are limited, or seen comments would be cut to the stored figure alone.
    record.TotComments += CommentBox::activity(s, userId, propertyId);
    // Items may have gone since they were seen.
    for (const AreaFields& area : kAreas)
        record.*area.seen = std::min(record.*area.seen, record.*area.total);
    record.LastUpdate = last.isValid() ? last : stamp(utcNow());
    return record;
}

DashboardProperty storeSeen(Database::Session& s, qint64 userId, qint64 propertyId, const DashboardProperty& seen)
{
    // Covers reading the totals and writing the counts, so a total cannot change between the clamp
    // and the insert.
    Transaction tx(s);
    const DashboardProperty current = read(s, userId, propertyId);
    Statement st = s.prepare(
        "INSERT INTO dashboard_seen (user_id, property_id, " AREA_COLUMNS ", updated_at)"
        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)"
        " ON CONFLICT (user_id, property_id) DO UPDATE SET"
        " payments = excluded.payments, finances = excluded.finances, notices = excluded.notices,"
        " community = excluded.community, documents = excluded.documents, tickets = excluded.tickets,"
        " vigilant = excluded.vigilant, access = excluded.access, voting = excluded.voting, sos = excluded.sos,"
        " comments = excluded.comments, updated_at = excluded.updated_at");
    st.bindAll(userId, propertyId);
    // Parameters 1 and 2 are the keys, 3 to 13 the eleven areas, and 14 the time. A seen count of
    // 9 against a total of 5 is stored as 5, and -1 as 0.
    for (int i = 0; i < kAreaCount; ++i)
        st.bind(3 + i, std::clamp(seen.*kAreas[i].seen, 0, current.*kAreas[i].total));
    st.bind(3 + kAreaCount, utcNow());
    st.run();
    // Read again so that the reply carries the new update time along with the clamped counts.
    DashboardProperty stored = read(s, userId, propertyId);
    tx.commit();
    return stored;
}

} // namespace velmora::devserver::Dashboard
