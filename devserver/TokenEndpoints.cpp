/*
 * Turns tokens and subtokens into links between users and properties. An association token creates
 * a new owned property, with either its pre-registered address or the typed one, and a subtoken
 * adds a user to an existing property as a non-owner. Both registrations check the code, write the
 * link and mark the code as used in one transaction, then answer with the linked property. The
 * pre-registration lookup applies the same token checks but writes nothing, so a client can show
 * the address before registering.
 */
#include "Accounts.h"
#include "ApiRegistry.h"
#include "Endpoints.h"
#include "Envelope.h"
#include "Media.h"
#include "PropertyForms.h"
#include "ServerContext.h"

namespace velmora::devserver {

namespace {

// A token the association handed out for one property, with the address it pre-registered.
struct AssociationToken {
    // Filled by position in findToken, so the order of these fields must match the initializer
    // there.
    qint64 id = 0;
    qint64 associationId = 0;
    QString street;
    int numExt = 0;
    int numInt = 0;
    QString zipCode;
    bool used = false;
    // The street alone decides this. House numbers or a postal code without a street do not count
    // as a pre-registered address.
    bool preregistered() const { return !street.isEmpty(); }
};

// Looks the token up with outer spaces removed. A token that is unknown gives nothing, while a
// used one is still returned with its flag set.
std::optional<AssociationToken> findToken(Database::Session& s, const QString& token)
{
    // The last column is 1 once a property is tied to the token and 0 before, and it becomes the
    // used flag.
    Statement st = s.prepare("SELECT id, association_id, street, num_ext, num_int, zip_code, property_id IS NOT NULL"
                             " FROM association_tokens WHERE token = ?1");
    st.bind(1, token.trimmed());
    if (!st.step())
        return std::nullopt;
    return AssociationToken { st.integer(0), st.integer(1), st.text(2), int(st.integer(3)), int(st.integer(4)),
        st.text(5), st.integer(6) != 0 };
}

// Gives separate warnings for an unknown token and a used one. It reserves nothing: the token
// stays usable until insertRegisteredProperty ties a property to it.
AssociationToken usableToken(Database::Session& s, const QString& text)
{
    const auto token = findToken(s, text);
    if (!token)
        throw Refusal::warning(QStringLiteral("El token no es válido"));
    if (token->used)
        throw Refusal::warning(QStringLiteral("El token ya fue utilizado"));
    return *token;
}

// Makes three dependent writes: the property, the owner's link and the mark on the token. The
// caller must hold a transaction, or a failure between them could leave a property without an
// owner or a token still open.
qint64 insertRegisteredProperty(
    ApiRequest& req, Database::Session& s, const AssociationToken& token, qint64 userId, const QString& picture)
{
    const bool pre = token.preregistered();
    // Each conditional evaluates just the chosen side, so with a pre-registered address the typed
    // street, numbers and postal code are not even read. For a token with "Calle Ficus" and 34,
    // those values are stored whatever the form holds.
    s.prepare("INSERT INTO properties (association_id, name, image, type, street, num_ext, num_int, zip_code, latitude,"
              " longitude) VALUES (?1, ?2, ?3, 'Casa', ?4, ?5, ?6, ?7, ?8, ?9)")
        .bindAll(token.associationId, req.nonEmptyText(QStringLiteral("alias")).trimmed(), picture,
            pre ? token.street : req.nonEmptyText(QStringLiteral("street")).trimmed(),
            pre ? token.numExt
                : houseNumber(req.nonEmptyText(QStringLiteral("numExt")), QStringLiteral("número exterior")),
            pre ? token.numInt : houseNumber(req.text(QStringLiteral("numInt")), QStringLiteral("número interior")),
            pre ? token.zipCode : req.nonEmptyText(QStringLiteral("zipCode")).trimmed(),
            req.text(QStringLiteral("latitude")).trimmed(), req.text(QStringLiteral("longuitude")).trimmed())
        .run();
    // Must be read before the next INSERT, which would replace the last inserted id.
    const qint64 propertyId = s.lastInsertId();
    s.prepare("INSERT INTO user_properties (user_id, property_id, is_owner) VALUES (?1, ?2, 1)")
        .bindAll(userId, propertyId)
        .run();
    // Setting property_id is what makes findToken report the token as used from now on.
    s.prepare("UPDATE association_tokens SET property_id = ?1, used_by = ?2,"
              " used_at = strftime('%Y-%m-%dT%H:%M:%SZ', 'now') WHERE id = ?3")
        .bindAll(propertyId, userId, token.id)
        .run();
    return propertyId;
}

} // namespace

void addTokenEndpoints(ApiRegistry& api)
{
    // idUser, token -> the address the association pre-registered for the token's property
    // (street, numbers, postal code); refused when the token has none or is not usable.
    api.add(QStringLiteral("GetPropertyPreregister"), Access::User, [](ApiRequest& req) {
        // The result is dropped: the answer depends on the token, not on this id.
        req.integer(QStringLiteral("idUser"));
        auto s = req.db().session();
        const AssociationToken token = usableToken(s, req.text(QStringLiteral("token")));
        if (!token.preregistered())
            throw Refusal::warning(QStringLiteral("El token no tiene preregistro"));
        // This object is built for the answer alone and is not stored. It carries just the address
        // and the association.
        NeighborProperty property;
        property.Street = token.street;
        property.NumExt = token.numExt;
        property.NumInt = token.numInt;
        property.ZipCode = token.zipCode;
        property.Assocation = Accounts::association(s, token.associationId, req.context().media);
        return propertyAnswer(QStringLiteral("Preregistro encontrado"), property);
    });

    // alias, token, numExt, numInt, street, zipCode, latitude, longuitude, idUser, file
    // "ImageProperty" (optional): the user's new property, owned, in the token's association.
    // A pre-registered address wins over the typed one. -> the property.
    api.add(QStringLiteral("RegisterProperty"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        // The picture is stored before the transaction starts, and a database rollback would not
        // remove it. The catch block below therefore deletes it when registration fails.
        const QString picture = storedPropertyPicture(req, userId);
        const MediaStore& media = req.context().media;
        try {
            auto s = req.db().session();
            Transaction tx(s);
            const AssociationToken token = usableToken(s, req.text(QStringLiteral("token")));
            const qint64 propertyId = insertRegisteredProperty(req, s, token, userId, picture);
            // Read inside the transaction, so it sees the new rows, and a failure here still
            // prevents the commit.
            const NeighborProperty property = linkedProperty(req, s, userId, propertyId);
            tx.commit();
            return propertyAnswer(QStringLiteral("Propiedad registrada"), property);
        } catch (...) {
            media.removePicture(kPropertyPictureFolder, QString::number(userId), picture);
            // Passes the refusal or error on after the cleanup, so the client still learns why the
            // registration failed.
            throw;
        }
    });

    // idUser, Subtoken: the user joins the owner's property, not as owner, with the areas the
    // owner opened for the subtoken; a subtoken admits one person. -> the property.
    api.add(QStringLiteral("RegisterSubToken"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        auto s = req.db().session();
        Transaction tx(s);
        Statement st = s.prepare("SELECT id, property_id, areas, status FROM subtokens WHERE code = ?1");
        st.bind(1, req.nonEmptyText(QStringLiteral("Subtoken")).trimmed());
        if (!st.step())
            throw Refusal::warning(QStringLiteral("El subtoken no es válido"));
        // The columns are copied out before the statements below change the subtoken.
        const qint64 subtokenId = st.integer(0);
        const qint64 propertyId = st.integer(1);
        const QString areas = st.text(2);
        // Just a subtoken in "Standby" can be taken. The update below sets it to "Active", so a
        // second attempt with the same code ends here.
        if (st.text(3) != QLatin1String("Standby"))
            throw Refusal::warning(QStringLiteral("El subtoken ya fue utilizado"));
        // Checked before the writes, so a resident who already belongs to the home does not use up
        // the subtoken.
        if (Accounts::isLinked(s, userId, propertyId))
            throw Refusal::warning(QStringLiteral("Ya perteneces a esta propiedad"));
        // The areas are copied into the user's link, so access is read from that row rather than
        // from the subtoken.
        s.prepare("INSERT INTO user_properties (user_id, property_id, is_owner, areas) VALUES (?1, ?2, 0, ?3)")
            .bindAll(userId, propertyId, areas)
            .run();
        s.prepare("UPDATE subtokens SET status = 'Active', used_by = ?1, used_at = strftime('%Y-%m-%dT%H:%M:%SZ', "
                  "'now') WHERE id = ?2")
            .bindAll(userId, subtokenId)
            .run();
        const NeighborProperty property = linkedProperty(req, s, userId, propertyId);
        tx.commit();
        return propertyAnswer(QStringLiteral("Bienvenido a la propiedad"), property);
    });
}

} // namespace velmora::devserver
