#pragma once
// NavigationSource: a box of source geometry carried by a game object, so that a track tile template
// brings its own road (and the wrecks on it) to the navigation surface. Every surface build takes in
// every enabled source of the world, in the order they were enabled, placed where their objects are
// at that moment (position, rotation and scale). Moving or removing a tile changes the mesh at the
// next build, not before.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/navigation/Navigation.h"

#include <vector>

namespace engine
{

class NavigationSource : public Behaviour
{
public:
    // The box in the object's local space: its centre and its full size along each local axis.
    // [Units: local units]
    Vector3 center = Vector3::Zero();
    Vector3 size = Vector3::One();
    NavigationArea area = NavigationArea::Walkable;

    // The box's eight corners in world units, as a build takes them.
    void WorldCorners(std::vector<Vector3>& out) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
