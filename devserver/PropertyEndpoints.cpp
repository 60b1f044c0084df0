#include "Accounts.h"
#include "ApiRegistry.h"
#include "Endpoints.h"
#include "Envelope.h"
#include "ServerContext.h"

namespace velmora::devserver {

qint64 requireLinkedProperty(const ApiRequest& req, Database::Session& s, qint64 userId, const QString& field)
{
    const qint64 propertyId = req.integer(field);
    if (!Accounts::isLinked(s, userId, propertyId))
        throw Refusal::error(QStringLiteral("La propiedad no pertenece al usuario"));
    return propertyId;
}

void addPropertyEndpoints(ApiRegistry& api)
{
    // idUser, idProperty (the selected one, 0 for none; read, not used to filter) ->
    // "Properties": every property of the user, most recently linked first.
    api.add(QStringLiteral("GetPropertiesNeighborByUser"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        req.integer(QStringLiteral("idProperty"));
        auto s = req.db().session();
        JsonList<NeighborProperty> list(Accounts::properties(s, userId, req.context().media));
        list.setPresent(true);
        ResponseAPI reply = Envelope::success(QStringLiteral("Propiedades del usuario"));
        Envelope::addJson(reply, QStringLiteral("Properties"), list);
        return reply;
    });
}

} // namespace velmora::devserver
