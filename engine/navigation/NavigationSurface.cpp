/*
 * Keeps a list of world-space boxes and triangle sets and leaves the building itself to
 * NavigationWorld. Adding or removing a source edits only the list; the mesh follows at the next
 * Build() or Rebuild(). CollectGeometry turns that list, followed by the world's NavigationSource
 * components, into one NavigationGeometry. The order of the sources matters, because the tile
 * digest depends on the order in which triangles arrive.
 */
#include "engine/navigation/NavigationSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavigationSource.h"
#include "engine/navigation/NavigationTileBuilder.h"
#include "engine/navigation/NavigationWorld.h"

#include <algorithm>

namespace engine
{

namespace
{

// A tile destroyed in this frame is still there until the frame ends; the road update that destroys
// it rebuilds in the same frame and must already build without it.
bool Leaving(const NavigationSource& source)
{
    if (source.IsDestroyRequested())
    {
        return true;
    }
    // The request may sit on a parent: a wreck on a child object leaves together with its tile, so
    // the chain is followed from the source's own object up to the root.
    for (const Transform* at = &source.GetTransform(); at; at = at->Parent())
    {
        if (at->GetGameObject().IsDestroyRequested())
        {
            return true;
        }
    }
    return false;
}

} // namespace

std::uint32_t NavigationSurface::AddBox(Vector3 center, Vector3 halfExtents, Quaternion rotation,
                                        NavigationArea area)
{
    Source source;
    source.id = nextSourceId++;
    source.area = area;
    source.corners.reserve(8);
    for (int i = 0; i < 8; ++i)
    {
        // Same corner order as NavigationSource::WorldCorners: i = 5 (binary 101) gives +x, -y,
        // +z. Another order would scramble the faces in NavigationGeometry::AddBox.
        Vector3 local{(i & 1) ? halfExtents.x : -halfExtents.x, (i & 2) ? halfExtents.y : -halfExtents.y,
                      (i & 4) ? halfExtents.z : -halfExtents.z};
        source.corners.push_back(center + rotation * local);
    }
    sources.push_back(std::move(source));
    return sources.back().id;
}

std::uint32_t NavigationSurface::AddTriangles(std::span<const Vector3> vertices, std::span<const int> indices,
                                              NavigationArea area)
{
    if (indices.size() % 3 != 0)
    {
        Log::Warning("navigation", "{} triangle indices are not whole triangles; the last {} are left out",
                     indices.size(), indices.size() % 3);
    }
    Source source;
    source.id = nextSourceId++;
    source.area = area;
    source.vertices.assign(vertices.begin(), vertices.end());
    // Integer division rounds down to whole triangles: 8 indices give 8 / 3 * 3 = 6.
    source.indices.assign(indices.begin(),
                          indices.begin() + static_cast<std::ptrdiff_t>(indices.size() / 3 * 3));
    sources.push_back(std::move(source));
    return sources.back().id;
}

bool NavigationSurface::RemoveSource(std::uint32_t id)
{
    auto found =
        std::find_if(sources.begin(), sources.end(), [&](const Source& source) { return source.id == id; });
    if (found == sources.end())
    {
        return false;
    }
    // erase keeps the others in order. Moving the last source into the gap would change the
    // digests of tiles whose geometry did not change.
    sources.erase(found);
    return true;
}

void NavigationSurface::ClearSources()
{
    sources.clear();
}

void NavigationSurface::Build()
{
    detail::NavigationWorld::Get().Build(*this);
}

void NavigationSurface::Rebuild()
{
    detail::NavigationWorld::Get().RequestRebuild(*this);
}

void NavigationSurface::RemoveData()
{
    detail::NavigationWorld::Get().RemoveData(*this);
}

bool NavigationSurface::HasData() const
{
    return detail::NavigationWorld::Get().HasData(*this);
}

bool NavigationSurface::IsRebuilding() const
{
    return detail::NavigationWorld::Get().IsRebuilding(*this);
}

std::uint64_t NavigationSurface::RebuildCompletionFrame() const
{
    return detail::NavigationWorld::Get().RebuildCompletionFrame(*this);
}

void NavigationSurface::OnDisable()
{
    // Only the mesh data goes; the added sources stay in the list for a later build.
    RemoveData();
}

void NavigationSurface::CollectGeometry(detail::NavigationGeometry& geometry) const
{
    for (const Source& source : sources)
    {
        // AddBox always stores corners and AddTriangles never does, so this tells the two kinds
        // apart.
        if (!source.corners.empty())
        {
            geometry.AddBox(source.corners, source.area);
        }
        else
        {
            geometry.AddTriangles(source.vertices, source.indices, source.area);
        }
    }
    std::vector<Vector3> corners;
    for (const ObjectRef<NavigationSource>& ref : detail::NavigationWorld::Get().Sources())
    {
        if (const NavigationSource* source = ref.Get(); source && !Leaving(*source))
        {
            source->WorldCorners(corners);
            geometry.AddBox(corners, source->area);
        }
    }
}

} // namespace engine
