#pragma once

#include "security/AccessControlController.h"

namespace velmora {

// The access-control screen's records, filled by the tour and set up or read by the tests.
template <> struct DemoAccess<AccessControlController> {
    using Codes = QList<VisitCodeVigilant>;

    static Codes& codes(AccessControlController& s) { return s.codesUser; }
    static Codes& history(AccessControlController& s) { return s.ListHistoryVigilantCodes; }
    static Codes& residents(AccessControlController& s) { return s.listUsers; }
    static Codes& advices(AccessControlController& s) { return s.ListAdvicesCodes; }
    // The resident picked for a visit without code, and the delivery notice picked.
    static std::optional<VisitCodeVigilant>& pickedResident(AccessControlController& s) { return s.currentUser; }
    static std::optional<VisitCodeVigilant>& pickedAdvice(AccessControlController& s) { return s.currentAdvice; }
    // Sharing through the share panel, as on iOS.
    static void shareThroughPanel(AccessControlController& s, bool panel) { s.isIos = panel; }

    // The lists as their answers leave them: the records kept and their rows drawn.
    static void showCodes(AccessControlController& s, const Codes& codes)
    {
        keepAndFill(s, s.codesUser, codes, &AccessControlController::FillCodes);
    }
    static void showHistory(AccessControlController& s, const Codes& codes)
    {
        keepAndFill(s, s.ListHistoryVigilantCodes, codes, &AccessControlController::FillHistory);
    }
    static void showResidents(AccessControlController& s, const Codes& users)
    {
        keepAndFill(s, s.listUsers, users, &AccessControlController::FillUsers);
    }
    static void showAdvices(AccessControlController& s, const Codes& advices)
    {
        keepAndFill(s, s.ListAdvicesCodes, advices, &AccessControlController::FillAdvices);
    }
};

} // namespace velmora
