#include "net/Diagnostics.h"

#include "net/ResponseAPI.h"
#include "net/ServerConnect.h"
#include "state/Logging.h"
#include "state/SecureToken.h"
#include "state/Settings.h"

namespace velmora::Diagnostics {

namespace {
void probe(const QString& endpoint, QObject* owner)
{
    Form form;
    form.AddField(QStringLiteral("Test"), QStringLiteral("Test"));
    ServerConnect::Instance()->Post(endpoint, form, owner, [](const RequestResult& result) {
        qCInfo(lcHttp).noquote() << QStringLiteral("Response: ") + cutForLog(result.bodyText());
        if (const auto envelope = ResponseAPI::Parse(result.body))
            qCInfo(lcHttp).noquote() << cutForLog(envelope->Type + QLatin1Char(' ') + envelope->Message);
    });
}
} // namespace

void Test(QObject* owner)
{
    probe(QStringLiteral("Test"), owner);
}

void SecureTest(QObject* owner)
{
    const Settings& settings = Settings::current();
    if (settings.testUser.isEmpty() || settings.testPassword.isEmpty()) {
        qCWarning(lcHttp)
            << "SecureTest not sent: no diagnostic account is set (VELMORA_TEST_USER and VELMORA_TEST_PASSWORD)";
        return;
    }
    // The probe's token travels in its own request only: the request is built with it, then
    // the user's token and flag are back before anything else is sent.
    const SecureToken::Saved previous = SecureToken::Save();
    SecureToken::setToken(settings.testUser, settings.testPassword);
    probe(QStringLiteral("SecureTest"), owner);
    SecureToken::Restore(previous);
}

} // namespace velmora::Diagnostics
