/*
 * Reflects another object's x scale around 1 after each frame's updates; with no such object the
 * scale stays untouched.
 */
#include "Scripts/UI/Widgets/ScaleMaintainer.h"

#include "engine/core/GameObject.h"

namespace game
{

void ScaleMaintainer::LateUpdate()
{
    if (const engine::GameObject* other = relativeTo.Get())
    {
        GetTransform().localScale = engine::Vector3::One() * (1.0f - (other->transform.localScale.x - 1.0f));
    }
}

} // namespace game
