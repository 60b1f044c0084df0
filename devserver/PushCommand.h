#pragma once

#include "Options.h"

namespace velmora::devserver {

// `velmora-devserver push`: queues the notification into the database and returns the exit code.
// A server running on the same database delivers it at the device's next poll.
int runPushCommand(const PushOptions& options);

} // namespace velmora::devserver
