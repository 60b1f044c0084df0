/*
 * Answers what a user may do in an association by reading the links between users and properties.
 * The queries join user_properties to properties, since a link names only the property and the
 * property names the association. The require functions throw a Refusal when no link qualifies,
 * while the others report absence as an empty list, false or 0. Nothing is kept between calls:
 * each query runs in the session the caller passes.
 */
#include "AssociationMembers.h"

#include "ApiRequest.h"
#include "ServerTime.h"

#include <QDateTime>

namespace velmora::devserver::AssociationMembers {

// The link up opens the area ?3: it is the owner's, or the owner chose that area for it.
#define OPENS_AREA "(up.is_owner = 1 OR EXISTS (SELECT 1 FROM json_each(up.areas) WHERE json_each.value = ?3))"

QList<Home> homes(Database::Session& s, qint64 userId, qint64 associationId)
{
    Statement st
        = s.prepare("SELECT p.id, p.financial_status FROM user_properties up JOIN properties p ON p.id = up.property_id"
                    " WHERE up.user_id = ?1 AND p.association_id = ?2 ORDER BY up.linked_at DESC, up.id DESC");
    // The order of the rows matters beyond display: firstInGoodStanding() takes the first home
    // that qualifies, so given this list it prefers the newest link.
    st.bindAll(userId, associationId);
    QList<Home> found;
    while (st.step())
        found.append({ st.integer(0), st.text(1) });
    return found;
}

QList<Home> requireMember(Database::Session& s, qint64 userId, qint64 associationId)
{
    QList<Home> found = homes(s, userId, associationId);
    if (found.isEmpty())
        throw Refusal::error(QStringLiteral("La asociación no pertenece al usuario"));
    return found;
}

QList<Home> requireArea(
    Database::Session& s, qint64 userId, qint64 associationId, const QString& area, const QString& refusal)
{
    // Checked first so that a stranger to the association gets the membership message, and the
    // caller's refusal is left for members whose links do not open the area.
    requireMember(s, userId, associationId);
    Statement st = s.prepare(
        "SELECT p.id, p.financial_status FROM user_properties up JOIN properties p ON p.id = up.property_id"
        " WHERE up.user_id = ?1 AND p.association_id = ?2 AND " OPENS_AREA " ORDER BY up.linked_at DESC, up.id DESC");
    // OPENS_AREA is pasted into the SQL and expects the area as ?3 and the link table under the
    // alias up; a query that uses it must keep both.
    st.bindAll(userId, associationId, area);
    QList<Home> found;
    while (st.step())
        found.append({ st.integer(0), st.text(1) });
    if (found.isEmpty())
        throw Refusal::error(refusal);
    return found;
}

void requirePropertyArea(
    Database::Session& s, qint64 userId, qint64 propertyId, const QString& area, const QString& refusal)
{
    Statement st
        = s.prepare("SELECT 1 FROM user_properties up WHERE up.user_id = ?1 AND up.property_id = ?2 AND " OPENS_AREA);
    // No row means either that the user has no link to the property or that the link does not open
    // the area; both get the same refusal.
    st.bindAll(userId, propertyId, area);
    if (!st.step())
        throw Refusal::error(refusal);
}

bool holdsRole(Database::Session& s, qint64 userId, qint64 associationId, const QString& role)
{
    Statement st = s.prepare("SELECT 1 FROM user_properties up JOIN properties p ON p.id = up.property_id"
                             " WHERE up.user_id = ?1 AND p.association_id = ?2"
                             " AND EXISTS (SELECT 1 FROM json_each(up.roles) WHERE json_each.value = ?3)");
    st.bindAll(userId, associationId, role);
    return st.step();
}

qint64 firstInGoodStanding(const QList<Home>& homes)
{
    // An empty list also gives 0, so a caller that must tell "no home" from "only debtors" has to
    // check membership first.
    for (const Home& home : homes) {
        if (home.financialStatus != QLatin1String("Debtor"))
            return home.propertyId;
    }
    return 0;
}

qint64 associationOfProperty(Database::Session& s, qint64 propertyId)
{
    Statement st = s.prepare("SELECT association_id FROM properties WHERE id = ?1");
    st.bind(1, propertyId);
    return st.step() ? st.integer(0) : 0;
}

QString wallClockNow()
{
    return ServerTime::now().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

} // namespace velmora::devserver::AssociationMembers
