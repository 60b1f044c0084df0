#pragma once

class QObject;

namespace velmora {

// The two probes of the diagnostic screen; they only write to the log.
namespace Diagnostics {
// Sends the field "Test" = "Test" to the endpoint Test.
void Test(QObject* owner);
// Creates a token from the test account of the settings, then sends the same field to
// SecureTest, which the server answers only for a valid token. The stored token and its flag
// are left as they were. Without a test account it sends nothing and says so in the log.
void SecureTest(QObject* owner);
} // namespace Diagnostics

} // namespace velmora
