/*
 * Registers the request handlers of the community board: listing an association's adverts,
 * publishing or editing one, adding pictures and changing the status. A handler takes its
 * parameters from the request, opens a database session and ties the caller to the association or
 * advert concerned before it changes any advert row. A failed check throws a Refusal, which ends
 * the handler at that point. Publishing, editing and recording pictures run inside a Transaction
 * and take effect through its commit, so a new write there belongs before that call.
 */
#include "ApiRegistry.h"
#include "CommunityData.h"
#include "Endpoints.h"
#include "Envelope.h"
#include "Limits.h"
#include "Schema.h"
#include "ServerContext.h"

namespace velmora::devserver {

namespace {

// One text for an advert that does not exist, one of another user and one of another association,
// so the reply does not tell these cases apart.
const QString kNotYours = QStringLiteral("La publicación no pertenece al usuario");

// Compares the text exactly as received. Unlike the other fields, the category is not trimmed,
// neither here nor when it is stored.
bool isCategory(const QString& type)
{
    return type == AdviceType::Garage || type == AdviceType::Rent || type == AdviceType::Service;
}

// The caller's own advert: its association. Anyone else's, or none: refused.
qint64 ownAdvert(Database::Session& s, qint64 userId, qint64 advertId)
{
    // The user id in the condition is the ownership check itself. The association is returned so
    // that callers can also compare it with the one they are acting for.
    Statement st = s.prepare("SELECT association_id FROM community_adverts WHERE id = ?1 AND user_id = ?2");
    st.bindAll(advertId, userId);
    if (!st.step())
        throw Refusal::error(kNotYours);
    return st.integer(0);
}

// Parses and checks the advert but returns it untrimmed, so the caller has to trim the text fields
// again when it binds them.
AdviceCommunity readAdvert(const ApiRequest& req)
{
    const auto advice = json::fromJson<AdviceCommunity>(req.text(QStringLiteral("Advice")).toUtf8());
    if (!advice)
        throw Refusal::warning(QStringLiteral("La publicación no es válida"));
    // Price is absent from this test: an advert may go without one.
    if (advice->Title.trimmed().isEmpty() || advice->Description.trimmed().isEmpty()
        || advice->Email.trimmed().isEmpty() || advice->Phone.trimmed().isEmpty())
        throw Refusal::warning(QStringLiteral("Debes escribir la información completa de la publicación"));
    if (!isCategory(advice->Type))
        throw Refusal::warning(QStringLiteral("La categoría de la publicación no es válida"));
    // Lengths are measured on the trimmed text, the same form that is stored, so surrounding
    // spaces do not count against the limit.
    Limits::requireLength(advice->Title.trimmed(), Limits::kShortText, QStringLiteral("título"));
    Limits::requireLength(advice->Description.trimmed(), Limits::kLongText, QStringLiteral("descripción"));
    Limits::requireLength(advice->Price.trimmed(), Limits::kShortText, QStringLiteral("precio"));
    Limits::requireLength(advice->Phone.trimmed(), Limits::kShortText, QStringLiteral("teléfono"));
    Limits::requireLength(advice->Email.trimmed(), Limits::kShortText, QStringLiteral("correo electrónico"));
    return *advice;
}

// Counts the user's adverts whatever their status or association, so marking one as sold frees no
// place. Edits add no row and are not limited.
void requireAdvertsLeftToday(Database::Session& s, qint64 userId)
{
    Limits::requireBelowInDay(s, "SELECT COUNT(*) FROM community_adverts WHERE user_id = ?1 AND registered_at > ?2",
        userId, Limits::kAdvertsPerDay,
        QStringLiteral("Ya publicaste %1 anuncios en las últimas 24 horas, el máximo permitido; intenta más tarde")
            .arg(Limits::kAdvertsPerDay));
}

// Counts the pictures on record plus those about to be added. Reaching the maximum exactly is
// allowed; one more refuses the whole upload, not just the surplus.
void requirePictureRoom(Database::Session& s, qint64 advertId, qsizetype adding)
{
    Statement st = s.prepare("SELECT COUNT(*) FROM community_advert_images WHERE advert_id = ?1");
    st.bind(1, advertId);
    if (st.step() && st.integer(0) + adding > Limits::kPicturesPerAdvert)
        throw Refusal::warning(
            QStringLiteral("Una publicación puede tener a lo más %1 imágenes").arg(Limits::kPicturesPerAdvert));
}

} // namespace

// The handlers capture nothing: whatever they need comes from the request, including the database
// and the media store.
void addCommunityEndpoints(ApiRegistry& api)
{
    // idUser, AssociationId -> "listAdvices": the association's adverts, newest first.
    api.add(QStringLiteral("GetAdviceCommunity"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        // Here the parameter really is an association's id, while in the saving and status
        // handlers the same name carries a property's id.
        const qint64 association = req.integer(QStringLiteral("AssociationId"));
        auto s = req.db().session();
        if (!CommunityData::isMember(s, userId, association))
            throw Refusal::error(QStringLiteral("No perteneces a esta asociación"));
        JsonList<AdviceCommunity> list(CommunityData::adverts(s, association, req.context().media));
        list.setPresent(true);
        ResponseAPI reply = Envelope::success(QStringLiteral("Publicaciones de la comunidad"));
        Envelope::addJson(reply, QStringLiteral("listAdvices"), list);
        return reply;
    });

    // idUser, AssociationId (the poster's property), Advice (JSON): Id 0 publishes ("Created",
    // the new Id as the first entry), any other Id edits the caller's own advert ("Updated").
    api.add(QStringLiteral("SaveAdviceCommunity"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        auto s = req.db().session();
        // Covers the new advert and the raised badge counters, so both are committed together.
        Transaction tx(s);
        const qint64 propertyId = requireLinkedProperty(req, s, userId, QStringLiteral("AssociationId"));
        const AdviceCommunity advice = readAdvert(req);
        // Derived from the linked property rather than read from the request, so an advert ends up
        // in the association of the property it is posted from.
        const qint64 association = CommunityData::associationOf(s, propertyId);
        if (advice.Id == 0) {
            requireAdvertsLeftToday(s, userId);
            s.prepare("INSERT INTO community_adverts (association_id, user_id, property_id, title, description, price,"
                      " phone, email, type, status, registered_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9,"
                      " 'Active', ?10)")
                .bindAll(association, userId, propertyId, advice.Title.trimmed(), advice.Description.trimmed(),
                    advice.Price.trimmed(), advice.Phone.trimmed(), advice.Email.trimmed(), advice.Type, utcNow())
                .run();
            // Taken right after the insert, before countNewItem runs statements of its own.
            const qint64 id = s.lastInsertId();
            CommunityData::countNewItem(s, association, "community");
            tx.commit();
            ResponseAPI reply = Envelope::success(QStringLiteral("Created"));
            Envelope::addText(reply, QStringLiteral("Id"), QString::number(id));
            return reply;
        }
        // Owning the advert is not enough. A user with properties in associations 3 and 5 who
        // edits an advert of 3 through the property in 5 is refused.
        if (ownAdvert(s, userId, advice.Id) != association)
            throw Refusal::error(kNotYours);
        // Status, property and registration time are left alone: a sold advert stays sold when
        // edited, and an edit does not renew its date.
        s.prepare("UPDATE community_adverts SET title = ?2, description = ?3, price = ?4, phone = ?5, email = ?6,"
                  " type = ?7 WHERE id = ?1")
            .bindAll(qint64(advice.Id), advice.Title.trimmed(), advice.Description.trimmed(), advice.Price.trimmed(),
                advice.Phone.trimmed(), advice.Email.trimmed(), advice.Type)
            .run();
        tx.commit();
        return Envelope::success(QStringLiteral("Updated"));
    });

    // idUser, AdviceId, files advice (PNG, one or more): pictures added to the caller's advert.
    api.add(QStringLiteral("UploadImageAdviceCommunity"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const qint64 advertId = req.integer(QStringLiteral("AdviceId"));
        QList<const UploadedFile*> pictures;
        // Keeps pointers into the request's own file list, so no content is copied; they hold only
        // while that list is unchanged. Files under other field names are ignored.
        for (const UploadedFile& file : req.form().files) {
            if (file.field.compare(QLatin1String("advice"), Qt::CaseInsensitive) == 0)
                pictures.append(&file);
        }
        {
            // Called for its refusal alone; the result is not needed. The inner block ends this
            // session before the pictures are checked and written.
            auto s = req.db().session();
            ownAdvert(s, userId, advertId);
        }
        if (pictures.isEmpty())
            throw Refusal::warning(QStringLiteral("No se recibió ninguna imagen"));

        // All pictures are checked before the first is stored, so one bad file among three leaves
        // nothing on disk.
        for (const UploadedFile* file : pictures) {
            if (!isAcceptablePng(file->content))
                throw Refusal::warning(QStringLiteral("La imagen no es válida"));
        }
        const MediaStore& media = req.context().media;
        // The names given by the store, needed both for the database rows and for removing the
        // files again.
        QStringList stored;
        for (const UploadedFile* file : pictures)
            stored.append(
                media.storePicture(CommunityData::kAdvertPictureFolder, QString::number(advertId), file->content));
        auto s = req.db().session();
        Transaction tx(s);
        // Checked where the pictures are added, so that two uploads at once stay within it.
        try {
            requirePictureRoom(s, advertId, stored.size());
        } catch (const Refusal&) {
            // The files lie outside the database transaction, so when the pictures do not fit they
            // have to be removed one by one. The refusal is then passed on to the caller.
            for (const QString& name : stored)
                media.removePicture(CommunityData::kAdvertPictureFolder, QString::number(advertId), name);
            throw;
        }
        // Rows are added in the order the files came in the form, which is the order the pictures
        // are listed in.
        for (const QString& name : stored)
            s.prepare("INSERT INTO community_advert_images (advert_id, image) VALUES (?1, ?2)")
                .bindAll(advertId, name)
                .run();
        tx.commit();
        return Envelope::success(QStringLiteral("Imágenes guardadas"));
    });

    // idUser, AssociationId (the poster's property), AdiviceId, Status ("Sold", "Active").
    api.add(QStringLiteral("ChangeStatusCommunity"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const qint64 advertId = req.integer(QStringLiteral("AdiviceId"));
        const QString status = req.text(QStringLiteral("Status")).trimmed();
        auto s = req.db().session();
        const qint64 propertyId = requireLinkedProperty(req, s, userId, QStringLiteral("AssociationId"));
        // The same double condition as for an edit: the advert must be the caller's and belong to
        // the association of the property given.
        if (ownAdvert(s, userId, advertId) != CommunityData::associationOf(s, propertyId))
            throw Refusal::error(kNotYours);
        if (status != AdviceStatus::Sold && status != AdviceStatus::Active)
            throw Refusal::warning(QStringLiteral("El estatus no es válido"));
        // A single statement, so no Transaction is opened. Setting a sold advert back to active is
        // not held to the daily limit.
        s.prepare("UPDATE community_adverts SET status = ?2 WHERE id = ?1").bindAll(advertId, status).run();
        return Envelope::success(QStringLiteral("Updated"));
    });
}

} // namespace velmora::devserver
