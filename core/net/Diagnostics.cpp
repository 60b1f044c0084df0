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
        qCInfo(lcHttp).noquote() << QStringLiteral("Response: ") + result.bodyText();
        if (const auto envelope = ResponseAPI::Parse(result.body))
            qCInfo(lcHttp).noquote() << envelope->Type + QLatin1Char(' ') + envelope->Message;
    });
}
} // namespace

void Test(QObject* owner) { probe(QStringLiteral("Test"), owner); }

void SecureTest(QObject* owner)
{
    const Settings& settings = Settings::current();
    SecureToken::setToken(settings.testUser, settings.testPassword);
    probe(QStringLiteral("SecureTest"), owner);
}

} // namespace velmora::Diagnostics
