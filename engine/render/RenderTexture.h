#pragma once
// CameraTarget: a camera that draws into a RenderTexture (engine/core) instead of the screen. Give
// the camera's object a CameraTarget holding the texture; the window then draws that camera into it
// every frame, before the screen. With `transparent` set the camera draws no sky or ground (nor
// the blob shadows that lie on it): what shows nothing stays clear, alpha 0, for pictures laid over
// the interface.

#include "engine/core/Component.h"
#include "engine/core/RenderTexture.h"

#include <memory>

namespace engine
{

class Camera;

class CameraTarget : public Behaviour
{
public:
    std::shared_ptr<RenderTexture> texture;
    bool transparent = false;

    // The target `camera` draws into instead of the screen: its object's CameraTarget while that is
    // enabled and holds a texture; otherwise none, and the camera may draw to the screen.
    static const CameraTarget* Of(const Camera& camera);
};

} // namespace engine
