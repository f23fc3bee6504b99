/*
 * Gives the ability effects their shared aiming: a view point becomes a camera ray, which is cut
 * with the ground plane.
 */
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectBase.h"

#include "Scripts/Game/Cameras/CameraDynamicView.h"
#include "Scripts/Helpers/FXHelper.h"
#include "engine/core/Camera.h"

#include <cmath>

namespace game
{

float AbilityEffectBase::Offset()
{
    return CameraDynamicView::IsBack() * 0.5f;
}

bool AbilityEffectBase::GroundAim(const engine::Camera& camera, engine::Vector2 viewPoint,
                                  engine::Vector3& aimPoint)
{
    const engine::Ray ray = camera.ViewportPointToRay(viewPoint);
    // Guards the division below against a nearly level ray.
    if (std::fabs(ray.direction.y) < 1e-6f)
    {
        return false;
    }
    const float distance = -ray.origin.y / ray.direction.y;
    // From y = 10 with direction y -0.5 the distance is 20. Negative means behind the camera; the
    // negated test also rejects NaN.
    if (!(distance > 0.0f) || !std::isfinite(distance))
    {
        return false;
    }
    aimPoint = ray.GetPoint(distance);
    // Clears the rounding error left in the height.
    aimPoint.y = 0.0f;
    return true;
}

bool AbilityEffectBase::GroundAim(engine::Vector2 viewPoint, engine::Vector3& aimPoint)
{
    const engine::Camera* camera = engine::Camera::Main();
    return camera && GroundAim(*camera, viewPoint, aimPoint);
}

engine::Transform* AbilityEffectBase::FXHolder()
{
    return FXHelper::FXHolder();
}

} // namespace game
