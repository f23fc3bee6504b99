/*
 * Decides whether a camera draws into a texture, giving null unless its component is active,
 * enabled and holds one.
 */
#include "engine/render/RenderTexture.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"

namespace engine
{

const CameraTarget* CameraTarget::Of(const Camera& camera)
{
    const CameraTarget* target = camera.GetGameObject().GetComponent<CameraTarget>();
    return target && target->IsActiveAndEnabled() && target->texture ? target : nullptr;
}

} // namespace engine
