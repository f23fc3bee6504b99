#include "engine/render/RenderTexture.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <atomic>

namespace engine
{

namespace
{
std::atomic<std::uint64_t> nextTextureId{1};
}

RenderTexture::RenderTexture(int textureWidth, int textureHeight)
    : width(std::max(textureWidth, 1)), height(std::max(textureHeight, 1)),
      id(nextTextureId.fetch_add(1, std::memory_order_relaxed))
{
}

const CameraTarget* CameraTarget::Of(const Camera& camera)
{
    const CameraTarget* target = camera.GetGameObject().GetComponent<CameraTarget>();
    return target && target->IsActiveAndEnabled() && target->texture ? target : nullptr;
}

} // namespace engine
