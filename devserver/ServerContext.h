#pragma once

#include "Media.h"

namespace velmora::devserver {

// What the handlers need of the running server besides the database and the token check.
struct ServerContext {
    MediaStore media;
    // How long a profile access code stays valid (--profile-code-seconds).
    int profileCodeSeconds = 0;
};

} // namespace velmora::devserver
