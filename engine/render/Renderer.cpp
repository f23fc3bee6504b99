/*
 * Runs a frame from start to end: it gathers the world into one draw list, uploads the instances
 * once, draws the list through the cameras that have a texture target, then through the main
 * camera into an off-screen image, and finishes with the screen passes. Initialize has to succeed
 * first; before that, and after Shutdown, the ready flag makes drawing and reading return early.
 * The passes hand GL state on to one another, so their order in RenderFrame matters.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPasses.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace engine
{

using detail::View;

namespace
{

// The aspect comes from the size of the image being drawn into, so a camera with a square texture
// gets 1 whatever the window's shape.
View ViewOf(const Camera& camera, int width, int height)
{
    View view;
    const Transform& transform = camera.GetTransform();
    Quaternion rotation = transform.Rotation();
    view.position = transform.Position();
    view.forward = rotation * Vector3::Forward();
    view.right = rotation * Vector3::Right();
    view.up = rotation * Vector3::Up();
    // The height is held at 1 or more to keep the division defined.
    float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    Matrix4x4 projection;
    if (camera.orthographic)
    {
        float halfHeight = camera.orthographicSize;
        projection = Matrix4x4::Orthographic(-halfHeight * aspect, halfHeight * aspect, -halfHeight,
                                             halfHeight, camera.nearClipPlane, camera.farClipPlane);
        // Parallel projection has no opening angle to derive the sky's rays from, so they get a
        // fixed spread.
        view.halfExtents = {0.3f * aspect, 0.3f};
    }
    else
    {
        projection =
            Matrix4x4::Perspective(camera.fieldOfView, aspect, camera.nearClipPlane, camera.farClipPlane);
        // The field of view is vertical and in degrees. At 60 the half angle is 30 and its tangent
        // about 0.577; with a 16:9 image the horizontal extent is about 1.026.
        float tanHalf = std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180.0f);
        view.halfExtents = {tanHalf * aspect, tanHalf};
    }
    // The camera matrix applies first and the projection second, so the factors cannot be swapped.
    view.viewProjection = projection * camera.WorldToCameraMatrix();
    return view;
}

// The bound framebuffer's lower-left `width` x `height` pixels, RGBA, top row first.
bool ReadBound(int width, int height, std::vector<std::uint8_t>& rgba)
{
    std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    // Rows must be packed without padding, because the copy below steps by exactly width * 4
    // bytes.
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (gl::GetError() != GL_NO_ERROR)
    {
        return false;
    }
    rgba.resize(bottomUp.size());
    for (int y = 0; y < height; ++y)
    {
        // GL delivers the bottom row first, so rows are copied in reverse. With a height of 3,
        // output row 0 comes from row 2, row 1 from row 1 and row 2 from row 0.
        std::copy_n(bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row, row,
                    rgba.data() + static_cast<std::size_t>(y) * row);
    }
    return true;
}

} // namespace

// The GL objects live in the device; what a frame draws from (the draw list, the text's vertices)
// lives here, reused from frame to frame.
struct Renderer::Impl
{
    bool ready = false;
    detail::RenderDevice device;
    DrawList drawList;
    std::vector<float> textVertices;
    std::vector<std::uint32_t> uiIndices;
    bool reportedGlError = false;
};

Renderer::Renderer() : impl(std::make_unique<Impl>()) {}

// Defined here because unique_ptr needs the complete Impl to destroy it, and the header only
// declares that type.
Renderer::~Renderer() = default;

bool Renderer::Initialize(gl::ProcLoader loader, bool gles, std::string& problem)
{
    std::string missing;
    // The GL functions must be loaded before the device is created, since creating it calls them.
    if (!gl::Load(loader, missing))
    {
        problem = "the GL context has no " + missing;
        return false;
    }
    Impl& state = *impl;
    if (!state.device.Create(gles, problem))
    {
        return false;
    }
    // Set before Description is called, which would otherwise answer "no GL" and hide the
    // renderer's name from the search below.
    state.ready = true;
    std::string name = Description();
    for (const char* rasteriser : {"llvmpipe", "softpipe", "SwiftShader"})
    {
        state.device.software = state.device.software || name.find(rasteriser) != std::string::npos;
    }
    if (state.device.software)
    {
        Log::Info("render", "software GL ({}): drawing without multisampling", name);
    }
    return true;
}

void Renderer::Shutdown()
{
    Impl& state = *impl;
    // Makes a second Shutdown, or one without a successful Initialize, do nothing.
    if (!state.ready)
    {
        return;
    }
    state.device.Destroy();
    state.ready = false;
}

void Renderer::RenderFrame(int drawableWidth, int drawableHeight)
{
    Impl& state = *impl;
    detail::RenderDevice& device = state.device;
    // Cleared before the early return, so a skipped frame reports zeros and not the previous
    // frame's counts.
    stats = {};
    if (!state.ready || drawableWidth < 1 || drawableHeight < 1)
    {
        return;
    }
    device.BeginFrame();
    const Palette& palette = RenderSettings::CurrentPalette();

    DrawList& drawList = state.drawList;
    drawList.Clear();
    drawList.AddRenderers(RenderWorld::Renderers());
    drawList.AddParticles(ParticleSystem::EnabledSystems());
    // These four count what the list holds once, however many cameras then draw it.
    stats.meshBatches = static_cast<int>(drawList.Batches().size());
    stats.meshInstances = static_cast<int>(drawList.Instances().size());
    stats.shadows = static_cast<int>(drawList.Shadows().size());
    stats.particles = static_cast<int>(drawList.Particles().size());
    device.UploadInstances(drawList);

    // Cameras drawing into textures go first, so the screen can show this frame's images.
    for (const Camera* camera : Camera::AllCameras())
    {
        const CameraTarget* target = CameraTarget::Of(*camera);
        if (!target)
        {
            continue;
        }
        detail::GpuTarget& gpu = device.EnsureTarget(target->texture);
        gl::BindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
        gl::Viewport(0, 0, gpu.width, gpu.height);
        // Clearing depth obeys the depth mask, so writes must be on before the clear or the old
        // depth would stay.
        gl::DepthMask(GL_TRUE);
        if (target->transparent)
        {
            gl::ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        else
        {
            // Colour needs no clear here, since the sky fills every pixel that nothing nearer
            // covered.
            gl::Clear(GL_DEPTH_BUFFER_BIT);
        }
        detail::DrawScene(device, drawList, palette, ViewOf(*camera, gpu.width, gpu.height),
                          !target->transparent);
        // The read has to happen while this target is still bound, before the next camera or the
        // screen replaces it.
        if (RenderTexture& texture = *target->texture; texture.ReadBackWanted())
        {
            std::vector<std::uint8_t> rgba;
            if (ReadBound(gpu.width, gpu.height, rgba))
            {
                texture.CompleteReadBack(std::move(rgba));
            }
            else
            {
                Log::Error("render", "a render texture of {}x{} pixels cannot be read back", gpu.width,
                           gpu.height);
                // A failed read still completes the request, with an empty image.
                texture.CompleteReadBack({});
            }
        }
    }

    device.EnsureSceneTargets(drawableWidth, drawableHeight);
    // With multisampling the scene goes into its own framebuffer and is resolved later; without
    // it, drawing goes straight to the image that DrawPost samples.
    gl::BindFramebuffer(GL_FRAMEBUFFER,
                        device.samples > 0 ? device.sceneFramebuffer : device.resolveFramebuffer);
    gl::Viewport(0, 0, drawableWidth, drawableHeight);
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    const Camera* main = Camera::Main();
    // A main camera drawing into a texture is already drawn; with its target switched off it shows here.
    if (main && !CameraTarget::Of(*main))
    {
        detail::DrawScene(device, drawList, palette, ViewOf(*main, drawableWidth, drawableHeight));
    }
    else
    {
        // Nothing to look through: the sky alone, seen level.
        detail::DrawSky(device, palette, View{});
        // DrawSky leaves the depth test on, while DrawScene turns it off. The passes below expect
        // it off on either path.
        gl::Disable(GL_DEPTH_TEST);
    }
    if (device.samples > 0)
    {
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, device.sceneFramebuffer);
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, device.resolveFramebuffer);
        // This blit averages the samples into the plain texture. The two rectangles are identical
        // because GL ES demands that for a multisampled source.
        gl::BlitFramebuffer(0, 0, drawableWidth, drawableHeight, 0, 0, drawableWidth, drawableHeight,
                            GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    detail::DrawPost(device, drawableWidth, drawableHeight);
    stats.textQuads = detail::DrawText(device, state.textVertices, drawableWidth, drawableHeight);
    stats.uiDrawCalls = detail::DrawInterface(device, state.uiIndices, drawableWidth, drawableHeight);
    detail::DrawFade(device);
    gl::BindVertexArray(0);
    device.SweepMeshes();
    // Read after the last pass so that all of them are counted.
    stats.drawCalls = device.drawCalls;
    if (GLenum error = gl::GetError(); error != GL_NO_ERROR && !state.reportedGlError)
    {
        // Once: a fault that repeats every frame would drown the log.
        Log::Error("render", "GL reported error 0x{:x} while drawing frame {}", error, device.frame);
        state.reportedGlError = true;
    }
}

void Renderer::WaitForGpu() const
{
    if (impl->ready)
    {
        gl::Finish();
    }
}

std::string Renderer::Description() const
{
    if (!impl->ready)
    {
        return "no GL";
    }
    auto text = [](GLenum name)
    {
        const GLubyte* value = gl::GetString(name);
        // GetString returns null on an error, and a std::string must not be built from null.
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("?");
    };
    return text(GL_RENDERER) + " (" + text(GL_VERSION) + ")";
}

bool Renderer::ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) const
{
    if (!impl->ready || width < 1 || height < 1)
    {
        return false;
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    return ReadBound(width, height, rgba);
}

} // namespace engine
