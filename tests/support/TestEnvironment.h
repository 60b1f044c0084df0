#pragma once

#include "platform/PreferenceStore.h"

#include <QStringList>

namespace velmora::test {

// Starts a test case from a clean run: every singleton destroyed, an empty in-memory
// preference store installed. Returns that store so a case can look at what was written.
MemoryPreferenceStore& freshRun();

// A session as a login leaves it: the user and the selected property with its roles.
void logInAs(int userId, int propertyId, const QStringList& roles);
// The association's guard at the gate's post ("Vigilancia").
void logInAsGuard();

} // namespace velmora::test
