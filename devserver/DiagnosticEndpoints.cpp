/*
 * Two probe endpoints run the same field check and differ in their access level, Public against
 * User, so comparing their answers separates a login problem from a form problem.
 */
#include "ApiRegistry.h"
#include "Endpoints.h"
#include "Envelope.h"

namespace velmora::devserver {

namespace {
// The diagnostic probes send the field "Test" = "Test".
void requireProbe(const ApiRequest& req)
{
    // The comparison is case-sensitive, so "test" is refused as well.
    if (req.text(QStringLiteral("Test")) != QLatin1String("Test"))
        throw Refusal::error(QStringLiteral("El campo Test debe valer \"Test\""));
}
} // namespace

void addDiagnosticEndpoints(ApiRegistry& api)
{
    api.add(QStringLiteral("Test"), Access::Public, [](ApiRequest& req) {
        requireProbe(req);
        return Envelope::success(QStringLiteral("Test ok"));
    });

    api.add(QStringLiteral("SecureTest"), Access::User, [](ApiRequest& req) {
        requireProbe(req);
        return Envelope::success(QStringLiteral("SecureTest ok"));
    });
}

} // namespace velmora::devserver
