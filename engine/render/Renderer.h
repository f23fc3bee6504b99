#pragma once
// Renderer: turns the current world into pixels with OpenGL ES 3.0 (or desktop GL 3.3 core).
//
// A frame: the draw list is built from the world's renderers, blob shadows and particles; cameras
// with a CameraTarget draw into their textures; the main camera draws sky, ground, meshes, shadows
// and particles into an off-screen image (multisampled where the driver allows), which the
// post-processing pass copies to the screen with the blended look of the enabled volumes; then the
// queued text, the interface (UiDrawList) and the screen fade go on top. Without a main camera the
// screen shows the palette's sky.
//
// The look is low-poly and flat-shaded: vertex colours lit by one sun and a sky/ground ambient
// term, fogged toward the palette's horizon colour.
//
// Needs a current GL context on the calling thread for every call. Headless runs never make one.
//
// Inside: RenderDevice.h holds the GL objects and counts draw calls, RenderPasses.h declares the
// passes (ScenePasses.cpp, ScreenPasses.cpp), and shaders/ holds their GLSL, compiled in at build time.

#include "engine/render/DrawList.h"
#include "engine/render/GlLoader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

struct RenderStats
{
    // GL draw calls of the last frame, every pass included.
    int drawCalls = 0;
    int meshBatches = 0;
    int meshInstances = 0;
    int shadows = 0;
    int particles = 0;
    int textQuads = 0;
    // Draw calls of the interface (counted in drawCalls too).
    int uiDrawCalls = 0;
};

class Renderer
{
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Loads GL through `loader` and builds the shaders; `gles` picks the shading-language dialect.
    // False with a reason when the context lacks something.
    bool Initialize(gl::ProcLoader loader, bool gles, std::string& problem);
    // Frees the GL objects; the context must still be current.
    void Shutdown();

    // Draws the current world into the default framebuffer of the given drawable size (pixels).
    void RenderFrame(int drawableWidth, int drawableHeight);

    // Waits until the GPU has finished the frame (benchmarks time whole frames with it).
    void WaitForGpu() const;

    const RenderStats& Stats() const { return stats; }
    // GL_RENDERER and GL_VERSION of the context, for the log and benchmarks.
    std::string Description() const;

    // The frame just drawn (before the swap), RGBA 8 bits per channel, top row first.
    bool ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
    RenderStats stats;
};

} // namespace engine
