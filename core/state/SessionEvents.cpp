/*
 * Forwards a logout request to the installed callback, since calling an empty std::function would
 * throw.
 */
#include "state/SessionEvents.h"

namespace velmora {

void SessionEvents::LogOut()
{
    if (m_logOut)
        m_logOut();
}

} // namespace velmora
