#pragma once

#include <QList>

#include <utility>

namespace velmora {

class FinancesController;

// Views of the finances screen for the self-test and the screenshot tour, filled with demo books
// in place of the server's answers.
using FinancesVariant = std::pair<const char*, void (*)(FinancesController&)>;
const QList<FinancesVariant>& financesVariants();

} // namespace velmora
