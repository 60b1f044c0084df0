/*
 * Reads and writes an association's community board: notices with comments and reactions, adverts
 * with pictures, the checks on who belongs and who may publish, and the dashboard counts of new
 * items. The two list functions read their rows, add reactions, pictures and authors, and cut the
 * result to the bounds in Limits. Reactions and counts are written with SQL built from table or
 * column names the caller passes. No state is kept between calls; everything lives in the database
 * session handed in. The seeding at the end fills an empty board and needs the demo users and
 * homes to exist already.
 */
#include "CommunityData.h"

#include "Accounts.h"
#include "DemoPictures.h"
#include "Limits.h"
#include "Schema.h"
#include "ServerTime.h"

#include <QDateTime>
#include <QHash>

namespace velmora::devserver {

namespace CommunityData {

namespace {

// Text that does not parse gives a null QDateTime instead of an error, so one bad date does not
// stop a whole list.
QDateTime stamp(const QString& text)
{
    return json::parseDateTime(text).value_or(QDateTime());
}

// The properties that reacted to one item, by reaction.
struct Reactions {
    // Property ids, not user ids: a reaction belongs to the home.
    JsonList<int> like;
    JsonList<int> dislike;
};

// The query must select item id, property id and reaction in that order and take the association
// as ?1. One query serves a whole list, in place of one per item. Rows (5, 11, Like) and (5, 12,
// Dislike) give out[5] with 11 under like and 12 under dislike.
QHash<qint64, Reactions> reactionsOf(Database::Session& s, const char* sql, qint64 associationId)
{
    QHash<qint64, Reactions> out;
    Statement st = s.prepare(sql);
    st.bind(1, associationId);
    while (st.step()) {
        // operator[] adds an empty Reactions the first time an item turns up. In the next line
        // anything other than "Like" counts as a dislike.
        Reactions& r = out[st.integer(0)];
        (st.text(2) == QLatin1String("Like") ? r.like : r.dislike).append(int(st.integer(1)));
    }
    return out;
}

// The author of a comment or the poster of an advert, and the home, as other residents may see them.
NeighborInAsociation ownerOf(Database::Session& s, qint64 userId, qint64 propertyId, const MediaStore& media)
{
    NeighborInAsociation owner;
    // Neighbours see who wrote or posted, not the person's e-mail, phone or birthday: an
    // advert carries the contacts its poster chose to give.
    if (const auto profile = Accounts::profile(s, userId, media)) {
        // Copying field by field means that a field added to the profile later stays out of the
        // answers until it is named here.
        ProfileUserNeighbor shown;
        shown.Id = profile->Id;
        shown.Name = profile->Name;
        shown.LastName = profile->LastName;
        shown.ImageProfile = profile->ImageProfile;
        owner.Neighbor = shown;
    }
    Statement st = s.prepare("SELECT id, name, street, num_ext, num_int, image FROM properties WHERE id = ?1");
    st.bind(1, propertyId);
    if (st.step()) {
        NeighborProperty p;
        p.Id = int(st.integer(0));
        p.Name = st.text(1);
        p.Street = st.text(2);
        p.NumExt = int(st.integer(3));
        p.NumInt = int(st.integer(4));
        p.Image = media.address(st.text(5));
        owner.Property = p;
    }
    return owner;
}

} // namespace

bool isMember(Database::Session& s, qint64 userId, qint64 associationId)
{
    Statement st = s.prepare("SELECT 1 FROM user_properties up JOIN properties p ON p.id = up.property_id"
                             " WHERE up.user_id = ?1 AND p.association_id = ?2");
    st.bindAll(userId, associationId);
    return st.step();
}

// The roles column holds a JSON array per home, which json_each turns into rows:
// '["Administrador"]' matches, an empty array does not. The role may sit on any of the user's
// homes in this association, but one held in another association does not count.
bool canPublish(Database::Session& s, qint64 userId, qint64 associationId)
{
    Statement st = s.prepare("SELECT 1 FROM user_properties up JOIN properties p ON p.id = up.property_id"
                             " WHERE up.user_id = ?1 AND p.association_id = ?2 AND EXISTS (SELECT 1 FROM"
                             " json_each(up.roles) WHERE json_each.value IN ('Administrador', 'Secretario'))");
    st.bindAll(userId, associationId);
    return st.step();
}

// Gives 0 for an unknown property, where the lookups for notices and comments further down give
// nullopt, so 0 must not be taken for an association.
qint64 associationOf(Database::Session& s, qint64 propertyId)
{
    Statement st = s.prepare("SELECT association_id FROM properties WHERE id = ?1");
    st.bind(1, propertyId);
    return st.step() ? st.integer(0) : 0;
}

// Works in three passes: notices newest first, then comments oldest first, attached through byId,
// then the cut to the newest comments of each notice. Reactions of both kinds are fetched up
// front.
QList<NewsUser> news(Database::Session& s, qint64 associationId, const MediaStore& media)
{
    const auto noticeReactions = reactionsOf(s,
        "SELECT r.news_id, r.property_id, r.reaction FROM news_reactions r JOIN news n ON n.id = r.news_id"
        " WHERE n.association_id = ?1 ORDER BY r.rowid",
        associationId);
    const auto commentReactions = reactionsOf(s,
        "SELECT r.comment_id, r.property_id, r.reaction FROM news_comment_reactions r"
        " JOIN news_comments c ON c.id = r.comment_id JOIN news n ON n.id = c.news_id"
        " WHERE n.association_id = ?1 ORDER BY r.rowid",
        associationId);

    QList<NewsUser> list;
    // Maps a notice id to its index in list. Indexes stay right while the list grows, which
    // pointers to its elements might not.
    QHash<qint64, qsizetype> byId;
    {
        Statement st = s.prepare("SELECT id, title, content, status, new_date, image FROM news"
                                 " WHERE association_id = ?1 ORDER BY new_date DESC, id DESC");
        st.bind(1, associationId);
        while (st.step()) {
            NewsUser n;
            n.Id = int(st.integer(0));
            n.Title = st.text(1);
            n.Content = st.text(2);
            n.Status = st.text(3);
            n.NewDate = stamp(st.text(4));
            n.Image = media.address(st.text(5));
            const Reactions r = noticeReactions.value(n.Id);
            n.Like = r.like;
            n.Like.setPresent(true);
            n.Dislike = r.dislike;
            n.Dislike.setPresent(true);
            n.Comments.setPresent(true);
            // Must come before the append: size() is then the index the notice is about to take.
            byId.insert(n.Id, list.size());
            list.append(std::move(n));
        }
    }
    struct Row {
        CommentUser comment;
        qint64 noticeId, userId, propertyId;
    };
    QList<Row> rows;
    {
        // The id settles the order of comments with the same time. The cut further down drops from
        // the front, so it relies on this order.
        Statement st
            = s.prepare("SELECT c.id, c.news_id, c.user_id, c.property_id, c.content, c.status, c.registered_at"
                        " FROM news_comments c JOIN news n ON n.id = c.news_id"
                        " WHERE n.association_id = ?1 ORDER BY c.registered_at, c.id");
        st.bind(1, associationId);
        while (st.step()) {
            Row row;
            row.comment.Id = int(st.integer(0));
            row.noticeId = st.integer(1);
            row.userId = st.integer(2);
            row.propertyId = st.integer(3);
            row.comment.Content = st.text(4);
            row.comment.Status = st.text(5);
            row.comment.RegisterDate = stamp(st.text(6));
            rows.append(std::move(row));
        }
    }
    for (Row& row : rows) {
        const Reactions r = commentReactions.value(row.comment.Id);
        row.comment.Like = r.like;
        row.comment.Like.setPresent(true);
        row.comment.Dislike = r.dislike;
        row.comment.Dislike.setPresent(true);
        row.comment.Owner = ownerOf(s, row.userId, row.propertyId, media);
        // Notices and comments come from separate queries. Without this test value() would return
        // 0 for a notice not in the list, and the comment would land on the first one.
        if (byId.contains(row.noticeId))
            list[byId.value(row.noticeId)].Comments.append(std::move(row.comment));
    }
    // Each notice carries its newest comments that fit, still oldest first.
    for (NewsUser& n : list) {
        // Bounds the number first: were the limit 50, 53 comments would lose the first 3, the
        // oldest. The test keeps the count given to remove() from going negative.
        if (n.Comments.size() > Limits::kCommentsPerNotice)
            n.Comments.remove(0, n.Comments.size() - Limits::kCommentsPerNotice);
        // Then bounds the size: trailing() keeps comments from the end of the list, so again the
        // oldest go first.
        n.Comments = JsonList<CommentUser>(Limits::trailing<CommentUser>(n.Comments, Limits::kCommentsBudget));
    }
    return list;
}

std::optional<qint64> associationOfNotice(Database::Session& s, qint64 noticeId)
{
    Statement st = s.prepare("SELECT association_id FROM news WHERE id = ?1");
    st.bind(1, noticeId);
    return st.step() ? std::optional<qint64>(st.integer(0)) : std::nullopt;
}

std::optional<qint64> associationOfComment(Database::Session& s, qint64 commentId)
{
    Statement st = s.prepare("SELECT n.association_id FROM news_comments c JOIN news n ON n.id = c.news_id"
                             " WHERE c.id = ?1");
    st.bind(1, commentId);
    return st.step() ? std::optional<qint64>(st.integer(0)) : std::nullopt;
}

// Works as a switch that leaves at most one reaction per home and item: Like on nothing stores
// Like, Like again removes it, and Dislike after Like leaves only Dislike. Two residents of one
// home share that reaction, since rows are keyed by property.
void react(
    Database::Session& s, const char* table, const char* key, qint64 id, qint64 propertyId, const QString& reaction)
{
    // The table and column names are this program's literals, never outside text.
    const std::string base = std::string(table) + " WHERE " + key + " = ?1 AND property_id = ?2";
    // Has to be settled before the DELETE, which removes the row being looked for. The block below
    // ends the SELECT before the table is changed.
    bool had = false;
    {
        Statement st = s.prepare(("SELECT 1 FROM " + base + " AND reaction = ?3").c_str());
        st.bindAll(id, propertyId, reaction);
        had = st.step();
    }
    s.prepare(("DELETE FROM " + base).c_str()).bindAll(id, propertyId).run();
    if (!had) {
        const std::string insert
            = std::string("INSERT INTO ") + table + " (" + key + ", property_id, reaction)" + " VALUES (?1, ?2, ?3)";
        s.prepare(insert.c_str()).bindAll(id, propertyId, reaction).run();
    }
}

QList<AdviceCommunity> adverts(Database::Session& s, qint64 associationId, const MediaStore& media)
{
    struct Row {
        AdviceCommunity advice;
        qint64 userId, propertyId;
    };
    QList<Row> rows;
    {
        // There is no filter on status, so sold adverts are listed too, with their status. The
        // ORDER BY makes LIMIT keep the newest.
        Statement st = s.prepare("SELECT id, title, description, price, phone, email, type, registered_at, status,"
                                 " user_id, property_id FROM community_adverts WHERE association_id = ?1"
                                 " ORDER BY registered_at DESC, id DESC LIMIT ?2");
        st.bindAll(associationId, qint64(Limits::kBoardAdverts));
        while (st.step()) {
            Row row;
            AdviceCommunity& a = row.advice;
            a.Id = int(st.integer(0));
            a.Title = st.text(1);
            a.Description = st.text(2);
            a.Price = st.text(3);
            a.Phone = st.text(4);
            a.Email = st.text(5);
            a.Type = st.text(6);
            a.RegisterDate = stamp(st.text(7));
            a.Status = st.text(8);
            row.userId = st.integer(9);
            row.propertyId = st.integer(10);
            rows.append(std::move(row));
        }
    }
    QList<AdviceCommunity> list;
    for (Row& row : rows) {
        // Runs once per advert, so at most kBoardAdverts times; ordering by id keeps the sequence
        // of the pictures steady between calls.
        Statement st = s.prepare("SELECT image FROM community_advert_images WHERE advert_id = ?1 ORDER BY id");
        st.bind(1, row.advice.Id);
        while (st.step())
            row.advice.Images.append(media.address(st.text(0)));
        row.advice.Images.setPresent(true);
        const NeighborInAsociation owner = ownerOf(s, row.userId, row.propertyId, media);
        row.advice.UserNeighbor = owner.Neighbor;
        row.advice.Property = owner.Property;
        list.append(std::move(row.advice));
    }
    // leading() keeps adverts from the front, so with the newest first it is the oldest that are
    // dropped.
    return Limits::leading(std::move(list));
}

// Adds one to a counter for every home of the association, the author's own included. A home
// without a row gets one that starts at 1; a home at 4 goes to 5, and its other counter stays as
// it was.
void countNewItem(Database::Session& s, qint64 associationId, const char* area)
{
    const std::string column(area);
    // A column name cannot be bound as a parameter and goes into the SQL as text, so only these
    // two are let through; any other area returns without counting.
    if (column != "notices" && column != "community")
        return;
    // SQLite needs the WHERE in this SELECT for more than filtering: without one its parser would
    // take ON for a join condition. The conflict clause also needs property_id to be unique. In
    // the update the bare column is the stored value, while excluded is the row that could not be
    // inserted.
    const std::string sql = "INSERT INTO dashboard_totals (property_id, " + column
        + ", updated_at)"
          " SELECT id, 1, ?2 FROM properties WHERE association_id = ?1"
          " ON CONFLICT (property_id) DO UPDATE SET "
        + column + " = " + column
        + " + 1,"
          " updated_at = excluded.updated_at";
    s.prepare(sql.c_str()).bindAll(associationId, utcNow()).run();
}

} // namespace CommunityData

namespace {

std::optional<qint64> lookUp(Database::Session& s, const char* sql, const QString& key)
{
    Statement st = s.prepare(sql);
    st.bind(1, key);
    return st.step() ? std::optional<qint64>(st.integer(0)) : std::nullopt;
}

struct DemoHome {
    qint64 user = 0;
    qint64 property = 0;
};

std::optional<DemoHome> demoHome(Database::Session& s, const char* email, const char* alias)
{
    Statement st = s.prepare("SELECT up.user_id, up.property_id FROM user_properties up"
                             " JOIN users u ON u.id = up.user_id JOIN properties p ON p.id = up.property_id"
                             " WHERE u.email = ?1 AND p.name = ?2");
    st.bindAll(email, alias);
    if (!st.step())
        return std::nullopt;
    return DemoHome { st.integer(0), st.integer(1) };
}

} // namespace

void seedCommunityDemoData(Database::Session& s, const SeedOptions&)
{
    const auto association
        = lookUp(s, "SELECT id FROM associations WHERE name = ?1", QStringLiteral("Residencial Las Palmas"));
    const auto secretary = demoHome(s, "secretaria@velmora.test", "Casa Laurel");
    const auto admin = demoHome(s, "admin@velmora.test", "Casa Ceiba");
    const auto lucia = demoHome(s, "residente@velmora.test", "Casa Olivo");
    const auto mateo = demoHome(s, "inquilino@velmora.test", "Casa Jacaranda");
    // All five or nothing: the dereferences below depend on this test.
    if (!association || !secretary || !admin || !lucia || !mateo)
        return;
    {
        // Seeded already (a database taken back to an older version and brought forward again).
        Statement st = s.prepare("SELECT 1 FROM news WHERE association_id = ?1 UNION SELECT 1 FROM community_adverts"
                                 " WHERE association_id = ?1");
        st.bind(1, *association);
        // Any notice or advert of the association stops the seeding, also one that a resident
        // wrote.
        if (st.step())
            return;
    }
    QDateTime now = ServerTime::nowUtc();
    now = now.addMSecs(-now.time().msec());
    // Counts back from one shared moment: with now at 12:00:00, ago(5) is 07:00:00 the same day,
    // 18000 seconds earlier.
    const auto ago = [&](qint64 hours) { return now.addSecs(-3600 * hours).toString(Qt::ISODate); };

    struct DemoNotice {
        const char* title;
        const char* content;
        qint64 hoursAgo;
        QString image;
        qint64 author;
    };
    const DemoNotice notices[] = {
        { "Mantenimiento de la alberca",
            "La alberca estará cerrada el sábado de 8:00 a 14:00 por limpieza y cambio de filtros.", 5,
            DemoPictures::kLasPalmas, secretary->user },
        { "Asamblea general de vecinos",
            "Los esperamos el jueves a las 19:00 en el salón de usos múltiples. Se revisará el presupuesto anual.", 30,
            QString(), admin->user },
        { "Fumigación de áreas verdes",
            "El lunes se fumigarán los jardines comunes. Mantén a tus mascotas dentro de casa durante la mañana.", 72,
            DemoPictures::kCasaOlivo, secretary->user },
    };
    QList<qint64> noticeIds;
    for (const DemoNotice& n : notices) {
        // ?5 is used twice, so six bound values fill seven columns and registered_at equals
        // new_date.
        s.prepare("INSERT INTO news (association_id, author_id, title, content, new_date, image, registered_at)"
                  " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?5)")
            .bindAll(*association, n.author, n.title, n.content, ago(n.hoursAgo), n.image)
            .run();
        // Kept in the order of the notices array, so noticeIds[0] is the pool notice; the comments
        // and reactions below rely on it.
        noticeIds.append(s.lastInsertId());
    }
    const auto comment = [&](qint64 notice, const DemoHome& who, const char* text, qint64 hoursAgo) {
        s.prepare("INSERT INTO news_comments (news_id, user_id, property_id, content, registered_at)"
                  " VALUES (?1, ?2, ?3, ?4, ?5)")
            .bindAll(notice, who.user, who.property, text, ago(hoursAgo))
            .run();
        return s.lastInsertId();
    };
    // Its id is kept for the comment reaction further down. The hours make each comment younger
    // than its notice, here 4 against 5.
    const qint64 first = comment(noticeIds[0], *lucia, "¿El gimnasio también estará cerrado?", 4);
    comment(noticeIds[0], *secretary, "No, el gimnasio abre en su horario de siempre.", 3);
    comment(noticeIds[1], *mateo, "¿Se podrá participar en línea?", 20);
    // Inserts directly, without the switching of react(), so the calls below must not repeat a
    // home for the same item.
    const auto reaction = [&](const char* sql, qint64 id, qint64 property, const char* kind) {
        s.prepare(sql).bindAll(id, property, kind).run();
    };
    const char* noticeReaction = "INSERT INTO news_reactions (news_id, property_id, reaction) VALUES (?1, ?2, ?3)";
    reaction(noticeReaction, noticeIds[0], mateo->property, "Like");
    reaction(noticeReaction, noticeIds[0], admin->property, "Like");
    reaction(noticeReaction, noticeIds[1], lucia->property, "Like");
    reaction(noticeReaction, noticeIds[2], mateo->property, "Dislike");
    reaction("INSERT INTO news_comment_reactions (comment_id, property_id, reaction) VALUES (?1, ?2, ?3)", first,
        secretary->property, "Like");

    struct DemoAdvert {
        const DemoHome* who;
        const char* email;
        const char* title;
        const char* description;
        const char* price;
        const char* phone;
        const char* type;
        const char* status;
        qint64 hoursAgo;
        QStringList images;
    };
    // The order here is not the one shown: adverts() sorts by time, so those from 6, 50, 26, 12
    // and 80 hours ago come out as 6, 12, 26, 50, 80.
    const DemoAdvert adverts[] = {
        { &*lucia, "residente@velmora.test", "Cochera techada en renta",
            "Cochera para un auto, techada y con portón eléctrico.", "$1,200 al mes", "33 1234 5678", "Garage",
            "Active", 6, { DemoPictures::kCasaOlivo, DemoPictures::kCasaAlmendro } },
        { &*mateo, "inquilino@velmora.test", "Lugar de estacionamiento",
            "Lugar descubierto frente a Casa Jacaranda, por día o por mes.", "$60 por día", "33 8765 4321", "Garage",
            "Sold", 50, {} },
        { &*admin, "admin@velmora.test", "Casa en renta amueblada",
            "Tres recámaras, jardín y cochera doble. Disponible desde enero.", "$18,500 al mes", "33 2222 1111", "Rent",
            "Active", 26, { DemoPictures::kCasaCeiba } },
        { &*lucia, "residente@velmora.test", "Clases de piano",
            "Clases para niños y adultos en casa, martes y jueves por la tarde.", "$250 la hora", "33 1234 5678",
            "Service", "Active", 12, {} },
        { &*mateo, "inquilino@velmora.test", "Jardinería y poda",
            "Corte de pasto, poda de árboles y limpieza de jardines.", "", "33 8765 4321", "Service", "Active", 80,
            { DemoPictures::kCasaNogal } },
    };
    for (const DemoAdvert& a : adverts) {
        s.prepare(
             "INSERT INTO community_adverts (association_id, user_id, property_id, title, description, price, phone,"
             " email, type, status, registered_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)")
            .bindAll(*association, a.who->user, a.who->property, a.title, a.description, a.price, a.phone, a.email,
                a.type, a.status, ago(a.hoursAgo))
            .run();
        // Taken before the pictures go in, since each of those inserts changes what lastInsertId()
        // gives.
        const qint64 advert = s.lastInsertId();
        for (const QString& image : a.images)
            s.prepare("INSERT INTO community_advert_images (advert_id, image) VALUES (?1, ?2)")
                .bindAll(advert, image)
                .run();
    }
}

} // namespace velmora::devserver
