/*
 * Supplies the two store addresses, taking each from its environment variable or from the built-in
 * default.
 */
#include "sharing/StoreLinks.h"

#include <QtGlobal>

namespace velmora {

StoreLinks StoreLinks::defaults()
{
    return { QStringLiteral("https://play.google.com/store/apps/details?id=app.velmora.client"),
        QStringLiteral("https://apps.apple.com/app/velmora/id6450000000") };
}

StoreLinks StoreLinks::fromEnvironment()
{
    StoreLinks links = defaults();
    const QString android = qEnvironmentVariable("VELMORA_ANDROID_STORE_URL");
    const QString ios = qEnvironmentVariable("VELMORA_IOS_STORE_URL");
    // An empty variable counts as unset, and each link is overridden on its own.
    if (!android.isEmpty())
        links.android = android;
    if (!ios.isEmpty())
        links.ios = ios;
    return links;
}

} // namespace velmora
