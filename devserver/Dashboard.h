#pragma once

#include "Database.h"

#include "records/Neighbor.h"

namespace velmora::devserver {

// The activity counters of the dashboard: per property a total of items per area, and per user
// and property how many of them the user has seen. A seen count never exceeds its total.
namespace Dashboard {

// The record of a user in a property: the property's totals, the user's seen counts (each at most
// its total, none seen when never stored) and LastUpdate, the latest change of either.
DashboardProperty read(Database::Session& s, qint64 userId, qint64 propertyId);

// Stores the seen counts of `seen`, each clamped to 0..the property's total; the totals in `seen`
// are ignored. Returns the record as stored.
DashboardProperty storeSeen(Database::Session& s, qint64 userId, qint64 propertyId, const DashboardProperty& seen);

} // namespace Dashboard

} // namespace velmora::devserver
