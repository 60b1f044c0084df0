#pragma once

#include <QByteArray>

#include <functional>

namespace velmora::bench {

// Answers as the server sends them, of the sizes the client meets; each function's argument is
// the number of its repeated records.

// LoginUser: the profile and the last property the person chose.
QByteArray loginAnswer();
// GetPropertiesNeighborByUser with that many properties.
QByteArray propertiesAnswer(int records);
// GetHistoryVigilantCodes: a guard's history of that many codes.
QByteArray historyAnswer(int count);
// GetAllDetailPayments: a year's statement of that many charges a month.
QByteArray statementAnswer(int chargesPerMonth);

// The number of records for which build(n) comes closest to the size in bytes (at least one).
int recordsForSize(qsizetype bytes, const std::function<QByteArray(int)>& build);

} // namespace velmora::bench
