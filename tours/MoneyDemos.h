#pragma once

#include "money/FinancesController.h"
#include "money/PaymentsController.h"

namespace velmora {

// The payments and finances screens' records, filled by the tour and set up or read by the tests.

template <> struct DemoAccess<PaymentsController> {
    static const PaymentData& statement(const PaymentsController& s) { return s.CurrentPaymentData; }
    // The resident the staff works on, as picking them from the residents' list leaves it.
    static void selectResident(PaymentsController& s, const VisitCodeVigilant& resident)
    {
        s.currentUserSelected = resident.UserNeighbor;
        s.currentProperty = resident.Property;
    }
    static const std::optional<ProfileUserNeighbor>& resident(const PaymentsController& s)
    {
        return s.currentUserSelected;
    }
    static const std::optional<NeighborProperty>& residentHome(const PaymentsController& s)
    {
        return s.currentProperty;
    }
    static QList<std::shared_ptr<PaymentUser>>& validationCheckout(PaymentsController& s)
    {
        return s.listPaymentCheckoutValidate;
    }
    // Whether the validation's checkout is being worked out anew (its refresh is under way).
    static bool refreshingValidationCheckout(const PaymentsController& s) { return s.proccessingValidateCheckout; }
};

template <> struct DemoAccess<FinancesController> {
    static QDate openingMonth(const FinancesController& s) { return s.openingMonth; }
    static const PublicFinances& finances(const FinancesController& s) { return s.finances; }
    static QList<PurchaseAssocType>& purchaseKinds(FinancesController& s) { return s.TypesPurchaces; }
    // The homes the association's finances count, and its receivable accounts.
    static int homesCounted(const FinancesController& s) { return s.totProperties; }
    static const QList<AccountReceivaible>& receivables(const FinancesController& s) { return s.listAccounts; }
};

} // namespace velmora
