#pragma once

#include "LoginThrottle.h"
#include "Media.h"

#include <memory>

namespace velmora::devserver {

// What the handlers need of the running server besides the database and the token check.
struct ServerContext {
    MediaStore media;
    // How long a profile access code stays valid (--profile-code-seconds).
    int profileCodeSeconds = 0;
    // Failed logins and password resets (--login-delay-ms).
    std::shared_ptr<LoginThrottle> throttle = std::make_shared<LoginThrottle>(LoginThrottle::Policy {});
};

} // namespace velmora::devserver
