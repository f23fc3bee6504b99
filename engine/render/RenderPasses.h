#pragma once
// The renderer's passes: each sets the GL state it needs and draws with the device's programs and
// buffers; state it leaves behind that the next pass meets is named in its comment.
// ScenePasses.cpp holds what a camera sees (meshes, ground, sky, blob shadows, particles);
// ScreenPasses.cpp what lies over the whole screen (post-processing, text, the interface, the fade).
//
// Private to engine/render (it carries the GL headers through RenderDevice.h).

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPalette.h"

#include <cstdint>
#include <vector>

namespace engine::detail
{

// What a pass draws from: the camera's matrices and basis.
struct View
{
    Matrix4x4 viewProjection;
    Vector3 position;
    Vector3 forward{0, 0, 1};
    Vector3 right{1, 0, 0};
    Vector3 up{0, 1, 0};
    // Half extents of the view at one unit of distance, for the sky's rays.
    Vector2 halfExtents{0.5f, 0.5f};
};

// The world through one camera into the bound framebuffer, whose depth is cleared: nearest first,
// opaque meshes, then the ground and the sky only where they still show, then what blends (blob
// shadows, fading meshes, particles). Without `backdrop` the ground, the sky and the blob shadows are
// left out. Leaves the depth test and blending off, depth writes on.
void DrawScene(RenderDevice& device, const DrawList& drawList, const Palette& palette, const View& view,
               bool backdrop = true);

// The sky on the far plane, filling only what nothing nearer covered. Leaves the depth test on and
// depth writes off.
void DrawSky(RenderDevice& device, const Palette& palette, const View& view);

// The resolved scene image onto the default framebuffer with the blended look of the enabled
// post-processing volumes.
void DrawPost(RenderDevice& device, int width, int height);

// The text queued this frame, over everything drawn so far; `vertices` is the caller's scratch
// array, reused from frame to frame. Returns the number of queued glyph quads.
int DrawText(RenderDevice& device, std::vector<float>& vertices, int width, int height);

// The interface's draw list (UiDrawList) of this frame over everything drawn so far, one draw call
// per batch; `indices` is the caller's scratch for growing the index buffer. Returns the draw calls.
int DrawInterface(RenderDevice& device, std::vector<std::uint32_t>& indices, int width, int height);

// The screen fade over everything, while it is not fully clear.
void DrawFade(RenderDevice& device);

} // namespace engine::detail
