#pragma once

namespace velmora {

// Rounds to that many decimals, halves away from zero, reading the value as its shortest
// decimal text (2.675 gives 2.68, though its binary value lies a hair below), as every amount
// the client shows is rounded.
double RoundHalfAwayFromZero(double value, int decimals);

} // namespace velmora
