#pragma once

#include <cstddef>

namespace velmora::devserver::MemoryUse {

// Each worker thread would otherwise get a malloc arena of its own, and what a large request
// took stays in that arena after it is freed: a burst of large requests leaves the server at the
// sum of its arenas' peaks. Called once, before any worker starts.
void boundTheAllocator();

// Gives freed memory back to the system after a request that moved this many bytes, when it was
// a large one. At most one return runs at a time; the others skip it.
void afterRequest(size_t bytesMoved);

// Gives freed memory back to the system now (after dropping much at once).
void giveBackFreed();

} // namespace velmora::devserver::MemoryUse
