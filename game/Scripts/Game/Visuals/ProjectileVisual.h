#pragma once
// ProjectileVisual: what a projectile looks like in flight: a bright tracer streaking behind a
// bullet (long and white for the sniper, short for pellets, a thick cyan bolt for the laser), a
// rocket with fins and a flickering flame, a grenade. The model trails the projectile's own forward
// axis, which its launcher points along the flight.

#include "Scripts/Game/Visuals/SceneVisual.h"
#include "engine/core/Object.h"

#include <string>

namespace engine
{
class GameObject;
}

namespace game
{

class ProjectileVisual : public SceneVisual
{
public:
    // The projectile template's resource path ("Projectiles/Rocket").
    std::string projectilePath;

protected:
    void BuildVisual() override;
    void UpdateVisual(float deltaSeconds) override;

private:
    engine::ObjectRef<engine::GameObject> flame;
    float flicker = 0.0f;
};

} // namespace game
