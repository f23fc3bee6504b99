#pragma once
// RenderTexture and CameraTarget: a camera that draws into a texture instead of the screen (a unit
// preview in an interface image). Give the camera's object a CameraTarget holding the texture; the
// window then draws that camera into it every frame, before the screen. The texture keeps the GL
// name of its colour image for whoever shows it (0 until first drawn, and always 0 headless).

#include "engine/core/Component.h"

#include <cstdint>
#include <memory>

namespace engine
{

class RenderTexture
{
public:
    // Size in pixels; values below 1 become 1.
    RenderTexture(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    // Unique per texture in the process: the window keys its GL objects by it.
    std::uint64_t Id() const { return id; }

    // The GL texture holding the last drawn image; set by the window.
    unsigned NativeTexture() const { return nativeTexture; }
    void SetNativeTexture(unsigned texture) { nativeTexture = texture; }

private:
    int width;
    int height;
    std::uint64_t id;
    unsigned nativeTexture = 0;
};

class Camera;

class CameraTarget : public Behaviour
{
public:
    std::shared_ptr<RenderTexture> texture;

    // The target `camera` draws into instead of the screen: its object's CameraTarget while that is
    // enabled and holds a texture; otherwise none, and the camera may draw to the screen.
    static const CameraTarget* Of(const Camera& camera);
};

} // namespace engine
