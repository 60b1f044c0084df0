#pragma once

#include "platform/PreferenceStore.h"

namespace velmora::test {

// Starts a test case from a clean run: every singleton destroyed, an empty in-memory
// preference store installed. Returns that store so a case can look at what was written.
MemoryPreferenceStore& freshRun();

} // namespace velmora::test
