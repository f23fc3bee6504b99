/*
 * Works out a box's corners in world units and keeps the component in the world's source list
 * while it is enabled.
 */
#include "engine/navigation/NavigationSource.h"

#include "engine/core/Transform.h"
#include "engine/navigation/NavigationWorld.h"

namespace engine
{

void NavigationSource::WorldCorners(std::vector<Vector3>& out) const
{
    out.clear();
    const Transform& transform = GetTransform();
    const Vector3 half = size * 0.5f;
    for (int i = 0; i < 8; ++i)
    {
        // Bit 0 of i picks the x side, bit 1 y and bit 2 z; NavigationGeometry::AddBox relies on
        // this order.
        Vector3 local{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
        out.push_back(transform.TransformPoint(center + local));
    }
}

void NavigationSource::OnEnable()
{
    detail::NavigationWorld::Get().AddSource(*this);
}

void NavigationSource::OnDisable()
{
    detail::NavigationWorld::Get().RemoveSource(*this);
}

} // namespace engine
