#pragma once

#include "tours/CommunityTour.h"

class QColor;
class QImage;
class QQuickWindow;

namespace velmora {

class PaymentsController;

// Views of the payments screen for the self-test and the screenshot tour, filled with a demo
// statement in place of the server's answers.
QList<TourView> paymentsTourViews();

// A receipt-like sheet for the tours' pictures, its header in that colour.
QImage demoPaper(QColor header);

// Flips a month's switch of the demo statement in the window as a tap does, twice: each tap runs the month's
// rule once (the charge switches it turns on do not run theirs) and the checkout follows.
// Empty when all went so, else what did not.
QString tapMonthSwitchTwice(QQuickWindow& window, PaymentsController& screen);

// A treasurer's statement with a metered charge: the four buttons of its top row each drawn
// whole inside the window. Empty when so, else what is not.
QString staffTopRowFits(QQuickWindow& window, PaymentsController& screen);

// Types "1" into the validation checkout's first amount input, lets its delayed refresh come,
// then types "99": the same input shows "199" and the charge takes it. Empty when so.
QString typeThroughACheckoutRefresh(QQuickWindow& window, PaymentsController& screen);

} // namespace velmora
