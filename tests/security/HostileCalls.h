#pragma once

#include "HostileHarness.h"

namespace velmora::test::hostile {

// The demo accounts whose screens the calls are made from.
inline const QString kResident = QStringLiteral("residente@velmora.test");
inline const QString kAdmin = QStringLiteral("admin@velmora.test");
inline const QString kGuard = QStringLiteral("caseta@velmora.test");
inline const QString kNewcomer = QStringLiteral("nuevo@velmora.test");

// Every call of the client, by the part of the client that makes it.
QList<Call> screenLoadCalls();
QList<Call> communityCalls();
QList<Call> moneyCalls();
QList<Call> homeCalls();
QList<Call> securityCalls();
QList<Call> accountCalls();

inline QList<Call> allCalls()
{
    return screenLoadCalls() + communityCalls() + moneyCalls() + homeCalls() + securityCalls() + accountCalls();
}

// A step on a screen of a known kind.
template <class Screen, class Step> std::function<void(ScreenController&)> on(Step step)
{
    return [step](ScreenController& screen) { step(static_cast<Screen&>(screen)); };
}

} // namespace velmora::test::hostile
