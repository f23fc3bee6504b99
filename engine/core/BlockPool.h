#pragma once
// BlockPool: per-thread free lists of small blocks for memory that comes and goes with the play
// (routine frames, the physics library's proxies and pairs), so that a steady battle stays off the
// heap once the lists hold enough blocks. Blocks of up to 4 KiB are kept; larger ones go to the heap.
// A block may be freed on any thread; it then joins that thread's lists.

#include <cstddef>

namespace engine
{

class BlockPool
{
public:
    // Memory aligned for any type of up to 16 bytes alignment; never null (throws on exhaustion).
    static void* Allocate(std::size_t size);
    static void Free(void* block);
};

} // namespace engine
