#pragma once

namespace velmora {

// On Linux, with TZ unset, the C library checks /etc/localtime again at every conversion to
// local time (every date-time the server sends with an offset). Pointing TZ at that same file
// lets it read the zone once. Call first thing at start-up, before any thread starts; a change
// of the system's zone is then seen at the next start.
void ReadLocalZoneOnce();

} // namespace velmora
