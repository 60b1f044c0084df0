/*
 * Serves the residents' requests about visitor codes, delivery notices and whether a property
 * takes visits. Each handler reads its fields, opens a database session, throws a Refusal for
 * input it does not accept, writes, and answers with an Envelope. Where a property is named,
 * requireLinkedProperty() supplies the id that the later statements use. New codes come from
 * AccessCodes::freeCode() inside the transaction that stores them, and the stored row is read back
 * after the commit for the reply.
 */
#include "AccessCodes.h"
#include "Accounts.h"
#include "ApiRegistry.h"
#include "Endpoints.h"
#include "Envelope.h"
#include "Limits.h"
#include "Media.h"
#include "Schema.h"
#include "ServerContext.h"
#include "ServerTime.h"
#include "VisitCodes.h"

#include <QDateTime>

#include <array>

namespace velmora::devserver {

namespace {

// One text for a missing, a deleted and another user's code, so the answer does not tell which of
// them it was.
const QString kNotYourCode = QStringLiteral("El código no pertenece al usuario");

// A property without a row gives a null string, which does not equal "Debtor" in the caller.
QString financialStatus(Database::Session& s, qint64 propertyId)
{
    Statement st = s.prepare("SELECT financial_status FROM properties WHERE id = ?1");
    st.bind(1, propertyId);
    return st.step() ? st.text(0) : QString();
}

// An absent field and one of blanks only both come out empty, so callers need a single isEmpty()
// test.
QString optionalText(const ApiRequest& req, const QString& name)
{
    return req.value(name).value_or(QString()).trimmed();
}

// The guest list of a party or works code: a JSON array of AuthorizedPersonAccess, exactly
// `count` entries, each with a name.
JsonList<AuthorizedPersonAccess> readGuests(const ApiRequest& req, qint64 count)
{
    const auto sent = req.value(QStringLiteral("ListAuthorizedPerson"));
    if (!sent || sent->trimmed().isEmpty())
        throw Refusal::warning(QStringLiteral("La lista de personas autorizadas está incompleta"));
    auto guests = json::fromJson<JsonList<AuthorizedPersonAccess>>(sent->toUtf8());
    if (!guests || !guests->isPresent())
        throw Refusal::warning(QStringLiteral("La lista de personas autorizadas no es válida"));
    // The count is stored as num_codes and the names as rows of access_code_guests; equality here
    // keeps the two in step.
    if (guests->size() != count)
        throw Refusal::warning(QStringLiteral("La lista de personas autorizadas está incompleta"));
    for (const AuthorizedPersonAccess& g : *guests) {
        if (g.NameAuthorized.trimmed().isEmpty())
            throw Refusal::warning(QStringLiteral("Debes escribir todos los nombres de las personas"));
        // The length is measured on the name as sent, with any blanks around it, although the
        // trimmed name is what gets stored.
        Limits::requireLength(g.NameAuthorized, Limits::kShortText, QStringLiteral("nombre de la persona autorizada"));
    }
    return *guests;
}

// An own code that was not deleted: its type and on/off state. Another user's code, a deleted
// one or none: refused.
std::pair<QString, QString> ownCode(Database::Session& s, qint64 userId, qint64 codeId)
{
    // Owner and deletion are conditions of the query itself, so a caller that gets a result may
    // update the row by its id alone within the same transaction.
    Statement st = s.prepare("SELECT type, status_code FROM access_codes"
                             " WHERE id = ?1 AND created_by = ?2 AND deleted_at IS NULL");
    st.bindAll(codeId, userId);
    if (!st.step())
        throw Refusal::error(kNotYourCode);
    return { st.text(0), st.text(1) };
}

} // namespace

void addAccessEndpoints(ApiRegistry& api)
{
    // idUser, PropertyId, Type, Description, Validity ("yyyy-MM-dd HH:mm:ss"), NumCodes,
    // TimeLimit, TypePermanent, AuthorizedPerson, files Permanent/Permanent2/Permanent3 (PNG,
    // kept for "Permanente" codes), ListAuthorizedPerson (JSON, "Fiesta" and "Obra").
    // -> by position: the code (plain text), then the stored code.
    api.add(QStringLiteral("GetAccessCode"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const MediaStore& media = req.context().media;
        auto s = req.db().session();
        const qint64 propertyId = requireLinkedProperty(req, s, userId, QStringLiteral("PropertyId"));
        // Checked before the code's own fields are read, so a debtor gets this answer whatever
        // else was sent.
        if (financialStatus(s, propertyId) == QLatin1String("Debtor"))
            throw Refusal::warning(QStringLiteral("Debido a tu actual estatus financiero no puedes realizar la "
                                                  "generación de códigos de acceso"));

        const QString type = req.text(QStringLiteral("Type")).trimmed();
        const QString description = req.text(QStringLiteral("Description")).trimmed();
        if (type.isEmpty() || description.isEmpty())
            throw Refusal::warning(
                QStringLiteral("Debes escribir, seleccionar un tipo de visita y agregar la vigencia"));
        if (!VisitCodes::isKnownType(type))
            throw Refusal::warning(QStringLiteral("El tipo de acceso no es válido"));
        // This flag decides three things below: whether a past validity is accepted, whether
        // photos are read, and the state the code starts in.
        const bool permanent = type == VisitCodes::kPermanent;
        // The validity is compared as text with the wall-clock time. A visit ending in this very
        // second is accepted, which matches the check for taken codes. A permanent code may carry
        // a past date, but it must still parse.
        const auto validity = VisitCodes::parseValidity(req.text(QStringLiteral("Validity")));
        if (!validity || (!permanent && *validity < AccessCodes::wallClockNow()))
            throw Refusal::warning(QStringLiteral("La vigencia no es correcta"));
        const qint64 numCodes = req.integer(QStringLiteral("NumCodes"));
        // The time limit may be left out and then counts as 0; once sent, it goes through the same
        // reading as the required numbers.
        const qint64 timeLimit = req.value(QStringLiteral("TimeLimit")) ? req.integer(QStringLiteral("TimeLimit")) : 0;
        const QString subtype = optionalText(req, QStringLiteral("TypePermanent"));
        const QString authorized = optionalText(req, QStringLiteral("AuthorizedPerson"));
        Limits::requireLength(description, Limits::kMediumText, QStringLiteral("descripción"));
        Limits::requireLength(subtype, Limits::kShortText, QStringLiteral("tipo de acceso permanente"));
        Limits::requireLength(authorized, Limits::kShortText, QStringLiteral("persona autorizada"));

        JsonList<AuthorizedPersonAccess> guests;
        if (VisitCodes::hasGuests(type)) {
            // The range is checked before the list is parsed, so with 0 or 501 the list is not
            // looked at.
            if (numCodes < 1 || numCodes > 500)
                throw Refusal::warning(QStringLiteral("El numero de personas autorizadas es incorrecto"));
            guests = readGuests(req, numCodes);
        } else if (numCodes != 1) {
            // A type without guests must say exactly 1, since the number is stored with the code
            // all the same.
            throw Refusal::warning(QStringLiteral("El numero de personas autorizadas es incorrecto"));
        }

        // The photos of a permanent code, by slot; an empty slot stays empty.
        const std::array<QString, 3> photoFields
            = { QStringLiteral("Permanent"), QStringLiteral("Permanent2"), QStringLiteral("Permanent3") };
        // A null pointer means no photo in that slot. For other types all three stay null, so
        // files sent with them are ignored.
        std::array<const UploadedFile*, 3> photos = { nullptr, nullptr, nullptr };
        if (permanent) {
            if (authorized.isEmpty())
                throw Refusal::warning(QStringLiteral("Debes escribir la persona autorizada"));
            // All photos are checked before the first one is stored; a bad third photo therefore
            // leaves no files behind from the first two.
            for (std::size_t i = 0; i < photoFields.size(); ++i) {
                photos[i] = req.file(photoFields[i]);
                if (photos[i] && !isAcceptablePng(photos[i]->content))
                    throw Refusal::warning(QStringLiteral("La imagen no es válida"));
            }
            // The first slot is the one that counts for a service: a photo sent only as Permanent2
            // does not satisfy this.
            if (subtype == QLatin1String("Servicio") && !photos[0])
                throw Refusal::warning(
                    QStringLiteral("Debes seleccionar una imagén para acceso permanente de servicio"));
        }

        const QString prefix = QString::number(userId);
        // Declared outside the try block so that the handler below knows which files were already
        // written.
        std::array<QString, 3> stored;
        qint64 codeId = 0;
        // Files are not covered by the database transaction. Whatever fails from here to the
        // commit, the catch block has to take them away again.
        try {
            for (std::size_t i = 0; i < photos.size(); ++i) {
                if (photos[i])
                    stored[i] = media.storePicture(kAccessPictureFolder, prefix, photos[i]->content);
            }
            Transaction tx(s);
            // Picked inside the transaction that inserts it; searching before it began would leave
            // a gap in which the same text could be given out.
            const QString code = AccessCodes::freeCode(s, req.context().profileCodeSeconds);
            // The user is bound once and used twice, as user_id and created_by, so 15 parameters
            // fill 16 columns. A new column means renumbering the placeholders and the bound
            // values together. Only a permanent code starts as "Active", the state that
            // ActiveCodeUser switches.
            s.prepare("INSERT INTO access_codes (code, user_id, property_id, created_by, type, description, validity,"
                      " num_codes, time_limit, subtype, authorized_person, image_access, image_access2, image_access3,"
                      " status_code, registered_at) VALUES (?1, ?2, ?3, ?2, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13,"
                      " ?14, ?15)")
                .bindAll(code, userId, propertyId, type, description, *validity, numCodes, timeLimit, subtype,
                    authorized, stored[0], stored[1], stored[2],
                    permanent ? QStringLiteral("Active") : QString(QLatin1String("")), utcNow())
                .run();
            // Read before the guests are inserted, because each of those inserts would change the
            // last id.
            codeId = s.lastInsertId();
            int position = 0;
            // For types without guests the list is empty and nothing is inserted. Positions start
            // at 1 and keep the order in which the names were sent.
            for (const AuthorizedPersonAccess& g : guests) {
                s.prepare("INSERT INTO access_code_guests (access_code_id, position, name) VALUES (?1, ?2, ?3)")
                    .bindAll(codeId, ++position, g.NameAuthorized.trimmed())
                    .run();
            }
            tx.commit();
        } catch (...) {
            // Goes over all three slots, so removePicture() is also called with the unset names of
            // slots that had no photo.
            for (const QString& name : stored)
                media.removePicture(kAccessPictureFolder, prefix, name);
            // Passed on unchanged, so a Refusal raised inside the block still reaches the client
            // with its own text.
            throw;
        }
        // The reply is built from the stored row rather than from the request. The commit is
        // already done, so a refusal here does not take the code back.
        const auto created = VisitCodes::code(s, codeId, media);
        if (!created)
            throw Refusal::error(QStringLiteral("El código no se pudo leer"));
        ResponseAPI reply = Envelope::success(QStringLiteral("Código de acceso generado"));
        // The client reads the parts by position, so the plain code must stay ahead of the full
        // one.
        Envelope::addText(reply, QStringLiteral("AccessCode"), created->Code);
        Envelope::addJson(reply, QStringLiteral("Code"), *created);
        return reply;
    });

    // idUser, PropertyId -> "Codes": the user's codes for the property, newest first.
    api.add(QStringLiteral("GetCodesUser"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        auto s = req.db().session();
        const qint64 propertyId = requireLinkedProperty(req, s, userId, QStringLiteral("PropertyId"));
        JsonList<VisitCodeVigilant> list(VisitCodes::codesOfUser(s, userId, propertyId, req.context().media));
        // Marked present even with no entries, so a user without codes gets a list of zero
        // elements.
        list.setPresent(true);
        ResponseAPI reply = Envelope::success(QStringLiteral("Códigos del usuario"));
        Envelope::addJson(reply, QStringLiteral("Codes"), list);
        return reply;
    });

    // idUser, CodeId: the user's own code leaves the list and can no longer be used.
    api.add(QStringLiteral("DeleteCodeUser"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const qint64 codeId = req.integer(QStringLiteral("CodeId"));
        auto s = req.db().session();
        // Owner and state are tested in the same statement that writes, so no separate read is
        // needed. The row stays in the table, but its text no longer counts as taken and may be
        // issued again.
        s.prepare("UPDATE access_codes SET deleted_at = ?1 WHERE id = ?2 AND created_by = ?3 AND deleted_at IS NULL")
            .bindAll(utcNow(), codeId, userId)
            .run();
        // No row changed means the code is missing, belongs to someone else or was deleted before;
        // deleting twice is thus refused the second time.
        if (s.changes() == 0)
            throw Refusal::error(kNotYourCode);
        return Envelope::success(QStringLiteral("Se ha eliminado el código"));
    });

    // idUser, CodeId: switches the user's own permanent code between "Active" and "Disabled".
    // -> "StatusCode", the new state.
    api.add(QStringLiteral("ActiveCodeUser"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const qint64 codeId = req.integer(QStringLiteral("CodeId"));
        auto s = req.db().session();
        // The read and the write share one transaction, so the state being flipped is still the
        // one that was read.
        Transaction tx(s);
        const auto [type, status] = ownCode(s, userId, codeId);
        if (type != VisitCodes::kPermanent)
            throw Refusal::error(QStringLiteral("Solo los códigos permanentes se pueden activar o desactivar"));
        // Any state other than "Active" turns into "Active", not just "Disabled".
        const QString next = status == QLatin1String("Active") ? QStringLiteral("Disabled") : QStringLiteral("Active");
        s.prepare("UPDATE access_codes SET status_code = ?1 WHERE id = ?2").bindAll(next, codeId).run();
        tx.commit();
        ResponseAPI reply = Envelope::success(QStringLiteral("Se ha cambiado el estatus del código"));
        Envelope::addText(reply, QStringLiteral("StatusCode"), next);
        return reply;
    });

    // idUser, PropertyId, Status ("Disponible" or "No Disponible"): whether the property takes
    // visits now. -> "StatusVisit", as stored.
    api.add(QStringLiteral("UpdateStatusPropertyVisit"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const QString status = req.text(QStringLiteral("Status")).trimmed();
        auto s = req.db().session();
        const qint64 propertyId = requireLinkedProperty(req, s, userId, QStringLiteral("PropertyId"));
        // Apart from blanks at the ends, the text must match exactly, capitals included, because
        // it is stored and sent back as it is.
        if (status != QLatin1String("Disponible") && status != QLatin1String("No Disponible"))
            throw Refusal::warning(QStringLiteral("El estatus de visitas no es válido"));
        s.prepare("UPDATE properties SET status_visit = ?1 WHERE id = ?2").bindAll(status, propertyId).run();
        ResponseAPI reply = Envelope::success(QStringLiteral("Se ha actualizado el status de tu propiedad"));
        Envelope::addText(reply, QStringLiteral("StatusVisit"), status);
        return reply;
    });

    // idUser, PropertyId, Type ("Entrega"), Description (the kind of delivery): a notice for the
    // guard station, with a code of its own, valid to the end of the day. -> "Advice".
    api.add(QStringLiteral("SaveAdviceDelivery"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const QString type = req.text(QStringLiteral("Type")).trimmed();
        const QString description = req.text(QStringLiteral("Description")).trimmed();
        auto s = req.db().session();
        const qint64 propertyId = requireLinkedProperty(req, s, userId, QStringLiteral("PropertyId"));
        if (type != QLatin1String("Entrega"))
            throw Refusal::warning(QStringLiteral("El aviso de entrega debe ser de tipo Entrega"));
        if (description.isEmpty())
            throw Refusal::warning(QStringLiteral("Debes seleccionar que tipo de entrega estas esperando"));
        Limits::requireLength(description, Limits::kMediumText, QStringLiteral("descripción"));
        // The last second of the server's day, in the same format as wallClockNow(). The
        // comparison includes equality, so the code works through 23:59:59 and ends at midnight.
        const QString endOfDay
            = QDateTime(ServerTime::today(), QTime(23, 59, 59)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        // Lives outside the block because the notice is read back after the transaction has ended.
        qint64 noticeId = 0;
        {
            Transaction tx(s);
            // Counted in the same transaction as the insert, so the number still holds when the
            // row is added. It counts by property: people who share a home share the limit. The
            // window is the last 24 hours, not the calendar day.
            Limits::requireBelowInDay(s,
                "SELECT COUNT(*) FROM delivery_notices WHERE property_id = ?1 AND registered_at > ?2", propertyId,
                Limits::kDeliveryNoticesPerDay,
                QStringLiteral("Tu hogar ya registró %1 avisos de entrega en las últimas 24 horas, el máximo permitido")
                    .arg(Limits::kDeliveryNoticesPerDay));
            // Notices draw from the same pool as visitor and profile codes, so the guard's input
            // never matches two valid ones.
            const QString code = AccessCodes::freeCode(s, req.context().profileCodeSeconds);
            s.prepare("INSERT INTO delivery_notices (code, user_id, property_id, type, description, validity,"
                      " registered_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
                .bindAll(code, userId, propertyId, type, description, endOfDay, utcNow())
                .run();
            noticeId = s.lastInsertId();
            tx.commit();
        }
        const auto stored = VisitCodes::notice(s, noticeId, req.context().media);
        if (!stored)
            throw Refusal::error(QStringLiteral("El aviso no se pudo leer"));
        ResponseAPI reply = Envelope::success(QStringLiteral("Se ha registrado tu aviso de entrega"));
        Envelope::addJson(reply, QStringLiteral("Advice"), *stored);
        return reply;
    });
}

} // namespace velmora::devserver
