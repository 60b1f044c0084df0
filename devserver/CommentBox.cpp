/*
 * Reads the comment box of an association: entries of type Comment, Report, Admin and Chat with
 * their messages, the people on each side and who may see them. standing() resolves a user and
 * property into association and roles, and sideOf() compares that with an entry from find().
 * list() picks entry ids and has record() build each one in full, while activity() only counts.
 * The seeding function at the end fills the same two tables with demo rows. Ids that are NULL in
 * the database are read as 0, meaning nobody.
 */
#include "CommentBox.h"

#include "Accounts.h"
#include "DemoPictures.h"
#include "SeedData.h"
#include "ServerTime.h"
#include "VisitCodes.h"

#include <QDateTime>

namespace velmora::devserver::CommentBox {

namespace {

// Text that does not parse becomes an invalid QDateTime instead of failing the whole entry.
QDateTime stamp(const QString& text)
{
    return json::parseDateTime(text).value_or(QDateTime());
}

bool holdsRole(Database::Session& s, qint64 userId, qint64 propertyId, const char* roles)
{
    // The roles argument is the text of a JSON array, and one role in common is enough. It looks
    // at a single property, so a role held through another home does not count.
    Statement st = s.prepare("SELECT 1 FROM user_properties WHERE user_id = ?1 AND property_id = ?2"
                             " AND EXISTS (SELECT 1 FROM json_each(roles) WHERE json_each.value IN"
                             " (SELECT value FROM json_each(?3)))");
    st.bindAll(userId, propertyId, roles);
    return st.step();
}

// A person and the property through which they appear in the entry.
std::optional<NeighborInAsociation> person(
    Database::Session& s, qint64 userId, qint64 propertyId, const MediaStore& media)
{
    if (userId == 0)
        return std::nullopt;
    NeighborInAsociation who;
    who.Neighbor = VisitCodes::drawnProfile(s, userId, media);
    if (!who.Neighbor)
        return std::nullopt;
    // Property stays unset when the property is not among those listed for the user; the person is
    // still returned.
    for (NeighborProperty& p : Accounts::properties(s, userId, media, Accounts::Registry::Left)) {
        if (p.Id == propertyId)
            who.Property = VisitCodes::drawnHome(std::move(p));
    }
    return who;
}

// The association's administrator, who is in charge of an entry until someone replies.
qint64 administratorOf(Database::Session& s, qint64 associationId, qint64* propertyId)
{
    // With several administrators the oldest link wins, so the answer stays the same from call to
    // call. The property is written only when one is found.
    Statement st = s.prepare("SELECT up.user_id, up.property_id FROM user_properties up"
                             " JOIN properties p ON p.id = up.property_id WHERE p.association_id = ?1"
                             " AND EXISTS (SELECT 1 FROM json_each(up.roles) WHERE json_each.value = 'Administrador')"
                             " ORDER BY up.id LIMIT 1");
    st.bind(1, associationId);
    if (!st.step())
        return 0;
    *propertyId = st.integer(1);
    return st.integer(0);
}

JsonList<MessageCommentboxUser> messagesOf(Database::Session& s, qint64 entryId)
{
    JsonList<MessageCommentboxUser> list;
    // Set before the rows are read, so it also holds for an entry that has no messages.
    list.setPresent(true);
    Statement st = s.prepare("SELECT id, content, owner, created_at FROM comment_box_messages WHERE entry_id = ?1"
                             " ORDER BY created_at, id");
    st.bind(1, entryId);
    while (st.step()) {
        MessageCommentboxUser m;
        m.Id = int(st.integer(0));
        m.Content = st.text(1);
        m.Owner = st.text(2);
        m.CommentDate = stamp(st.text(3));
        list.append(std::move(m));
    }
    return list;
}

// The latest message of the administration: the entry's reply.
void readReply(Database::Session& s, CommentboxUser& entry, qint64* writer, qint64* writerProperty)
{
    Statement st = s.prepare("SELECT content, created_at, user_id, writer_property_id FROM comment_box_messages"
                             " WHERE entry_id = ?1 AND owner = 'Admin' ORDER BY created_at DESC, id DESC LIMIT 1");
    st.bind(1, entry.Id);
    // Without a message from the administration the entry and both outputs stay as the caller set
    // them, which is why record() starts them at 0.
    if (!st.step())
        return;
    entry.Reply = st.text(0);
    entry.ReplyDate = stamp(st.text(1));
    *writer = st.isNull(2) ? 0 : st.integer(2);
    *writerProperty = st.isNull(3) ? 0 : st.integer(3);
}

} // namespace

std::optional<Standing> standing(Database::Session& s, qint64 userId, qint64 propertyId)
{
    Statement st
        = s.prepare("SELECT p.association_id FROM user_properties up JOIN properties p ON p.id = up.property_id"
                    " WHERE up.user_id = ?1 AND up.property_id = ?2");
    st.bindAll(userId, propertyId);
    // The pair must be an existing link: a user and a property that both exist but are not linked
    // give nullopt.
    if (!st.step())
        return std::nullopt;
    Standing who;
    who.userId = userId;
    who.propertyId = propertyId;
    who.associationId = st.integer(0);
    // Administrators and secretaries count alike as administration. Both flags can be true at
    // once, and sideOf() then tests administration first.
    who.administration = holdsRole(s, userId, propertyId, R"(["Administrador","Secretario"])");
    who.guard = holdsRole(s, userId, propertyId, R"(["Vigilancia"])");
    return who;
}

bool isAdministrationOf(Database::Session& s, qint64 userId, qint64 associationId)
{
    // Looks across the user's homes in the association, unlike Standing, whose roles come from the
    // one property named.
    Statement st = s.prepare("SELECT 1 FROM user_properties up JOIN properties p ON p.id = up.property_id"
                             " WHERE up.user_id = ?1 AND p.association_id = ?2 AND EXISTS (SELECT 1 FROM"
                             " json_each(up.roles) WHERE json_each.value IN ('Administrador', 'Secretario'))");
    st.bindAll(userId, associationId);
    return st.step();
}

bool neighborChatEnabled(Database::Session& s, qint64 associationId)
{
    Statement st = s.prepare("SELECT enabled_neighbor_chat FROM associations WHERE id = ?1");
    st.bind(1, associationId);
    return st.step() && st.text(0) == QLatin1String("Enabled");
}

bool mayMessageResidents(Database::Session& s, qint64 userId, qint64 associationId)
{
    // The administration is tested before the chat setting, so turning the neighbor chat off does
    // not silence it.
    if (isAdministrationOf(s, userId, associationId))
        return true;
    if (!neighborChatEnabled(s, associationId))
        return false;
    // The test is made link by link: a guard who also has a home here without the Vigilancia role
    // still qualifies through that home.
    Statement st = s.prepare("SELECT 1 FROM user_properties up JOIN properties p ON p.id = up.property_id"
                             " WHERE up.user_id = ?1 AND p.association_id = ?2 AND NOT EXISTS (SELECT 1 FROM"
                             " json_each(up.roles) WHERE json_each.value = 'Vigilancia')");
    st.bindAll(userId, associationId);
    return st.step();
}

std::optional<Entry> find(Database::Session& s, qint64 entryId)
{
    Statement st = s.prepare("SELECT id, association_id, type, status, COALESCE(user_id, 0), COALESCE(property_id, 0),"
                             " COALESCE(recipient_id, 0), COALESCE(recipient_property_id, 0)"
                             " FROM comment_box_entries WHERE id = ?1");
    st.bind(1, entryId);
    if (!st.step())
        return std::nullopt;
    // The columns fill Entry by position, so the SELECT list and the order of the struct's fields
    // must change together.
    return Entry { st.integer(0), st.integer(1), st.text(2), st.text(3), st.integer(4), st.integer(5), st.integer(6),
        st.integer(7) };
}

Side sideOf(const Standing& viewer, const Entry& entry)
{
    // The entry's own user is tested before any role, so an administrator who wrote a comment from
    // their home is its Resident and not its Administration. User and property must both match:
    // the same person viewing from another home is not on this side.
    if (entry.userId == viewer.userId && entry.propertyId == viewer.propertyId)
        return Side::Resident;
    if (entry.type == kChat && entry.recipientId == viewer.userId && entry.recipientPropertyId == viewer.propertyId)
        return Side::Recipient;
    // A chat belongs to its two ends only. Past this point it is None even for the administration,
    // and so is an entry of another association.
    if (entry.associationId != viewer.associationId || entry.type == kChat)
        return Side::None;
    if (viewer.administration)
        return Side::Administration;
    // Guards see reports only; a Comment viewed by a guard falls through to None.
    if (viewer.guard && entry.type == kReport)
        return Side::Guard;
    return Side::None;
}

CommentboxUser record(Database::Session& s, qint64 entryId, const MediaStore& media)
{
    Statement st
        = s.prepare("SELECT id, association_id, type, content, status, image, created_at, COALESCE(user_id, 0),"
                    " COALESCE(property_id, 0), COALESCE(admin_id, 0), COALESCE(admin_property_id, 0),"
                    " COALESCE(recipient_id, 0), COALESCE(recipient_property_id, 0)"
                    " FROM comment_box_entries WHERE id = ?1");
    st.bind(1, entryId);
    CommentboxUser entry;
    // An unknown id gives back a default-built entry, not an error.
    if (!st.step())
        return entry;
    entry.Id = int(st.integer(0));
    const qint64 associationId = st.integer(1);
    entry.Type = st.text(2);
    entry.Content = st.text(3);
    entry.Status = st.text(4);
    entry.Image = media.address(st.text(5));
    entry.CommentDate = stamp(st.text(6));
    entry.User = person(s, st.integer(7), st.integer(8), media);
    // Who is in charge is settled in three steps: the administrator stored with the entry,
    // replaced by the writer of the latest administration reply, and failing both the
    // association's administrator. A secretary who replies is therefore shown in charge even
    // though an administrator exists.
    qint64 inCharge = st.integer(9);
    qint64 inChargeProperty = st.integer(10);
    const qint64 recipient = st.integer(11);
    const qint64 recipientProperty = st.integer(12);
    entry.Messages = messagesOf(s, entry.Id);
    // Chats leave before the reply is looked up, so Reply stays unset and Admin holds the
    // recipient instead of someone from the administration.
    if (entry.Type == kChat) {
        entry.Admin = person(s, recipient, recipientProperty, media); // the other side of the chat
        return entry;
    }
    qint64 writer = 0;
    qint64 writerProperty = 0;
    readReply(s, entry, &writer, &writerProperty);
    // The person and the property change as a pair, or person() would look for one user's home
    // among another's. A reply without a stored writer leaves both as they were.
    if (writer) {
        inCharge = writer;
        inChargeProperty = writerProperty;
    }
    if (!inCharge)
        inCharge = administratorOf(s, associationId, &inChargeProperty);
    entry.Admin = person(s, inCharge, inChargeProperty, media);
    return entry;
}

QList<CommentboxUser> list(
    Database::Session& s, const Standing& viewer, const QString& userType, const MediaStore& media)
{
    // The ids are collected first, and the inner block ends the statement before record() runs its
    // own queries for each entry.
    QList<qint64> ids;
    {
        const char* sql = nullptr;
        // userType picks the query and the viewer supplies the ids. Any text other than "Admin" or
        // "Vigilant" gets the resident's query, which leaves reports out and adds the chats
        // addressed to this home.
        if (userType == QLatin1String("Admin"))
            sql = "SELECT id FROM comment_box_entries WHERE association_id = ?1 AND status <> 'Archived'"
                  " AND type IN ('Comment', 'Report', 'Admin') ORDER BY created_at DESC, id DESC";
        else if (userType == QLatin1String("Vigilant"))
            sql = "SELECT id FROM comment_box_entries WHERE association_id = ?1 AND status <> 'Archived'"
                  " AND type = 'Report' ORDER BY created_at DESC, id DESC";
        else
            sql = "SELECT id FROM comment_box_entries WHERE association_id = ?1 AND status <> 'Archived'"
                  " AND type IN ('Comment', 'Admin', 'Chat') AND ((user_id = ?2 AND property_id = ?3)"
                  " OR (type = 'Chat' AND recipient_id = ?2 AND recipient_property_id = ?3))"
                  " ORDER BY created_at DESC, id DESC";
        Statement st = s.prepare(sql);
        st.bind(1, viewer.associationId);
        // Only the resident's query has ?2 and ?3, so this condition must follow the branches
        // above.
        if (userType != QLatin1String("Admin") && userType != QLatin1String("Vigilant"))
            st.bind(2, viewer.userId).bind(3, viewer.propertyId);
        while (st.step())
            ids.append(st.integer(0));
    }
    QList<CommentboxUser> entries;
    for (qint64 id : ids)
        entries.append(record(s, id, media));
    return entries;
}

int activity(Database::Session& s, qint64 userId, qint64 propertyId)
{
    const auto viewer = standing(s, userId, propertyId);
    if (!viewer)
        return 0;
    // Adds the entries others addressed to the viewer to the messages others wrote in entries the
    // viewer takes part in. "IS NOT ?1" also counts rows whose user is NULL, which "<>" would
    // drop. On the demo rows below, the first resident, holding no staff role, gets 2: one Admin
    // entry and one reply from the administration.
    Statement st
        = s.prepare("SELECT"
                    " (SELECT COUNT(*) FROM comment_box_entries e WHERE (e.type = 'Admin' AND e.user_id = ?1 AND "
                    "e.property_id = ?2)"
                    "   OR (e.type = 'Chat' AND e.recipient_id = ?1 AND e.recipient_property_id = ?2)"
                    "   OR (?4 AND e.association_id = ?3 AND e.type IN ('Comment', 'Report') AND e.user_id IS NOT ?1))"
                    " + (SELECT COUNT(*) FROM comment_box_messages m JOIN comment_box_entries e ON e.id = m.entry_id"
                    "   WHERE m.user_id IS NOT ?1 AND ((e.user_id = ?1 AND e.property_id = ?2)"
                    "   OR (e.type = 'Chat' AND e.recipient_id = ?1 AND e.recipient_property_id = ?2)"
                    "   OR (?4 AND e.association_id = ?3 AND e.type IN ('Comment', 'Report', 'Admin'))"
                    "   OR (?5 AND e.association_id = ?3 AND e.type = 'Report')))");
    // The values bind in order as ?1 to ?5; the two flags switch whole conditions on or off, so
    // one statement serves residents, administration and guards.
    st.bindAll(userId, propertyId, viewer->associationId, viewer->administration, viewer->guard);
    return st.step() ? int(st.integer(0)) : 0;
}

} // namespace velmora::devserver::CommentBox

namespace velmora::devserver {

namespace {

std::optional<std::pair<qint64, qint64>> demoHome(Database::Session& s, const char* email, const char* alias)
{
    // Found by e-mail and property name together, so a missing user, property or link gives
    // nullopt.
    Statement st = s.prepare("SELECT up.user_id, up.property_id FROM user_properties up"
                             " JOIN users u ON u.id = up.user_id JOIN properties p ON p.id = up.property_id"
                             " WHERE u.email = ?1 AND p.name = ?2");
    st.bindAll(email, alias);
    if (!st.step())
        return std::nullopt;
    return std::pair { st.integer(0), st.integer(1) };
}

} // namespace

void seedCommentBoxDemoData(Database::Session& s, const SeedOptions&)
{
    const auto lucia = demoHome(s, "residente@velmora.test", "Casa Olivo");
    const auto mateo = demoHome(s, "inquilino@velmora.test", "Casa Jacaranda");
    const auto carmen = demoHome(s, "admin@velmora.test", "Casa Ceiba");
    const auto rosa = demoHome(s, "secretaria@velmora.test", "Casa Laurel");
    const auto ramon = demoHome(s, "caseta@velmora.test", "Caseta principal");
    // All five homes are needed by the rows below, so nothing is inserted unless each one was
    // found.
    if (!lucia || !mateo || !carmen || !rosa || !ramon)
        return;
    Statement association = s.prepare("SELECT association_id FROM properties WHERE id = ?1");
    association.bind(1, lucia->second);
    if (!association.step())
        return;
    const qint64 lasPalmas = association.integer(0);
    QDateTime now = ServerTime::nowUtc();
    // Cuts the time to whole seconds. Every row is dated back from this one moment, so the gaps
    // between them are exact.
    now = now.addMSecs(-now.time().msec());
    const auto utc = [&](qint64 minutesAgo) { return now.addSecs(-60 * minutesAgo).toString(Qt::ISODate); };

    struct DemoEntry {
        std::pair<qint64, qint64> side;
        const char* type;
        const char* status;
        const char* content;
        qint64 minutesAgo;
        std::optional<std::pair<qint64, qint64>> writer; // an "Admin" message's writer
        QString image;
    };
    const DemoEntry entries[] = {
        { *lucia, "Comment", "Read",
            "El alumbrado de la calle Olivo lleva tres noches apagado; de noche no se ve nada al entrar.", 3 * 24 * 60,
            std::nullopt, QString() },
        { *lucia, "Comment", "New", "Sugiero poner un bebedero en el parque de los perros.", 5 * 60, std::nullopt,
            QString() },
        { *lucia, "Admin", "New", "Recordatorio: la junta de vecinos es el sábado a las 10:00 en la casa club.", 90,
            *carmen, QString() },
        { *mateo, "Comment", "Read", "Los vecinos de la casa 12 sacan la basura desde el lunes y los perros la riegan.",
            2 * 24 * 60, std::nullopt, QString() },
        { *ramon, "Report", "New",
            "Se encontró abierto el portón peatonal de la calle Nogal a las 02:15; se cerró y se revisó la zona sin "
            "novedad.",
            7 * 60, std::nullopt, DemoPictures::kLasPalmas },
    };
    // Row ids in the order of the entries array; the messages below refer to their entry by its
    // place in it.
    QList<qint64> ids;
    for (const DemoEntry& e : entries) {
        Statement insert
            = s.prepare("INSERT INTO comment_box_entries (association_id, user_id, property_id, type, content,"
                        " status, image, admin_id, admin_property_id, created_at)"
                        " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
        // Binds ?1 to ?7 in the order of the SQL, where content comes before status, the reverse
        // of DemoEntry. The remaining three follow one by one.
        insert.bindAll(lasPalmas, e.side.first, e.side.second, e.type, e.content, e.status, e.image);
        insert.bind(8, e.writer ? std::optional<qint64>(e.writer->first) : std::nullopt);
        insert.bind(9, e.writer ? std::optional<qint64>(e.writer->second) : std::nullopt);
        insert.bind(10, utc(e.minutesAgo));
        insert.run();
        ids.append(s.lastInsertId());
    }

    struct DemoMessage {
        // Index into entries above, so inserting or reordering entries there means renumbering the
        // messages.
        int entry;
        std::pair<qint64, qint64> writer;
        const char* owner;
        const char* content;
        qint64 minutesAgo;
    };
    // Minutes count backwards, so a smaller number is later: the answer at 2 * 24 * 60 - 30 comes
    // half an hour after the reply it thanks for. The owner text matters too, since readReply()
    // considers only "Admin" rows: the first entry shows the administration's message as its reply
    // although the resident wrote last.
    const DemoMessage messages[] = {
        { 0, *carmen, "Admin", "Gracias por avisar, Lucía. Ya reportamos la falla; el técnico viene el jueves.",
            2 * 24 * 60 },
        { 0, *lucia, "User", "¡Gracias! Quedo al pendiente.", 2 * 24 * 60 - 30 },
        { 3, *rosa, "Admin", "Ya hablamos con los vecinos de la casa 12; gracias por el aviso.", 24 * 60 },
    };
    for (const DemoMessage& m : messages) {
        s.prepare("INSERT INTO comment_box_messages (entry_id, user_id, writer_property_id, owner, content, created_at)"
                  " VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
            .bindAll(ids.at(m.entry), m.writer.first, m.writer.second, m.owner, m.content, utc(m.minutesAgo))
            .run();
    }
}

} // namespace velmora::devserver
