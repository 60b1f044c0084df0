#pragma once

#include "security/AccessControlController.h"

namespace velmora {

// The access-control screen's records, filled by the tour and set up or read by the tests.
template <>
struct DemoAccess<AccessControlController> {
    using Codes = QList<VisitCodeVigilant>;

    static Codes& codes(AccessControlController& s) { return s.codesUser; }
    static Codes& history(AccessControlController& s) { return s.ListHistoryVigilantCodes; }
    static Codes& residents(AccessControlController& s) { return s.listUsers; }
    static Codes& advices(AccessControlController& s) { return s.ListAdvicesCodes; }
    // Sharing through the share panel, as on iOS.
    static void shareThroughPanel(AccessControlController& s, bool panel) { s.isIos = panel; }

    // The lists as their answers leave them: the records kept and their rows drawn.
    static void showCodes(AccessControlController& s, const Codes& codes)
    {
        s.codesUser = codes;
        s.FillCodes(s.codesUser);
    }
    static void showHistory(AccessControlController& s, const Codes& codes)
    {
        s.ListHistoryVigilantCodes = codes;
        s.FillHistory(s.ListHistoryVigilantCodes);
    }
    static void showResidents(AccessControlController& s, const Codes& users)
    {
        s.listUsers = users;
        s.FillUsers(s.listUsers);
    }
    static void showAdvices(AccessControlController& s, const Codes& advices)
    {
        s.ListAdvicesCodes = advices;
        s.FillAdvices(s.ListAdvicesCodes);
    }
};

} // namespace velmora
