#pragma once

#include <QList>

#include <utility>

namespace velmora {

class PaymentsController;

// Views of the payments screen for the self-test and the screenshot tour, filled with a demo
// statement in place of the server's answers.
using PaymentsVariant = std::pair<const char*, void (*)(PaymentsController&)>;
const QList<PaymentsVariant>& paymentsVariants();

} // namespace velmora
