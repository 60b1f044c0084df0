/*
 * Registers the calls for an association's notices: listing, reacting, commenting and publishing.
 * Each handler checks the caller's standing in the association before it shows or changes a
 * notice, and stops by throwing a Refusal. Reactions and comments do the lookup, the check, the
 * write and the fresh list in one transaction; the list is read through the same session before
 * the commit, so it holds the change. Publishing uses two short sessions with the picture handled
 * between them, and the push messages follow the commit.
 */
#include "Accounts.h"
#include "ApiRegistry.h"
#include "CommunityData.h"
#include "Endpoints.h"
#include "Envelope.h"
#include "Limits.h"
#include "PushStore.h"
#include "Schema.h"
#include "ServerContext.h"

#include <QDate>
#include <QDateTime>

namespace velmora::devserver {

namespace {

const QString kNotMember = QStringLiteral("No perteneces a esta asociación");
const QString kNoSuchNotice = QStringLiteral("El aviso no existe");

QString readReaction(const ApiRequest& req)
{
    // The match is exact after trimming, so a lower-case "like" is refused. The handlers call this
    // before they open a session, so a bad value never reaches the database.
    const QString reaction = req.text(QStringLiteral("Reaction")).trimmed();
    if (reaction != QLatin1String("Like") && reaction != QLatin1String("Dislike"))
        throw Refusal::warning(QStringLiteral("La reacción no es válida"));
    return reaction;
}

// The answer of every call that changes a notice: the association's whole fresh list.
ResponseAPI freshList(Database::Session& s, qint64 associationId, const MediaStore& media, const QString& message)
{
    JsonList<NewsUser> list(CommunityData::news(s, associationId, media));
    list.setPresent(true);
    ResponseAPI reply = Envelope::success(message);
    Envelope::addJson(reply, QStringLiteral("listNews"), list);
    return reply;
}

// The property acting, linked to the caller and inside the association of the item.
void requirePropertyIn(const ApiRequest& req, Database::Session& s, qint64 userId, std::optional<qint64> association)
{
    // Once this function returns, the association is known to hold a value, which is why the
    // callers dereference it unchecked. The property is looked at first, so a missing notice is
    // reported only to a caller whose property passed.
    const qint64 propertyId = requireLinkedProperty(req, s, userId, QStringLiteral("PropertyId"));
    if (!association)
        throw Refusal::error(kNoSuchNotice);
    if (CommunityData::associationOf(s, propertyId) != *association)
        throw Refusal::error(kNotMember);
}

// Everyone in the association but the author hears of a new notice; a push failure never
// undoes the notice.
void announce(Database& db, qint64 associationId, qint64 authorId, const QString& title)
{
    QList<qint64> users;
    {
        auto s = db.session();
        // DISTINCT because a person with three properties in the association has three rows here
        // and must hear of the notice once.
        Statement st = s.prepare("SELECT DISTINCT up.user_id FROM user_properties up JOIN properties p ON"
                                 " p.id = up.property_id WHERE p.association_id = ?1 AND up.user_id <> ?2");
        st.bindAll(associationId, authorId);
        while (st.step())
            users.append(st.integer(0));
    }
    // The session above is closed by now; queue() is given the database, not a session. Its result
    // and the error text are not looked at, so a failure reported for one user does not stop the
    // next.
    for (qint64 user : users) {
        QString error;
        PushStore::queue(db,
            PushMessage { QString(), user, QStringLiteral("Nuevo aviso"), title,
                QStringLiteral(R"({"TypeNotification":"News","LoadScene":"News"})") },
            &error);
    }
}

} // namespace

void addNewsEndpoints(ApiRegistry& api)
{
    // idUser, AssociationId -> "listNews": the association's notices, newest first.
    api.add(QStringLiteral("GetNews"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const qint64 association = req.integer(QStringLiteral("AssociationId"));
        auto s = req.db().session();
        // The association id comes from the request, so membership is checked before any notice is
        // read. Nothing is written, hence no transaction.
        if (!CommunityData::isMember(s, userId, association))
            throw Refusal::error(kNotMember);
        return freshList(s, association, req.context().media, QStringLiteral("Avisos de la asociación"));
    });

    // idUser, PropertyId, NewAssociationId, Reaction ("Like", "Dislike") -> "listNews".
    api.add(QStringLiteral("SaveReactionNewInAssoc"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const qint64 noticeId = req.integer(QStringLiteral("NewAssociationId"));
        const QString reaction = readReaction(req);
        auto s = req.db().session();
        Transaction tx(s);
        const auto association = CommunityData::associationOfNotice(s, noticeId);
        requirePropertyIn(req, s, userId, association);
        // react() is given the property and not the user, who matters here only for the permission
        // check above.
        CommunityData::react(
            s, "news_reactions", "news_id", noticeId, req.integer(QStringLiteral("PropertyId")), reaction);
        ResponseAPI reply = freshList(s, *association, req.context().media, QStringLiteral("Reacción registrada"));
        tx.commit();
        return reply;
    });

    // idUser, PropertyId, CommentId, Reaction -> "listNews".
    api.add(QStringLiteral("SaveReactionComment"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const qint64 commentId = req.integer(QStringLiteral("CommentId"));
        const QString reaction = readReaction(req);
        auto s = req.db().session();
        Transaction tx(s);
        // The request names the comment but not its association, so that is looked up here; the id
        // then serves both the property check and the list.
        const auto association = CommunityData::associationOfComment(s, commentId);
        requirePropertyIn(req, s, userId, association);
        CommunityData::react(
            s, "news_comment_reactions", "comment_id", commentId, req.integer(QStringLiteral("PropertyId")), reaction);
        ResponseAPI reply = freshList(s, *association, req.context().media, QStringLiteral("Reacción registrada"));
        tx.commit();
        return reply;
    });

    // idUser, PropertyId, NewAssociationId, Comment -> "listNews". A comment of nothing but
    // blanks is refused; the text is stored as written otherwise.
    api.add(QStringLiteral("SaveCommmentInNew"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const qint64 noticeId = req.integer(QStringLiteral("NewAssociationId"));
        const QString comment = req.text(QStringLiteral("Comment"));
        auto s = req.db().session();
        Transaction tx(s);
        const auto association = CommunityData::associationOfNotice(s, noticeId);
        requirePropertyIn(req, s, userId, association);
        // An association without settings counts as open to comments; only the exact value
        // "Disabled" closes them.
        const auto settings = Accounts::association(s, *association, req.context().media);
        if (settings && settings->EnabledComments == QLatin1String("Disabled"))
            throw Refusal::warning(QStringLiteral("Los comentarios no están habilitados en la asociación"));
        if (comment.trimmed().isEmpty())
            throw Refusal::warning(QStringLiteral("Debes escribir un comentario"));
        Limits::requireLength(comment, Limits::kLongText, QStringLiteral("comentario"));
        // Both limits are asked before the insert, through the session that will do it, so a
        // refused comment leaves no row.
        Limits::requireCommentsLeftToday(s, userId);
        s.prepare("INSERT INTO news_comments (news_id, user_id, property_id, content, registered_at)"
                  " VALUES (?1, ?2, ?3, ?4, ?5)")
            .bindAll(noticeId, userId, req.integer(QStringLiteral("PropertyId")), comment, utcNow())
            .run();
        ResponseAPI reply = freshList(s, *association, req.context().media, QStringLiteral("Comentario registrado"));
        tx.commit();
        return reply;
    });

    // idUser, AssociationId, Title, Description, DateAdvice ("yyyy-MM-dd"), optional file
    // advice (PNG): a notice published by an administrator or secretary of the association.
    api.add(QStringLiteral("SaveAdvice"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const qint64 association = req.integer(QStringLiteral("AssociationId"));
        const QString title = req.text(QStringLiteral("Title")).trimmed();
        const QString description = req.text(QStringLiteral("Description")).trimmed();
        const QDate date
            = QDate::fromString(req.text(QStringLiteral("DateAdvice")).trimmed(), QStringLiteral("yyyy-MM-dd"));
        const UploadedFile* picture = req.file(QStringLiteral("advice"));
        {
            // The right to publish is settled first, so anyone else causes no decoding here and
            // leaves no file. The session ends with this block and is not held while the picture
            // is checked and written to disk.
            auto s = req.db().session();
            if (!CommunityData::canPublish(s, userId, association))
                throw Refusal::error(QStringLiteral("Solo el administrador o el secretario pueden publicar avisos"));
        }
        if (title.isEmpty() || description.isEmpty())
            throw Refusal::warning(QStringLiteral("Revisa los campos del formulario"));
        if (!date.isValid())
            throw Refusal::warning(QStringLiteral("La fecha es incorrecta"));
        if (picture && !isAcceptablePng(picture->content))
            throw Refusal::warning(QStringLiteral("La imagen no es válida"));
        const MediaStore& media = req.context().media;
        // The file is written before the row that names it, so a committed notice does not point
        // to a picture still on its way. The prefix is the association's id: for 12, a name like
        // 12-3f9c2a1b0d4e.png in the news folder.
        const QString image = picture
            ? media.storePicture(CommunityData::kNewsPictureFolder, QString::number(association), picture->content)
            : QString();
        {
            auto s = req.db().session();
            Transaction tx(s);
            // The date is stored as noon UTC, so converting it to a local time from UTC-12 to
            // UTC+11 stays on the same day; midnight would slip to the day before anywhere west of
            // UTC.
            s.prepare("INSERT INTO news (association_id, author_id, title, content, new_date, image, registered_at)"
                      " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
                .bindAll(association, userId, title, description,
                    QDateTime(date, QTime(12, 0), Qt::UTC).toString(Qt::ISODate), image, utcNow())
                .run();
            // In the same transaction as the insert, so the count and the notice are committed
            // together.
            CommunityData::countNewItem(s, association, "notices");
            tx.commit();
        }
        // Called once the notice is committed and its session closed, so nobody is told of a
        // notice that did not get saved.
        announce(req.db(), association, userId, title);
        return Envelope::success(QStringLiteral("Se ha creado el aviso"));
    });
}

} // namespace velmora::devserver
