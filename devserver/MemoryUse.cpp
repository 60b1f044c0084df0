#include "MemoryUse.h"

#include <malloc.h>

#include <atomic>

namespace velmora::devserver::MemoryUse {

namespace {

// A quarter of the workers: many of them hash passwords at once, which allocates at every round,
// and with a few arenas they would queue on their locks (with 4, load ran a fifth slower).
constexpr int kArenas = 32;
// Blocks of this size and above are mapped on their own and unmapped when freed. A fixed value
// also stops glibc from raising the threshold after the first large block is freed.
constexpr int kMappedFrom = 256 * 1024;
constexpr size_t kLargeRequest = 1024 * 1024;

std::atomic<bool> g_returning { false };

} // namespace

void boundTheAllocator()
{
    ::mallopt(M_ARENA_MAX, kArenas);
    ::mallopt(M_MMAP_THRESHOLD, kMappedFrom);
    ::mallopt(M_TRIM_THRESHOLD, kMappedFrom);
}

void afterRequest(size_t bytesMoved)
{
    if (bytesMoved >= kLargeRequest)
        giveBackFreed();
}

void giveBackFreed()
{
    if (g_returning.exchange(true))
        return;
    ::malloc_trim(0);
    g_returning = false;
}

} // namespace velmora::devserver::MemoryUse
