// The comment box: entries by the kind of user, complaints and suggestions, the guard station's
// reports with a picture, replies and their seen marks, archiving by the administration, and
// messages to a resident from the administration or, where the association allows it, from a
// neighbour.

#include "ApiRegistry.h"
#include "CommentBox.h"
#include "Endpoints.h"
#include "Envelope.h"
#include "Limits.h"
#include "Media.h"
#include "Schema.h"
#include "ServerContext.h"

namespace velmora::devserver {

namespace {

const QString kNoSuchEntry = QStringLiteral("El comentario no existe");
const QString kNotAdministration = QStringLiteral("Solo la administración puede realizar esta operación");
const QString kNotGuard = QStringLiteral("Solo la caseta de vigilancia puede realizar esta operación");
// Counted with QString::size(), in UTF-16 code units: 4000 pass, 4001 are refused, and an emoji
// outside the basic plane counts as two.
constexpr qsizetype kMaxText = 4000;

// The caller's standing through the property the field names; refuses a property not theirs.
CommentBox::Standing callerAt(const ApiRequest& req, Database::Session& s, const QString& field)
{
    const qint64 userId = req.user()->id;
    const qint64 propertyId = requireLinkedProperty(req, s, userId, field);
    // The dereference relies on requireLinkedProperty having refused a property the user is not
    // linked to, the one case in which standing() gives nullopt; keep the two calls in this order.
    return *CommentBox::standing(s, userId, propertyId);
}

// The text of an entry or message: something besides blanks, and not a book.
QString messageText(const ApiRequest& req, const QString& field, const QString& whenEmpty)
{
    // A field left out is treated as an empty one, so both get the whenEmpty refusal.
    const QString text = req.value(field).value_or(QString());
    if (text.trimmed().isEmpty())
        throw Refusal::warning(whenEmpty);
    // The length is that of the text as sent: the trimming above only serves the test, so leading
    // and trailing blanks count here and are stored too.
    if (text.size() > kMaxText)
        throw Refusal::warning(QStringLiteral("El texto no debe pasar de %1 caracteres").arg(kMaxText));
    return text;
}

// Writes the columns that entries of every type share and returns the new id. What only some types
// have (image, admin_id, recipient_id) is added by the caller with an UPDATE on that id, inside
// one transaction with this insert.
qint64 insertEntry(Database::Session& s, const CommentBox::Standing& side, const QString& type, const QString& content)
{
    // For "Admin" the side passed in is the resident written to, so a check here would test the
    // recipient's allowance for a message they did not write.
    if (type != QLatin1String("Admin")) // the resident side wrote it
        Limits::requireCommentsLeftToday(s, side.userId);
    s.prepare("INSERT INTO comment_box_entries (association_id, user_id, property_id, type, content, created_at)"
              " VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
        .bindAll(side.associationId, side.userId, side.propertyId, type, content, utcNow())
        .run();
    return s.lastInsertId();
}

// The entry a request names, as the caller at that property stands towards it.
std::pair<CommentBox::Entry, CommentBox::Side> entryFor(
    const ApiRequest& req, Database::Session& s, const CommentBox::Standing& caller)
{
    const auto entry = CommentBox::find(s, req.integer(QStringLiteral("CommentboxId")));
    if (!entry)
        throw Refusal::error(kNoSuchEntry);
    const CommentBox::Side side = CommentBox::sideOf(caller, *entry);
    // Refused in the same words as an unknown id, so this check does not reveal that the entry
    // exists.
    if (side == CommentBox::Side::None)
        throw Refusal::error(kNoSuchEntry);
    return { *entry, side };
}

// The resident written to: linked to that home of the caller's association, not as its guard.
CommentBox::Standing recipientOf(const ApiRequest& req, Database::Session& s, const CommentBox::Standing& caller)
{
    const qint64 neighborId = req.integer(QStringLiteral("NeighborId"));
    const qint64 propertyId = req.integer(QStringLiteral("NeighborPropertyId"));
    // Three cases share one refusal: the resident is not linked to that home, the home is in
    // another association, or the link is a guard's. The null test must come first, as the other
    // two read through the optional.
    const auto recipient = CommentBox::standing(s, neighborId, propertyId);
    if (!recipient || recipient->associationId != caller.associationId || recipient->guard)
        throw Refusal::error(QStringLiteral("El vecino no pertenece a la asociación"));
    // Homes are compared, not users, so two residents of the same home cannot write to each other
    // through here.
    if (recipient->propertyId == caller.propertyId)
        throw Refusal::warning(QStringLiteral("Elige a un vecino de otra propiedad"));
    return *recipient;
}

void addEntryEndpoints(ApiRegistry& api)
{
    // idProperty, AssociationId, UserType ("Neighbor", "Admin", "Vigilant") -> "listComments".
    api.add(QStringLiteral("GetCommentBox"), Access::User, [](ApiRequest& req) {
        auto s = req.db().session();
        const CommentBox::Standing caller = callerAt(req, s, QStringLiteral("idProperty"));
        if (req.integer(QStringLiteral("AssociationId")) != caller.associationId)
            throw Refusal::error(QStringLiteral("La propiedad no pertenece a la asociación"));
        const QString userType = req.text(QStringLiteral("UserType"));
        // The view is the client's choice, so the two wider ones are tied to the caller's role at
        // this property. "Neighbor" needs no role: an administrator may ask for it too and then
        // gets the list of a plain resident.
        if (userType == QLatin1String("Admin") && !caller.administration)
            throw Refusal::error(kNotAdministration);
        if (userType == QLatin1String("Vigilant") && !caller.guard)
            throw Refusal::error(kNotGuard);
        if (userType != QLatin1String("Admin") && userType != QLatin1String("Vigilant")
            && userType != QLatin1String("Neighbor"))
            throw Refusal::warning(QStringLiteral("El tipo de usuario no es válido"));
        // Newest first: the entries that fit in the budget of a list residents fill.
        JsonList<CommentboxUser> list(Limits::leading(CommentBox::list(s, caller, userType, req.context().media)));
        ResponseAPI reply = Envelope::success(QStringLiteral("Buzón"));
        Envelope::addJson(reply, QStringLiteral("listComments"), list);
        return reply;
    });

    // idUser, PropertyId, Comment: a complaint or suggestion for the administration.
    api.add(QStringLiteral("SaveCommmentboxUser"), Access::User, [](ApiRequest& req) {
        auto s = req.db().session();
        const CommentBox::Standing caller = callerAt(req, s, QStringLiteral("PropertyId"));
        const QString text
            = messageText(req, QStringLiteral("Comment"), QStringLiteral("Debes escribir una queja o sugerencia"));
        insertEntry(s, caller, CommentBox::kComment, text);
        return Envelope::success(QStringLiteral("Se ha registrado tu comentario"));
    });

    // idUser, PropertyId (a guard property), Comment, file Report (PNG, optional): a guard's report.
    api.add(QStringLiteral("SaveReportCommentBox"), Access::User, [](ApiRequest& req) {
        auto s = req.db().session();
        const CommentBox::Standing caller = callerAt(req, s, QStringLiteral("PropertyId"));
        // The role belongs to the property, not to the person: a guard who names an ordinary home
        // of their own in PropertyId is refused.
        if (!caller.guard)
            throw Refusal::error(kNotGuard);
        const QString text = messageText(req, QStringLiteral("Comment"), QStringLiteral("Debes escribir un reporte"));
        const UploadedFile* picture = req.file(QStringLiteral("Report"));
        // The pointer is null when no file came, which is allowed; only a file that did come has
        // to pass the PNG test.
        if (picture && !isAcceptablePng(picture->content))
            throw Refusal::warning(QStringLiteral("La imagen no es válida"));
        const MediaStore& media = req.context().media;
        const QString stored = picture
            ? media.storePicture(CommentBox::kReportPictureFolder, QString::number(caller.userId), picture->content)
            : QString();
        // Ties the row to its picture: if insertEntry throws, neither the UPDATE nor the commit
        // runs.
        Transaction tx(s);
        const qint64 id = insertEntry(s, caller, CommentBox::kReport, text);
        s.prepare("UPDATE comment_box_entries SET image = ?1 WHERE id = ?2").bindAll(stored, id).run();
        tx.commit();
        return Envelope::success(QStringLiteral("Se ha registrado tu reporte"));
    });
}

// The endpoints that open or answer a conversation find the entry through entryFor, at one
// property of the caller. Archiving names no property and asks instead for an administration role
// anywhere in the entry's association.
void addConversationEndpoints(ApiRegistry& api)
{
    // idUser, PropertyId, CommentboxId: the caller has seen the entry. Its resident side marks the
    // reply seen (and reads an administration message); the chat's recipient and the
    // administration read the entry.
    api.add(QStringLiteral("UpdateSeenReplayCommmentboxUser"), Access::User, [](ApiRequest& req) {
        auto s = req.db().session();
        const CommentBox::Standing caller = callerAt(req, s, QStringLiteral("PropertyId"));
        const auto [entry, side] = entryFor(req, s, caller);
        // Stamped on each such call whatever the entry's type, so the column holds the latest time
        // the resident side looked.
        if (side == CommentBox::Side::Resident)
            s.prepare("UPDATE comment_box_entries SET reply_seen_at = ?1 WHERE id = ?2")
                .bindAll(utcNow(), entry.id)
                .run();
        // An entry counts as read once the party written to has seen it. A resident opening their
        // own "Comment" gives false and it stays "New", while the administration opening it gives
        // true; for an "Admin" message the two are reversed. A guard's side gives false.
        const bool reads = (side == CommentBox::Side::Resident && entry.type == CommentBox::kAdmin)
            || side == CommentBox::Side::Recipient
            || (side == CommentBox::Side::Administration && entry.type != CommentBox::kAdmin);
        // The test for 'New' keeps an archived entry archived when someone opens it again, and
        // leaves a repeated call without effect.
        if (reads)
            s.prepare("UPDATE comment_box_entries SET status = 'Read' WHERE id = ?1 AND status = 'New'")
                .bind(1, entry.id)
                .run();
        return Envelope::success(QStringLiteral("Mensajes vistos"));
    });

    // idUser, PropertyId, CommentboxId, Comment: a message in the entry's conversation; from the
    // administration it is the entry's reply. -> "UpdatedComment".
    api.add(QStringLiteral("SaveReplayCommmentboxUser"), Access::User, [](ApiRequest& req) {
        auto s = req.db().session();
        const CommentBox::Standing caller = callerAt(req, s, QStringLiteral("PropertyId"));
        const auto [entry, side] = entryFor(req, s, caller);
        if (entry.status == QLatin1String("Archived"))
            throw Refusal::warning(QStringLiteral("El comentario está archivado"));
        const QString text
            = messageText(req, QStringLiteral("Comment"), QStringLiteral("Debes escribir una respuesta"));
        // Recipient and Guard share "Neighbor"; None cannot get here, since entryFor refuses it.
        const QString owner = side == CommentBox::Side::Resident ? QStringLiteral("User")
            : side == CommentBox::Side::Administration           ? QStringLiteral("Admin")
                                                                 : QStringLiteral("Neighbor");
        Transaction tx(s);
        // Unlike insertEntry, this holds every writer to the daily limit, the administration too.
        // It runs ahead of the insert, so a refusal leaves no message behind.
        Limits::requireCommentsLeftToday(s, caller.userId);
        s.prepare("INSERT INTO comment_box_messages (entry_id, user_id, writer_property_id, owner, content, created_at)"
                  " VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
            .bindAll(entry.id, caller.userId, caller.propertyId, owner, text, utcNow())
            .run();
        // Answering implies having read: a "New" entry becomes "Read", the status archiving asks
        // for, without a separate seen call.
        if (side == CommentBox::Side::Administration)
            s.prepare("UPDATE comment_box_entries SET status = 'Read' WHERE id = ?1 AND status = 'New'")
                .bind(1, entry.id)
                .run();
        tx.commit();
        ResponseAPI reply = Envelope::success(QStringLiteral("Se ha registrado tu comentario"));
        Envelope::addJson(
            reply, QStringLiteral("UpdatedComment"), CommentBox::record(s, entry.id, req.context().media));
        return reply;
    });

    // idUser, Status ("Archived"), CommentboxId: the administration archives a read entry.
    api.add(QStringLiteral("UpdateStatusCommentBox"), Access::User, [](ApiRequest& req) {
        auto s = req.db().session();
        const qint64 userId = req.user()->id;
        const auto entry = CommentBox::find(s, req.integer(QStringLiteral("CommentboxId")));
        // Chats are between neighbours and not the administration's to archive, so one is answered
        // like an unknown id.
        if (!entry || entry->type == CommentBox::kChat)
            throw Refusal::error(kNoSuchEntry);
        if (!CommentBox::isAdministrationOf(s, userId, entry->associationId))
            throw Refusal::error(kNotAdministration);
        if (req.text(QStringLiteral("Status")) != QLatin1String("Archived"))
            throw Refusal::warning(QStringLiteral("El estatus no es válido"));
        // An entry goes from "New" to "Read" to "Archived" with no step skipped. One already
        // archived is refused here as well, since it is no longer "Read".
        if (entry->status != QLatin1String("Read"))
            throw Refusal::warning(QStringLiteral("Solo se pueden archivar los comentarios leídos"));
        s.prepare("UPDATE comment_box_entries SET status = 'Archived' WHERE id = ?1").bind(1, entry->id).run();
        return Envelope::success(QStringLiteral("Se ha archivado el comentario"));
    });
}

void addMessageEndpoints(ApiRegistry& api)
{
    // idUser, PropertyId, NeighborPropertyId, NeighborId, Comment: the administration writes to a resident.
    api.add(QStringLiteral("SaveMessageAdminNeighbor"), Access::User, [](ApiRequest& req) {
        auto s = req.db().session();
        const CommentBox::Standing caller = callerAt(req, s, QStringLiteral("PropertyId"));
        if (!caller.administration)
            throw Refusal::error(kNotAdministration);
        const CommentBox::Standing recipient = recipientOf(req, s, caller);
        const QString text = messageText(req, QStringLiteral("Comment"), QStringLiteral("Escribe el mensaje"));
        Transaction tx(s);
        // The recipient, not the caller, is passed as the resident side. If user 7 at property 3
        // writes to user 12 at home 9, the row gets user_id 12 and property_id 9, and the UPDATE
        // below adds admin_id 7 and admin_property_id 3.
        const qint64 id = insertEntry(s, recipient, CommentBox::kAdmin, text);
        s.prepare("UPDATE comment_box_entries SET admin_id = ?1, admin_property_id = ?2 WHERE id = ?3")
            .bindAll(caller.userId, caller.propertyId, id)
            .run();
        tx.commit();
        return Envelope::success(QStringLiteral("Se ha registrado tu mensaje"));
    });

    // The same from a neighbour, plus TypeMessage ("Chat"), where the association allows it.
    api.add(QStringLiteral("SaveMessageNeighbor"), Access::User, [](ApiRequest& req) {
        auto s = req.db().session();
        const CommentBox::Standing caller = callerAt(req, s, QStringLiteral("PropertyId"));
        if (caller.guard)
            throw Refusal::error(QStringLiteral("La caseta de vigilancia no envía mensajes a vecinos"));
        if (!CommentBox::neighborChatEnabled(s, caller.associationId))
            throw Refusal::warning(QStringLiteral("Tu asociación no tiene habilitados los mensajes entre vecinos"));
        if (req.text(QStringLiteral("TypeMessage")) != CommentBox::kChat)
            throw Refusal::warning(QStringLiteral("El tipo de mensaje no es válido"));
        const CommentBox::Standing recipient = recipientOf(req, s, caller);
        const QString text = messageText(req, QStringLiteral("Comment"), QStringLiteral("Escribe el mensaje"));
        Transaction tx(s);
        // Here the caller is the resident side, the reverse of an administration message: user 12
        // writing from home 9 to user 15 at home 4 gives user_id 12 and recipient_id 15, and the
        // daily limit is checked for user 12.
        const qint64 id = insertEntry(s, caller, CommentBox::kChat, text);
        s.prepare("UPDATE comment_box_entries SET recipient_id = ?1, recipient_property_id = ?2 WHERE id = ?3")
            .bindAll(recipient.userId, recipient.propertyId, id)
            .run();
        tx.commit();
        return Envelope::success(QStringLiteral("Se ha registrado tu mensaje"));
    });
}

} // namespace

// The only function here visible to other sources; a new endpoint has to join one of the three
// groups below to be registered.
void addCommentBoxEndpoints(ApiRegistry& api)
{
    addEntryEndpoints(api);
    addConversationEndpoints(api);
    addMessageEndpoints(api);
}

} // namespace velmora::devserver
