#include "Accounts.h"
#include "ApiRegistry.h"
#include "Dashboard.h"
#include "Endpoints.h"
#include "Envelope.h"

namespace velmora::devserver {

void addDashboardEndpoints(ApiRegistry& api)
{
    // idUser, idPropertyId -> "Dashboard" (DashboardProperty): the property's totals and what this
    // user has seen of them.
    api.add(QStringLiteral("GetDashboardPropertyNeighbor"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        auto s = req.db().session();
        const qint64 propertyId = requireLinkedProperty(req, s, userId, QStringLiteral("idPropertyId"));
        ResponseAPI reply = Envelope::success(QStringLiteral("Tablero de la propiedad"));
        Envelope::addJson(reply, QStringLiteral("Dashboard"), Dashboard::read(s, userId, propertyId));
        return reply;
    });

    // idUser, idPropertyId, dashboard (DashboardProperty JSON): stores the seen counts, each
    // clamped to 0..its total; the totals are the server's. -> "Dashboard" as stored.
    api.add(QStringLiteral("UpdateDashboardPropertyNeighbor"), Access::User, [](ApiRequest& req) {
        const qint64 userId = req.integer(QStringLiteral("idUser"));
        const QString text = req.text(QStringLiteral("dashboard"));
        auto s = req.db().session();
        const qint64 propertyId = requireLinkedProperty(req, s, userId, QStringLiteral("idPropertyId"));
        const auto seen = json::fromJson<DashboardProperty>(text);
        if (!seen)
            throw Refusal::error(QStringLiteral("El tablero enviado no es válido"));
        ResponseAPI reply = Envelope::success(QStringLiteral("Tablero actualizado"));
        Envelope::addJson(reply, QStringLiteral("Dashboard"), Dashboard::storeSeen(s, userId, propertyId, *seen));
        return reply;
    });
}

} // namespace velmora::devserver
