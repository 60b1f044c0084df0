/*
 * Reads and updates users, their properties and the associations these belong to, turning rows
 * into the structures sent to clients. Picture columns hold stored names, which MediaStore turns
 * into addresses on the way out, and lists such as roles or interests are kept as JSON text. Rows
 * are read by column number, so a change to a SELECT must be matched in the code that reads it.
 * The caller supplies the session, and no function here opens a transaction.
 */
#include "Accounts.h"

#include "Household.h"
#include "Schema.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace velmora::devserver::Accounts {

namespace {

// An empty or unreadable text gives a null date instead of an error.
QDateTime stamp(const QString& text)
{
    if (text.isEmpty())
        return {};
    return json::parseDateTime(text).value_or(QDateTime());
}

// Text that is not a JSON array yields a list without entries, still marked present. An element
// that is not a string keeps its place as an empty entry.
JsonList<QString> textList(const QString& json)
{
    JsonList<QString> list;
    list.setPresent(true);
    for (const QJsonValue& v : QJsonDocument::fromJson(json.toUtf8()).array())
        list.append(v.toString());
    return list;
}

// Columns 0..16 of the association, in the order of AssociationNeighbor.
#define ASSOCIATION_COLUMNS                                                                                            \
    "a.id, a.name, a.description, a.type, a.image, a.city, a.mun, a.province, a.country, a.status,"                    \
    " a.enabled_financial, a.enabled_comments, a.enabled_name_neighbor, a.addon_share, a.enabled_image_dashboard,"     \
    " a.enabled_preloader, a.enabled_neighbor_chat"

// Reads 17 columns starting at `first`: the number, then 16 texts in the order of the macro. A
// column added to one must be added at the same place in the other, or each later field takes its
// neighbour's value.
AssociationNeighbor readAssociation(const Statement& st, int first, const MediaStore& media)
{
    AssociationNeighbor a;
    int c = first;
    a.Id = int(st.integer(c++));
    for (QString* field : { &a.Name, &a.Description, &a.Type, &a.Image, &a.City, &a.Mun, &a.Province, &a.Country,
             &a.Status, &a.EnabledFinancial, &a.EnabledComments, &a.EnabledNameNeighbor, &a.AddonShare,
             &a.EnabledImageDashboard, &a.EnabledPreloader, &a.EnabledNeighborChat })
        *field = st.text(c++);
    // The loop has filled in the stored name; only here does it become an address.
    a.Image = media.address(a.Image);
    return a;
}

} // namespace

// Blanks around the address are dropped before the lookup, so a stray space typed at login does no
// harm.
std::optional<Account> findByEmail(Database::Session& s, const QString& email)
{
    Statement st = s.prepare("SELECT id, email, password_hash FROM users WHERE email = ?1");
    st.bind(1, email.trimmed());
    if (!st.step())
        return std::nullopt;
    return Account { st.integer(0), st.text(1), st.text(2) };
}

std::optional<Account> findById(Database::Session& s, qint64 id)
{
    Statement st = s.prepare("SELECT id, email, password_hash FROM users WHERE id = ?1");
    st.bind(1, id);
    if (!st.step())
        return std::nullopt;
    return Account { st.integer(0), st.text(1), st.text(2) };
}

std::optional<ProfileUserNeighbor> profile(Database::Session& s, qint64 userId, const MediaStore& media)
{
    // The subquery picks the push id of the device registered last; between equal times the higher
    // rowid wins. It is the 17th column, read as number 16.
    Statement st = s.prepare(
        "SELECT id, name, last_name, birthday, created_at, phone, email, status, login_type, reference_login,"
        " image_profile, last_login, interests, gender, access_code, access_code_date,"
        " (SELECT push_id FROM devices d WHERE d.user_id = users.id ORDER BY d.registered_at DESC, d.rowid DESC LIMIT "
        "1)"
        " FROM users WHERE id = ?1");
    st.bind(1, userId);
    if (!st.step())
        return std::nullopt;
    ProfileUserNeighbor p;
    p.Id = int(st.integer(0));
    p.Name = st.text(1);
    p.LastName = st.text(2);
    p.BirthDay = stamp(st.text(3));
    p.DateTime = stamp(st.text(4));
    p.Phone = st.text(5);
    p.Email = st.text(6);
    p.Status = st.text(7);
    p.LoginType = st.text(8);
    p.ReferenceLogin = st.text(9);
    p.ImageProfile = media.address(st.text(10));
    p.LastLogin = stamp(st.text(11));
    p.Interest = textList(st.text(12));
    p.Gender = st.text(13);
    p.AccessCode = st.text(14);
    p.AccessCodeDate = stamp(st.text(15));
    // A user without devices makes the subquery NULL, which is caught here before the column is
    // read as text.
    p.TokenPushNotification = st.isNull(16) ? QStringLiteral("") : st.text(16);
    return p;
}

// Gives the user's properties, the most recently linked first, each with its association. With
// Registry::Left the staff, vehicles and pets are neither queried nor marked present, which spares
// three queries for each property.
QList<NeighborProperty> properties(Database::Session& s, qint64 userId, const MediaStore& media, Registry registry)
{
    // The property's own values take columns 0 to 16, so the association begins at 17. The order
    // is part of the contract: lastProperty() takes the first entry, and the link's id settles
    // equal times. Both joins are inner, so a property without a matching association is left out.
    Statement st = s.prepare(
        "SELECT p.id, p.name, p.image, p.type, p.latitude, p.longitude, p.num_ext, p.num_int, p.street, p.zip_code,"
        " p.status, p.registered_at, up.roles, p.status_visit, up.is_owner, up.areas, "
        "p.financial_status, " ASSOCIATION_COLUMNS " FROM user_properties up"
        " JOIN properties p ON p.id = up.property_id"
        " JOIN associations a ON a.id = p.association_id"
        " WHERE up.user_id = ?1"
        " ORDER BY up.linked_at DESC, up.id DESC");
    st.bind(1, userId);
    QList<NeighborProperty> list;
    while (st.step()) {
        NeighborProperty p;
        p.Id = int(st.integer(0));
        p.Name = st.text(1);
        p.Image = media.address(st.text(2));
        p.Type = st.text(3);
        p.Latitude = st.text(4);
        p.Longuitude = st.text(5);
        p.NumExt = int(st.integer(6));
        p.NumInt = int(st.integer(7));
        p.Street = st.text(8);
        p.ZipCode = st.text(9);
        p.Status = st.text(10);
        p.RegisterDate = stamp(st.text(11));
        p.RolesUser = textList(st.text(12));
        p.StatusVisit = st.text(13);
        p.IsOwner = st.integer(14) != 0;
        p.Areas = textList(st.text(15));
        p.FinancialStatus = st.text(16);
        p.Assocation = readAssociation(st, 17, media);
        if (registry == Registry::Left) {
            list.append(std::move(p));
            continue;
        }
        p.Staff = Household::staff(s, p.Id, media);
        p.Vehicules = Household::vehicles(s, p.Id, media);
        p.Pets = Household::pets(s, p.Id, media);
        // Set after the assignments, since these replace the lists as a whole. A property without
        // pets then still carries a list.
        p.Staff.setPresent(true);
        p.Vehicules.setPresent(true);
        p.Pets.setPresent(true);
        list.append(std::move(p));
    }
    return list;
}

// "Last" means linked most recently, not used most recently. The whole list is built, household
// queries included, and all but the first entry dropped.
std::optional<NeighborProperty> lastProperty(Database::Session& s, qint64 userId, const MediaStore& media)
{
    QList<NeighborProperty> all = properties(s, userId, media);
    if (all.isEmpty())
        return std::nullopt;
    return all.takeFirst();
}

std::optional<AssociationNeighbor> association(Database::Session& s, qint64 associationId, const MediaStore& media)
{
    // The macro names its columns through the alias `a`, so the table must carry it here too.
    // Nothing comes before them, hence the offset 0.
    Statement st = s.prepare("SELECT " ASSOCIATION_COLUMNS " FROM associations a WHERE a.id = ?1");
    st.bind(1, associationId);
    if (!st.step())
        return std::nullopt;
    return readAssociation(st, 0, media);
}

bool isLinked(Database::Session& s, qint64 userId, qint64 propertyId)
{
    Statement st = s.prepare("SELECT 1 FROM user_properties WHERE user_id = ?1 AND property_id = ?2");
    st.bindAll(userId, propertyId);
    return st.step();
}

// Returns the name as stored, not an address, so it can be used to find the file; an unknown user
// gives a null string.
QString storedImageProfile(Database::Session& s, qint64 userId)
{
    Statement st = s.prepare("SELECT image_profile FROM users WHERE id = ?1");
    st.bind(1, userId);
    return st.step() ? st.text(0) : QString();
}

void setImageProfile(Database::Session& s, qint64 userId, const QString& storedName)
{
    s.prepare("UPDATE users SET image_profile = ?1 WHERE id = ?2").bindAll(storedName, userId).run();
}

void recordLogin(Database::Session& s, qint64 userId)
{
    s.prepare("UPDATE users SET last_login = ?1 WHERE id = ?2").bindAll(utcNow(), userId).run();
}

void setPasswordHash(Database::Session& s, qint64 userId, const QString& hash)
{
    s.prepare("UPDATE users SET password_hash = ?1 WHERE id = ?2").bindAll(hash, userId).run();
    // A new password ends the user's web sessions, so whoever was signed in with the old one must
    // sign in again.
    s.prepare("DELETE FROM web_sessions WHERE user_id = ?1").bind(1, userId).run();
}

QString clearStoredReset(Database::Session& s, qint64 userId)
{
    // The condition on the status keeps any other state from being overwritten with "Active". The
    // returned text does not depend on whether a row changed, so call this only after reading
    // "PasswordReset", as the login does.
    s.prepare("UPDATE users SET status = 'Active' WHERE id = ?1 AND status = 'PasswordReset'").bind(1, userId).run();
    return QStringLiteral("Active");
}

} // namespace velmora::devserver::Accounts
