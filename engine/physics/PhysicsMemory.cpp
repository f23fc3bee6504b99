/*
 * Makes Bullet allocate from BlockPool.
 */
#include "engine/physics/PhysicsMemory.h"

#include "engine/core/BlockPool.h"

#include <LinearMath/btAlignedAllocator.h>
#include <mutex>

namespace engine::detail
{

namespace
{

void* Allocate(std::size_t size)
{
    return BlockPool::Allocate(size);
}

void Free(void* block)
{
    BlockPool::Free(block);
}

} // namespace

void InstallPhysicsAllocator()
{
    static std::once_flag installed;
    // Bullet's allocator hooks are process-wide, while every PhysicsWorld constructor calls this,
    // possibly on several threads.
    std::call_once(installed, [] { btAlignedAllocSetCustom(&Allocate, &Free); });
}

} // namespace engine::detail
