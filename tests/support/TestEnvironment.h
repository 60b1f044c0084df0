#pragma once

#include "platform/PreferenceStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>

namespace velmora::test {

// Starts a test case from a clean run: every singleton destroyed, an empty in-memory
// preference store installed. Returns that store so a case can look at what was written.
MemoryPreferenceStore& freshRun();

// Runs the event loop until the condition holds or the time is up; it wakes on every event
// (an answer from the loopback server, a reply handled), where QTRY_VERIFY polls at 50 ms.
template <class Condition> bool waitUntil(Condition condition, int timeoutMs = 5000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// QVERIFY / QCOMPARE once the event loop has brought the condition about (within 5 s).
#define WAIT_VERIFY(condition) QVERIFY(::velmora::test::waitUntil([&] { return bool(condition); }))
#define WAIT_COMPARE(actual, expected)                                                                                 \
    do {                                                                                                               \
        ::velmora::test::waitUntil([&] { return (actual) == (expected); });                                            \
        QCOMPARE(actual, expected);                                                                                    \
    } while (false)

// A session as a login leaves it: the user and the selected property with its roles.
void logInAs(int userId, int propertyId, const QStringList& roles);
// The association's guard at the gate's post ("Vigilancia").
void logInAsGuard();

// Whether the file exists with the mode 0600: read and written by its owner, nobody else.
bool isOwnerOnly(const QString& path);

} // namespace velmora::test
