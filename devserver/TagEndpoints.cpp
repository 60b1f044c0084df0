#include "ApiRegistry.h"
#include "Endpoints.h"
#include "Envelope.h"
#include "Household.h"

namespace velmora::devserver {

namespace {

// The home whose tags the caller sees or switches: the token's user must be one of its
// residents (owner or admitted by a subtoken), not its guard station. The form carries no user.
qint64 tagsHome(const ApiRequest& req, Database::Session& s)
{
    const qint64 userId = req.user()->id;
    const qint64 propertyId = requireLinkedProperty(req, s, userId, QStringLiteral("PropertyId"));
    Household::refuseGuardStation(s, userId, propertyId);
    return propertyId;
}

ResponseAPI tagsAnswer(Database::Session& s, qint64 propertyId, const QString& message)
{
    JsonList<TagPropertyMobile> list(Household::tags(s, propertyId));
    list.setPresent(true);
    ResponseAPI reply = Envelope::success(message);
    Envelope::addJson(reply, QStringLiteral("Tags"), list);
    return reply;
}

// PropertyId, TagId -> "Tags": the switch flipped on the server (the client sends no state).
ApiRegistry::Handler switching(bool (*flip)(Database::Session&, qint64, qint64), QString message)
{
    return [flip, message](ApiRequest& req) {
        auto s = req.db().session();
        const qint64 propertyId = tagsHome(req, s);
        const qint64 tagId = req.integer(QStringLiteral("TagId"));
        Transaction tx(s);
        if (!flip(s, propertyId, tagId))
            throw Refusal::error(QStringLiteral("El tag no existe"));
        tx.commit();
        return tagsAnswer(s, propertyId, message);
    };
}

} // namespace

void addTagEndpoints(ApiRegistry& api)
{
    // PropertyId -> "Tags": the tags of the property's vehicles.
    api.add(QStringLiteral("GetTagsProperty"), Access::User, [](ApiRequest& req) {
        auto s = req.db().session();
        const qint64 propertyId = tagsHome(req, s);
        return tagsAnswer(s, propertyId, QStringLiteral("Tags de la propiedad"));
    });
    api.add(QStringLiteral("EnableTagProperty"), Access::User,
        switching(&Household::switchTag, QStringLiteral("Estado actualizado correctamente")));
    api.add(QStringLiteral("EnableTagNotificationProperty"), Access::User,
        switching(&Household::switchTagNotifications, QStringLiteral("Notificaciones actualizadas correctamente")));
}

} // namespace velmora::devserver
