/*
 * Static entry points that look up the current NavigationWorld on each call and pass the request
 * on, keeping no state here.
 */
#include "engine/navigation/Navigation.h"

#include "engine/navigation/NavigationWorld.h"

namespace engine
{

void Navigation::Configure(const NavigationSettings& settings)
{
    detail::NavigationWorld::Get().Configure(settings);
}

const NavigationSettings& Navigation::Settings()
{
    return detail::NavigationWorld::Get().Settings();
}

bool Navigation::HasSurface()
{
    return detail::NavigationWorld::Get().HasSurface();
}

bool Navigation::SamplePosition(Vector3 point, float maxDistance, Vector3& onSurface)
{
    // The same distance is passed for x, y and z, so it limits each axis separately and is not a
    // straight-line radius.
    return detail::NavigationWorld::Get().SamplePosition(point, {maxDistance, maxDistance, maxDistance},
                                                         onSurface);
}

int Navigation::ActiveAgentCount()
{
    return detail::NavigationWorld::Get().ActiveAgentCount();
}

std::uint64_t Navigation::SurfaceVersion()
{
    return detail::NavigationWorld::Get().SurfaceVersion();
}

} // namespace engine
