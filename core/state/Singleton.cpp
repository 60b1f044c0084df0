/*
 * Keeps one process-wide list of destroy callbacks and runs them newest first, passing on whether
 * the run is quitting or only resetting.
 */
#include "Singleton.h"

#include <vector>

namespace velmora {

namespace {
std::mutex& registryLock()
{
    static std::mutex m;
    return m;
}
std::vector<void (*)(bool)>& destroyers()
{
    static std::vector<void (*)(bool)> list;
    return list;
}

void destroyEvery(bool quitting)
{
    std::vector<void (*)(bool)> list;
    {
        std::lock_guard guard(registryLock());
        // Callbacks run on a copy without the lock, so a destructor that creates a new service can
        // enlist it without deadlock.
        list = destroyers();
    }
    // Newest first: a service created later may use one created earlier.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)(quitting);
}
} // namespace

void SingletonRegistry::enlist(void (*destroy)(bool))
{
    std::lock_guard guard(registryLock());
    destroyers().push_back(destroy);
}

void SingletonRegistry::destroyAll()
{
    destroyEvery(true);
}
void SingletonRegistry::resetAll()
{
    destroyEvery(false);
}

} // namespace velmora
