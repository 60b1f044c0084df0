#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace velmora::test {

struct CapturedRequest;

// Keeps every log line a test program writes and, when the program ends, looks in them for the
// secrets it has met: the demo password, the preferences key, and every token, password, device
// identifier and gate code that went over the loopback server in either direction. A hit prints
// the line and fails the program. freshRun() installs it; the loopback server feeds it.
namespace logAudit {

// Installs the recording handler once, in front of the one in place.
void install();
// A text that must never appear in a log line (ignored when shorter than four characters).
void addSecret(const QString& secret);
// The secrets a request carries: its token, its password, device and code fields.
void learnFromRequest(const CapturedRequest& request);
// The gate codes an answer hands out: text under a key that ends in "code", at any depth of the
// envelope and of the JSON in its entries.
void learnFromAnswer(const QByteArray& body);
// The lines kept so far that contain a secret (the check made at the end).
QStringList leaks();
// The same, forgetting those lines: for the test of the audit itself.
QStringList takeLeaks();

} // namespace logAudit
} // namespace velmora::test
