#pragma once

#include "TestEnvironment.h"

#include "security/sosController.h"

namespace velmora::test {

// The resident's SOS screen, opened and filled as a resident does against the stand-in server's
// demo: "Médica" at its third place (the Gimnasio). The countdown is then running; false when
// the places never came or the screen did not open on a new alert.
inline bool chooseMedicalSosAtTheGym(sosController& screen)
{
    screen.Start();
    if (!waitUntil([&] { return screen.places().count() == 7 && !screen.loader().shown(); })
        || screen.currentSection() != QLatin1String("CreateAlert"))
        return false;
    screen.ui(QStringLiteral("tglDoctor")).setChecked(true);
    screen.SelectEmergency();
    screen.PlaceButton(2);
    return true;
}

} // namespace velmora::test
