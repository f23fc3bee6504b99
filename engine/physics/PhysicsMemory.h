#pragma once
// Bullet's small allocations (broadphase proxies, tree nodes, pairs) come and go with every pooled
// bullet that switches on and off. Routing them through per-thread free lists keeps a steady battle
// off the heap; call once before the first Bullet object is made.

namespace engine::detail
{

void InstallPhysicsAllocator();

} // namespace engine::detail
