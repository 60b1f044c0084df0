#pragma once

#include "Database.h"
#include "SeedData.h"

namespace velmora::devserver {

// Brings the database to the schema this server knows: a new (or --reset) database gets every
// table and the demo data; an older one gets the missing migrations. Throws DbError when the file
// holds something else (a newer schema, a foreign database).
void prepareDatabase(Database& database, bool reset, const SeedOptions& seed);

// The schema version this server writes (PRAGMA user_version).
int schemaVersion();

// The current time in the form every timestamp column holds: UTC, "yyyy-MM-ddTHH:mm:ssZ".
QString utcNow();

} // namespace velmora::devserver
