#pragma once

#include <QString>

#include <optional>

namespace velmora::devserver::Cents {

// The largest amount the server takes, in cents: a trillion pesos.
inline constexpr qint64 kLargest = 100'000'000'000'000;

// An amount as typed ("1500", "1500.5", "-2", "1.5e3"), in cents, rounded once, half away from
// zero, on its decimal digits: "1.005" is 101 cents. nullopt when the text is no plain number or
// lies beyond kLargest.
std::optional<qint64> read(const QString& text);

// An amount that arrived as a JSON number, read as its shortest decimal text (the digits that
// were sent), so 1.005 is 101 cents although its binary value lies a hair below.
std::optional<qint64> read(double amount);

} // namespace velmora::devserver::Cents
