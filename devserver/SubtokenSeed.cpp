/*
 * Adds two demo subtokens for the property named Casa Olivo in one SQL script. The first is
 * already used: it takes its owner from the owner link, and its user and areas from a resident who
 * joined through Facebook. The second sets neither a status nor a user.
 */
#include "SeedData.h"

namespace velmora::devserver {

// Run again on a database whose schema version was wound back: the codes are kept once.
void seedSubtokenDemoData(Database::Session& s, const SeedOptions&)
{
    // Each SELECT gives no row when its property or user is absent, so a missing account skips
    // that subtoken without an error.
    s.exec(R"sql(
INSERT OR IGNORE INTO subtokens (property_id, owner_id, code, description, type, person_access, areas, status,
                                 used_by, registered_at, used_at)
  SELECT p.id, o.user_id, 'M4R2-QX7T', 'Para mi prima', 'Familiar', 'Mariana Fuentes', up.areas, 'Active', u.id,
         strftime('%Y-%m-%dT%H:%M:%SZ', 'now', '-20 days'), strftime('%Y-%m-%dT%H:%M:%SZ', 'now', '-18 days')
  FROM properties p
  JOIN user_properties o ON o.property_id = p.id AND o.is_owner = 1
  JOIN user_properties up ON up.property_id = p.id AND up.is_owner = 0
  JOIN users u ON u.id = up.user_id AND u.login_type = 'Facebook'
  WHERE p.name = 'Casa Olivo';
INSERT OR IGNORE INTO subtokens (property_id, owner_id, code, description, type, person_access, areas, registered_at)
  SELECT p.id, u.id, 'RNT8-H3KD', 'Cuarto de visitas', 'Inquilino', 'Jorge Peña Lugo',
         '["Payments","Reservations","Voting"]', strftime('%Y-%m-%dT%H:%M:%SZ', 'now', '-2 days')
  FROM users u JOIN user_properties up ON up.user_id = u.id JOIN properties p ON p.id = up.property_id
  WHERE u.email = 'residente@velmora.test' AND p.name = 'Casa Olivo';
)sql");
}

} // namespace velmora::devserver
