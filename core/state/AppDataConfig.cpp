/*
 * Copies the server, web, key and push settings once, at construction, so later changes to
 * Settings do not reach these fields.
 */
#include "state/AppDataConfig.h"

#include "state/Settings.h"

namespace velmora {

AppDataConfig::AppDataConfig()
{
    const Settings& settings = Settings::current();
    UrlServer = settings.serverUrl;
    PrefsKey = settings.prefsKey;
    UrlWeb = settings.webUrl;
    PushnotifiactionAppId = settings.pushAppId;
    PushnotifiactionSenderId = settings.pushSenderId;
}

} // namespace velmora
