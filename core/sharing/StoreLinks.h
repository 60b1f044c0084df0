#pragma once

#include <QString>

namespace velmora {

// The client's listings in the two app stores, named in the invitation to use it. Each is a
// setting with its default here, overridden by the environment variable beside it.
struct StoreLinks {
    QString android; // VELMORA_ANDROID_STORE_URL
    QString ios; // VELMORA_IOS_STORE_URL

    static StoreLinks defaults();
    // The defaults, with the environment's overrides.
    static StoreLinks fromEnvironment();
};

} // namespace velmora
