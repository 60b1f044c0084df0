/*
 * Adds demo codes for both ways of registering: two association tokens, one with a pre-registered
 * address, and a subtoken for Casa Olivo.
 */
#include "SeedData.h"

namespace velmora::devserver {

// Run again on a database whose schema version was wound back: the codes are kept once.
void seedRegistrationDemoData(Database::Session& s, const SeedOptions&)
{
    // LPALMAS01 carries the address Calle Ficus 34, so that address replaces the typed one on
    // registration. A missing association, user or property leaves out just the rows that depend
    // on it.
    s.exec(R"sql(
INSERT OR IGNORE INTO association_tokens (association_id, token, street, num_ext, num_int, zip_code)
  SELECT id, 'LPALMAS01', 'Calle Ficus', 34, 0, '45110' FROM associations WHERE name = 'Residencial Las Palmas';
INSERT OR IGNORE INTO association_tokens (association_id, token)
  SELECT id, 'LPALMAS02' FROM associations WHERE name = 'Residencial Las Palmas';
INSERT OR IGNORE INTO subtokens (property_id, owner_id, code, description, type, person_access, areas)
  SELECT p.id, u.id, 'OLIVO-7K2M', 'Para mi hermana', 'Familiar', 'Elena Hernández Ruiz', '["Payments","Voting"]'
  FROM users u JOIN user_properties up ON up.user_id = u.id JOIN properties p ON p.id = up.property_id
  WHERE u.email = 'residente@velmora.test' AND p.name = 'Casa Olivo';
)sql");
}

} // namespace velmora::devserver
