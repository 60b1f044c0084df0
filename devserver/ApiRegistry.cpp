/*
 * Maps endpoint names to handlers and runs a request through its checks. dispatch() finds the
 * entry, authorizes the caller unless the endpoint is public, calls the handler and turns refusals
 * and standard exceptions into a reply. Handlers can therefore throw at any depth.
 */
#include "ApiRegistry.h"

#include "Auth.h"
#include "Database.h"
#include "Envelope.h"
#include "Log.h"

namespace velmora::devserver {

void ApiRegistry::add(const QString& endpoint, Access access, Handler handler)
{
    m_entries.insert(endpoint, Entry { access, std::move(handler) });
}

bool ApiRegistry::isUserField(const QString& name)
{
    return name.compare(QLatin1String("idUser"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("UserId"), Qt::CaseInsensitive) == 0;
}

void ApiRegistry::authorize(ApiRequest& request, bool userFieldsNameTheCaller) const
{
    auto [user, wait] = request.auth().tokenUser(request.db(), request.authorization(), request.remoteAddress);
    // Tested before the user, so a caller who has to wait is told so and not that the token is
    // invalid.
    if (wait)
        throw Refusal::tooManyAttempts(*wait);
    if (!user)
        throw Refusal::error(QStringLiteral("Token de autorización no válido"));
    // With user 7's token, idUser=8 is refused. A request without such a field passes, and
    // endpoints that are not Access::User skip the comparison.
    for (const auto& [name, value] : request.form().fields) {
        if (!userFieldsNameTheCaller || !isUserField(name))
            continue;
        const auto id = parseIdentifier(value);
        if (!id)
            throw Refusal::error(QStringLiteral("El campo %1 debe ser un número entero").arg(name));
        if (*id != user->id) {
            request.logUserId = user->id;
            throw Refusal::error(QStringLiteral("El token de autorización no corresponde al usuario"));
        }
    }
    request.setUser(std::move(*user));
}

ResponseAPI ApiRegistry::dispatch(ApiRequest& request) const
{
    ResponseAPI answer;
    // Looked up outside the try because the Source below needs it after a failure too.
    const auto entry = m_entries.constFind(request.endpoint());
    try {
        if (entry == m_entries.constEnd())
            throw Refusal::error(QStringLiteral("Operación desconocida: %1").arg(request.endpoint().left(80)));
        if (entry->access != Access::Public)
            authorize(request, entry->access == Access::User);
        answer = entry->handler(request);
    } catch (const Refusal& refusal) {
        answer = refusal.type == Envelope::kWarning ? Envelope::warning(refusal.message)
                                                    : Envelope::error(refusal.message);
    } catch (const std::exception& e) {
        // The exception's text goes to the log only; the client gets a general message.
        Log::info(QStringLiteral("internal failure in %1: %2").arg(request.endpoint(), QString::fromUtf8(e.what())));
        answer = Envelope::error(QStringLiteral("Error interno del servidor"));
    }
    if (answer.Source.isEmpty())
        answer.Source = entry == m_entries.constEnd() ? QStringLiteral("velmora-devserver") : request.endpoint();
    return answer;
}

} // namespace velmora::devserver
