#pragma once

namespace velmora {

class CouponsController;

// The coupons screen filled without a server, for the screenshot tour and the self-test.
void showCouponsList(CouponsController& screen);
void showCouponCode(CouponsController& screen);

} // namespace velmora
