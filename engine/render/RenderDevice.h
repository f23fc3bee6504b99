#pragma once
// RenderDevice: what the renderer's passes draw with. It owns every GL object of the renderer: one
// shader program per pass, the shared corner geometry and the per-frame instance buffers, the GPU
// copies of meshes, the main camera's off-screen image and the images of render textures, and it
// counts the frame's draw calls. What to draw, in which order and with which GL state is the passes'
// business (RenderPasses.h).
//
// Private to engine/render (it carries the GL headers). Every call needs the GL context current.

#include "engine/render/DrawList.h"
#include "engine/render/Gl.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderProgram.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine::detail
{

// A mesh's vertex array and buffers, uploaded again when the mesh's version changes.
struct GpuMesh
{
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    std::uint32_t version = 0;
    // The frame that last drew it; meshes left unused for long are freed.
    std::uint64_t lastFrame = 0;
};

// The framebuffer of a render texture; its colour texture is what the UI shows.
struct GpuTarget
{
    std::weak_ptr<RenderTexture> texture;
    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;
};

// Per-frame data into `buffer` (bound to GL_ARRAY_BUFFER): orphaning the old store first lets the
// driver keep drawing last frame's data meanwhile.
void Stream(GLuint buffer, const void* data, std::size_t bytes);

// Smooth sampling that never wraps, for the bound 2D texture.
void SampleLinearClamped();

struct RenderDevice
{
    bool software = false;
    // Frames begun; meshes remember the last frame that drew them.
    std::uint64_t frame = 0;
    // GL draw calls since the frame began.
    int drawCalls = 0;

    ShaderProgram mesh;
    ShaderProgram sky;
    ShaderProgram ground;
    ShaderProgram shadow;
    ShaderProgram particle;
    ShaderProgram post;
    ShaderProgram text;
    ShaderProgram ui;
    ShaderProgram fade;

    GLuint emptyArray = 0;
    GLuint quadBuffer = 0; // a unit square as two triangles, corners -1..1
    GLuint groundArray = 0;
    GLuint instanceBuffer = 0;
    GLuint shadowArray = 0;
    GLuint shadowBuffer = 0;
    GLuint particleArray = 0;
    GLuint particleBuffer = 0;
    GLuint textArray = 0;
    GLuint textBuffer = 0;
    GLuint fontTexture = 0;
    std::uint32_t fontVersion = 0;
    // The interface's quads: vertices streamed each frame, indices made once for as many quads as
    // the largest frame had.
    GLuint uiArray = 0;
    GLuint uiBuffer = 0;
    GLuint uiIndexBuffer = 0;
    std::size_t uiIndexQuads = 0;
    // The interface atlas (SpriteAtlas), uploaded again when its version changes; a white pixel
    // until it has pixels.
    GLuint atlasTexture = 0;
    std::uint32_t atlasVersion = 0;

    // The main camera's off-screen image: multisampled colour and depth, resolved into a texture.
    // Without multisampling (samples 0) the scene draws straight into the resolve texture.
    int sceneWidth = 0;
    int sceneHeight = 0;
    int samples = 0;
    GLuint sceneFramebuffer = 0;
    GLuint sceneColorBuffer = 0;
    GLuint sceneDepthBuffer = 0;
    GLuint resolveFramebuffer = 0;
    GLuint resolveTexture = 0;

    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, GpuTarget> targets;

    // Builds every pass's program in the dialect of the context (`gles`: GLSL ES 3.00, else GLSL
    // 3.30 core) and the shared geometry; false with the failing pass and the driver's words.
    bool Create(bool gles, std::string& problem);
    // Frees every GL object.
    void Destroy();

    void BeginFrame()
    {
        frame++;
        drawCalls = 0;
    }
    // The draw list's instances, shadows and particles into their buffers.
    void UploadInstances(const DrawList& drawList);
    // The mesh's GPU copy, made or refreshed as needed, marked as used this frame.
    GpuMesh& Upload(const Mesh& source);
    // Frees now and then what no one drew for a while: meshes gone or unused, dropped render textures.
    void SweepMeshes();

    // The default font's atlas in fontTexture, uploaded when missing or changed; false without a font.
    bool EnsureFontTexture();

    // The off-screen image for the main camera at this size, made again when the size changes.
    void EnsureSceneTargets(int width, int height);
    // The framebuffer of a render texture, made the first time it is drawn into.
    GpuTarget& EnsureTarget(const std::shared_ptr<RenderTexture>& texture);

    // The draw calls of the passes, counted.
    void DrawArrays(GLenum mode, GLsizei count)
    {
        gl::DrawArrays(mode, 0, count);
        drawCalls++;
    }
    void DrawArraysInstanced(GLenum mode, GLsizei count, GLsizei instances)
    {
        gl::DrawArraysInstanced(mode, 0, count, instances);
        drawCalls++;
    }
    // `count` indices of the bound element buffer from index `first`.
    void DrawElements(GLenum mode, GLsizei count, std::size_t first)
    {
        gl::DrawElements(mode, count, GL_UNSIGNED_INT,
                         reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));
        drawCalls++;
    }
    void DrawElementsInstanced(GLenum mode, GLsizei count, GLsizei instances)
    {
        gl::DrawElementsInstanced(mode, count, GL_UNSIGNED_INT, nullptr, instances);
        drawCalls++;
    }

private:
    void MakeQuadArrays();
    void MakeUiArray();
    void DropMesh(GpuMesh& gpu);
    void DropTarget(GpuTarget& target);
    void DropSceneTargets();
    bool MakeSceneTargets(int width, int height, int sampleCount);
};

} // namespace engine::detail
