// The owner's page of a property: its data, picture and position, and the subtokens that admit
// more people to it. Only the property's owner calls any of these.
//
// Deleting a subtoken that someone already joined with takes the property away from that
// person as well (the owner's way to end a tenancy), with the visitor codes they made for it;
// changing its areas changes what that person sees. A subtoken still waiting simply stops
// admitting anyone.

#include "AccessCodes.h"
#include "Accounts.h"
#include "ApiRegistry.h"
#include "Endpoints.h"
#include "Envelope.h"
#include "Media.h"
#include "PropertyForms.h"
#include "Schema.h"
#include "ServerContext.h"

#include "home/records/SubtokenRecords.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace velmora::devserver {

namespace {

// The areas an owner may open, in the order they are stored.
const QStringList kAreas { Area::Payments, Area::Reservations, Area::Finances, Area::Voting };

// The caller's own property: linked to it, and as its owner.
qint64 requireOwnedProperty(const ApiRequest& req, Database::Session& s, qint64 userId, const QString& field)
{
    const qint64 propertyId = requireLinkedProperty(req, s, userId, field);
    Statement st = s.prepare("SELECT is_owner FROM user_properties WHERE user_id = ?1 AND property_id = ?2");
    st.bindAll(userId, propertyId);
    if (!st.step() || st.integer(0) == 0)
        throw Refusal::error(QStringLiteral("Solo el propietario puede administrar la propiedad"));
    return propertyId;
}

struct OwnedHome {
    qint64 userId;
    qint64 propertyId;
};

OwnedHome ownedHome(const ApiRequest& req, Database::Session& s)
{
    const qint64 userId = req.integer(QStringLiteral("idUser"));
    return { userId, requireOwnedProperty(req, s, userId, QStringLiteral("PropertyId")) };
}

// ["Payments","Voting"]: known areas only, each once, kept in the stored order.
QStringList readAreas(const QString& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        throw Refusal::warning(QStringLiteral("Las áreas no son válidas"));
    QStringList chosen;
    for (const QJsonValue& value : document.array()) {
        if (!value.isString() || !kAreas.contains(value.toString()))
            throw Refusal::warning(QStringLiteral("Las áreas no son válidas"));
        chosen << value.toString();
    }
    QStringList areas;
    for (const QString& area : kAreas) {
        if (chosen.contains(area))
            areas << area;
    }
    return areas;
}

QString areasText(const QStringList& areas)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(areas)).toJson(QJsonDocument::Compact));
}

QDateTime stampOf(const QString& text)
{
    return text.isEmpty() ? QDateTime() : json::parseDateTime(text).value_or(QDateTime());
}

NeighborProperty subtokenHome(Database::Session& s, qint64 propertyId)
{
    NeighborProperty home;
    Statement st = s.prepare("SELECT id, name, street, num_ext, num_int, zip_code FROM properties WHERE id = ?1");
    st.bind(1, propertyId);
    if (st.step()) {
        home.Id = int(st.integer(0));
        home.Name = st.text(1);
        home.Street = st.text(2);
        home.NumExt = int(st.integer(3));
        home.NumInt = int(st.integer(4));
        home.ZipCode = st.text(5);
    }
    return home;
}

// The property's subtokens, newest first; the person who joined with one by name only.
JsonList<SubtokenProperty> subtokensOf(Database::Session& s, qint64 propertyId)
{
    const NeighborProperty home = subtokenHome(s, propertyId);
    Statement st = s.prepare("SELECT t.id, t.code, t.description, t.status, t.registered_at, t.used_at, t.areas,"
                             " t.type, t.person_access, u.id, u.name, u.last_name"
                             " FROM subtokens t LEFT JOIN users u ON u.id = t.used_by"
                             " WHERE t.property_id = ?1 ORDER BY t.registered_at DESC, t.id DESC");
    st.bind(1, propertyId);
    JsonList<SubtokenProperty> list;
    list.setPresent(true);
    while (st.step()) {
        SubtokenProperty t;
        t.Id = int(st.integer(0));
        t.Property = home;
        t.Code = st.text(1);
        t.Description = st.text(2);
        t.Status = st.text(3);
        t.DateRegister = stampOf(st.text(4));
        t.DateAccess = stampOf(st.text(5));
        for (const QJsonValue& area : QJsonDocument::fromJson(st.text(6).toUtf8()).array())
            t.Areas << area.toString();
        t.Areas.setPresent(true);
        t.Type = st.text(7);
        t.PersonAccess = st.text(8);
        if (!st.isNull(9)) {
            ProfileUserNeighbor person;
            person.Id = int(st.integer(9));
            person.Name = st.text(10);
            person.LastName = st.text(11);
            t.NeighborCode = person;
        }
        list.append(std::move(t));
    }
    return list;
}

ResponseAPI listAnswer(Database::Session& s, qint64 propertyId, const QString& message)
{
    ResponseAPI reply = Envelope::success(message);
    Envelope::addJson(reply, QStringLiteral("Subtokens"), subtokensOf(s, propertyId));
    return reply;
}

// Who joined with the property's subtoken (nullopt: nobody yet); refuses a subtoken of any other
// property as unknown.
std::optional<qint64> usedByOfOwn(Database::Session& s, qint64 subtokenId, qint64 propertyId)
{
    Statement st = s.prepare("SELECT used_by FROM subtokens WHERE id = ?1 AND property_id = ?2");
    st.bindAll(subtokenId, propertyId);
    if (!st.step())
        throw Refusal::error(QStringLiteral("El subtoken no existe"));
    return st.isNull(0) ? std::nullopt : std::optional<qint64>(st.integer(0));
}

// Two groups of four characters a person can read out and type ("M4R2-QX7T"), not taken yet.
QString freeSubtokenCode(Database::Session& s)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        const QString code = AccessCodes::random().left(4) + QLatin1Char('-') + AccessCodes::random().left(4);
        Statement st = s.prepare("SELECT 1 FROM subtokens WHERE code = ?1");
        st.bind(1, code);
        if (!st.step())
            return code;
    }
    throw std::runtime_error("no free subtoken code");
}

struct SubtokenFields {
    QString description;
    QString type;
    QString person;
    QString areas;
};

SubtokenFields subtokenFields(const ApiRequest& req)
{
    SubtokenFields f { req.text(QStringLiteral("Description")).trimmed(),
        req.text(QStringLiteral("TypeSubtoken")).trimmed(), req.text(QStringLiteral("PersonAccess")).trimmed(),
        areasText(readAreas(req.text(QStringLiteral("Areas")))) };
    if (f.description.isEmpty())
        throw Refusal::warning(QStringLiteral("Escribe una descripción del token"));
    if (f.type.isEmpty())
        throw Refusal::warning(QStringLiteral("Elige el tipo de persona"));
    return f;
}

void addSubtoken(Database::Session& s, const OwnedHome& home, const SubtokenFields& f)
{
    s.prepare("INSERT INTO subtokens (property_id, owner_id, code, description, type, person_access, areas)"
              " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)")
        .bindAll(home.propertyId, home.userId, freeSubtokenCode(s), f.description, f.type, f.person, f.areas)
        .run();
}

void changeSubtoken(Database::Session& s, const OwnedHome& home, qint64 subtokenId, const SubtokenFields& f)
{
    const std::optional<qint64> usedBy = usedByOfOwn(s, subtokenId, home.propertyId);
    s.prepare("UPDATE subtokens SET description = ?1, type = ?2, person_access = ?3, areas = ?4 WHERE id = ?5")
        .bindAll(f.description, f.type, f.person, f.areas, subtokenId)
        .run();
    if (usedBy) {
        s.prepare("UPDATE user_properties SET areas = ?1 WHERE user_id = ?2 AND property_id = ?3 AND is_owner = 0")
            .bindAll(f.areas, *usedBy, home.propertyId)
            .run();
    }
}

void removeSubtoken(Database::Session& s, const OwnedHome& home, qint64 subtokenId)
{
    const std::optional<qint64> usedBy = usedByOfOwn(s, subtokenId, home.propertyId);
    s.prepare("DELETE FROM subtokens WHERE id = ?1").bind(1, subtokenId).run();
    if (!usedBy)
        return;
    s.prepare("DELETE FROM user_properties WHERE user_id = ?1 AND property_id = ?2 AND is_owner = 0")
        .bindAll(*usedBy, home.propertyId)
        .run();
    // The visitor codes that person made for the home stop opening its gate too.
    s.prepare("UPDATE access_codes SET deleted_at = ?1 WHERE user_id = ?2 AND property_id = ?3 AND deleted_at IS NULL")
        .bindAll(utcNow(), *usedBy, home.propertyId)
        .run();
}

void updateProperty(ApiRequest& req, Database::Session& s, qint64 propertyId, const QString& picture)
{
    s.prepare("UPDATE properties SET name = ?1, street = ?2, num_ext = ?3, num_int = ?4, zip_code = ?5,"
              " latitude = ?6, longitude = ?7, image = CASE WHEN ?8 = '' THEN image ELSE ?8 END WHERE id = ?9")
        .bindAll(req.nonEmptyText(QStringLiteral("alias")).trimmed(),
            req.nonEmptyText(QStringLiteral("street")).trimmed(),
            houseNumber(req.nonEmptyText(QStringLiteral("numExt")), QStringLiteral("número exterior")),
            houseNumber(req.text(QStringLiteral("numInt")), QStringLiteral("número interior")),
            req.nonEmptyText(QStringLiteral("zipCode")).trimmed(), req.text(QStringLiteral("latitude")).trimmed(),
            req.text(QStringLiteral("longuitude")).trimmed(), picture, propertyId)
        .run();
}

QString storedImageOf(Database::Session& s, qint64 propertyId)
{
    Statement st = s.prepare("SELECT image FROM properties WHERE id = ?1");
    st.bind(1, propertyId);
    return st.step() ? st.text(0) : QString();
}

void addPropertyUpdate(ApiRegistry& api)
{
    // alias, numExt, numInt, street, zipCode, latitude, longuitude, idProperty (no idUser: the
    // token's user), file "ImageProperty" (optional) -> the property as the owner sees it.
    api.add(QStringLiteral("UpdateProperty"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.user()->id;
        const MediaStore& media = req.context().media;
        auto s = req.db().session();
        const qint64 propertyId = requireOwnedProperty(req, s, userId, QStringLiteral("idProperty"));
        const QString picture = storedPropertyPicture(req, userId);
        try {
            Transaction tx(s);
            const QString previous = storedImageOf(s, propertyId);
            updateProperty(req, s, propertyId, picture);
            const NeighborProperty property = linkedProperty(req, s, userId, propertyId);
            tx.commit();
            if (!picture.isEmpty())
                media.removePicture(kPropertyPictureFolder, QString::number(userId), previous);
            return propertyAnswer(QStringLiteral("Se han guardado los cambios"), property);
        } catch (...) {
            media.removePicture(kPropertyPictureFolder, QString::number(userId), picture);
            throw;
        }
    });
}

} // namespace

void addPropertyProfileEndpoints(ApiRegistry& api)
{
    addPropertyUpdate(api);

    // idUser, PropertyId -> "Subtokens": the property's subtokens.
    api.add(QStringLiteral("GetSubTokens"), Access::User, [](ApiRequest& req) {
        auto s = req.db().session();
        const OwnedHome home = ownedHome(req, s);
        return listAnswer(s, home.propertyId, QStringLiteral("Subtokens de la propiedad"));
    });

    // idUser, PropertyId, Description, Areas (JSON array), IdToken (0: a new one with a fresh
    // code), TypeSubtoken, PersonAccess -> "Subtokens".
    api.add(QStringLiteral("SaveSubToken"), Access::User, [](ApiRequest& req) {
        auto s = req.db().session();
        const OwnedHome home = ownedHome(req, s);
        const qint64 subtokenId = req.integer(QStringLiteral("IdToken"));
        const SubtokenFields fields = subtokenFields(req);
        Transaction tx(s);
        if (subtokenId == 0)
            addSubtoken(s, home, fields);
        else
            changeSubtoken(s, home, subtokenId, fields);
        tx.commit();
        return listAnswer(s, home.propertyId, QStringLiteral("Se ha guardado el subtoken correctamente"));
    });

    // idUser, PropertyId, IdToken -> "Subtokens"; the code admits nobody any more.
    api.add(QStringLiteral("DeleteSubToken"), Access::User, [](ApiRequest& req) {
        auto s = req.db().session();
        const OwnedHome home = ownedHome(req, s);
        const qint64 subtokenId = req.integer(QStringLiteral("IdToken"));
        Transaction tx(s);
        removeSubtoken(s, home, subtokenId);
        tx.commit();
        return listAnswer(s, home.propertyId, QStringLiteral("Se ha eliminado el subtoken correctamente"));
    });
}

} // namespace velmora::devserver
