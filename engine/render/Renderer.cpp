#include "engine/render/Renderer.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Gl.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextRenderer.h"
// Generated at build time from the .glsl files of engine/render/shaders/ (see its CMakeLists.txt).
#include "engine/render/shaders/Shaders.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <unordered_map>

namespace engine
{

namespace
{

// ---- GL helpers ------------------------------------------------------------------------------------

GLuint Compile(GLenum kind, const std::string& source, std::string& problem)
{
    GLuint shader = gl::CreateShader(kind);
    const char* text = source.c_str();
    gl::ShaderSource(shader, 1, &text, nullptr);
    gl::CompileShader(shader);
    GLint ok = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char log[2048] = {};
        gl::GetShaderInfoLog(shader, sizeof log, nullptr, log);
        problem = log;
        gl::DeleteShader(shader);
        return 0;
    }
    return shader;
}

struct Program
{
    GLuint id = 0;
    // Uniform locations by the address of their name (always a literal here), so a frame asks the
    // driver for none of them again.
    struct Slot
    {
        const char* name = nullptr;
        GLint location = -1;
    };
    mutable std::array<Slot, 16> slots{};
    GLint Uniform(const char* name) const
    {
        for (Slot& slot : slots)
        {
            if (slot.name == name)
            {
                return slot.location;
            }
            if (!slot.name)
            {
                slot = {name, gl::GetUniformLocation(id, name)};
                return slot.location;
            }
        }
        return gl::GetUniformLocation(id, name);
    }
    void Set(const char* name, float value) const { gl::Uniform1f(Uniform(name), value); }
    void Set(const char* name, Vector2 value) const { gl::Uniform2f(Uniform(name), value.x, value.y); }
    void Set(const char* name, Vector3 value) const { gl::Uniform3f(Uniform(name), value.x, value.y, value.z); }
    void Set(const char* name, Color value) const { gl::Uniform3f(Uniform(name), value.r, value.g, value.b); }
    void SetRgba(const char* name, Color value) const
    {
        gl::Uniform4f(Uniform(name), value.r, value.g, value.b, value.a);
    }
    void Set(const char* name, const Matrix4x4& value) const
    {
        gl::UniformMatrix4fv(Uniform(name), 1, GL_FALSE, value.values);
    }
    void SetSampler(const char* name, int unit) const { gl::Uniform1i(Uniform(name), unit); }
};

// Per-frame data into `buffer` (bound to GL_ARRAY_BUFFER): orphaning the old store first lets the
// driver keep drawing last frame's data meanwhile.
void Stream(GLuint buffer, const void* data, std::size_t bytes)
{
    gl::BindBuffer(GL_ARRAY_BUFFER, buffer);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
}

// Smooth sampling that never wraps, for the bound 2D texture.
void SampleLinearClamped()
{
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

Color Scaled(Color color, float factor)
{
    return {color.r * factor, color.g * factor, color.b * factor, color.a};
}

struct GpuMesh
{
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    std::uint32_t version = 0;
    std::uint64_t lastFrame = 0;
};

struct GpuTarget
{
    std::weak_ptr<RenderTexture> texture;
    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;
};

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

View ViewOf(const Camera& camera, int width, int height)
{
    View view;
    const Transform& transform = camera.GetTransform();
    Quaternion rotation = transform.Rotation();
    view.position = transform.Position();
    view.forward = rotation * Vector3::Forward();
    view.right = rotation * Vector3::Right();
    view.up = rotation * Vector3::Up();
    float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    Matrix4x4 projection;
    if (camera.orthographic)
    {
        float halfHeight = camera.orthographicSize;
        projection = Matrix4x4::Orthographic(-halfHeight * aspect, halfHeight * aspect, -halfHeight, halfHeight,
                                             camera.nearClipPlane, camera.farClipPlane);
        view.halfExtents = {0.3f * aspect, 0.3f};
    }
    else
    {
        projection = Matrix4x4::Perspective(camera.fieldOfView, aspect, camera.nearClipPlane, camera.farClipPlane);
        float tanHalf = std::tan(camera.fieldOfView * 0.5f * 3.14159265f / 180.0f);
        view.halfExtents = {tanHalf * aspect, tanHalf};
    }
    view.viewProjection = projection * camera.WorldToCameraMatrix();
    return view;
}

} // namespace

// ---- The renderer ----------------------------------------------------------------------------------

struct Renderer::Impl
{
    bool gles = true;
    bool ready = false;
    bool software = false;
    std::uint64_t frame = 0;
    DrawList drawList;

    Program mesh;
    Program sky;
    Program ground;
    Program shadow;
    Program particle;
    Program post;
    Program text;
    Program fade;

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
    std::vector<float> textVertices;

    // The main camera's off-screen image: multisampled colour and depth, resolved into a texture.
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
    std::vector<const Camera*> targetCameras;

    RenderStats* stats = nullptr;
    bool reportedGlError = false;

    bool Build(Program& program, const char* vertex, const char* fragment, bool lighting, std::string& problem)
    {
        std::string header = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                  : "#version 330 core\n";
        std::string shared = lighting ? shaders::Lighting : "";
        GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex, problem);
        if (!vs)
        {
            problem = "vertex shader: " + problem;
            return false;
        }
        GLuint fs = Compile(GL_FRAGMENT_SHADER, header + shared + fragment, problem);
        if (!fs)
        {
            gl::DeleteShader(vs);
            problem = "fragment shader: " + problem;
            return false;
        }
        program.id = gl::CreateProgram();
        gl::AttachShader(program.id, vs);
        gl::AttachShader(program.id, fs);
        gl::LinkProgram(program.id);
        gl::DeleteShader(vs);
        gl::DeleteShader(fs);
        GLint ok = 0;
        gl::GetProgramiv(program.id, GL_LINK_STATUS, &ok);
        if (!ok)
        {
            char log[2048] = {};
            gl::GetProgramInfoLog(program.id, sizeof log, nullptr, log);
            problem = std::string("link: ") + log;
            return false;
        }
        return true;
    }

    void DeleteProgram(Program& program)
    {
        if (program.id)
        {
            gl::DeleteProgram(program.id);
            program = {};
        }
    }

    void MakeQuadArrays()
    {
        const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
        gl::GenBuffers(1, &quadBuffer);
        gl::BindBuffer(GL_ARRAY_BUFFER, quadBuffer);
        gl::BufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);

        gl::GenVertexArrays(1, &emptyArray);

        auto cornerArray = [&](GLuint& array)
        {
            gl::GenVertexArrays(1, &array);
            gl::BindVertexArray(array);
            gl::BindBuffer(GL_ARRAY_BUFFER, quadBuffer);
            gl::EnableVertexAttribArray(0);
            gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        };
        cornerArray(groundArray);

        cornerArray(shadowArray);
        gl::GenBuffers(1, &shadowBuffer);
        gl::BindBuffer(GL_ARRAY_BUFFER, shadowBuffer);
        gl::EnableVertexAttribArray(1);
        gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance), nullptr);
        gl::VertexAttribDivisor(1, 1);

        cornerArray(particleArray);
        gl::GenBuffers(1, &particleBuffer);
        gl::BindBuffer(GL_ARRAY_BUFFER, particleBuffer);
        gl::EnableVertexAttribArray(1);
        gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), nullptr);
        gl::VertexAttribDivisor(1, 1);
        gl::EnableVertexAttribArray(2);
        gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                                reinterpret_cast<const void*>(offsetof(ParticleInstance, color)));
        gl::VertexAttribDivisor(2, 1);

        gl::GenVertexArrays(1, &textArray);
        gl::BindVertexArray(textArray);
        gl::GenBuffers(1, &textBuffer);
        gl::BindBuffer(GL_ARRAY_BUFFER, textBuffer);
        constexpr GLsizei stride = 8 * sizeof(float);
        gl::EnableVertexAttribArray(0);
        gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
        gl::EnableVertexAttribArray(1);
        gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
        gl::EnableVertexAttribArray(2);
        gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));

        gl::GenBuffers(1, &instanceBuffer);
        gl::BindVertexArray(0);
    }

    GpuMesh& Upload(const Mesh& source)
    {
        auto [entry, created] = meshes.try_emplace(source.Id());
        GpuMesh& gpu = entry->second;
        if (created)
        {
            gl::GenVertexArrays(1, &gpu.vertexArray);
            gl::GenBuffers(1, &gpu.vertexBuffer);
            gl::GenBuffers(1, &gpu.indexBuffer);
            gl::BindVertexArray(gpu.vertexArray);
            gl::BindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
            constexpr GLsizei stride = sizeof(MeshVertex);
            gl::EnableVertexAttribArray(0);
            gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                                    reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
            gl::EnableVertexAttribArray(1);
            gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                                    reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
            gl::EnableVertexAttribArray(2);
            gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                                    reinterpret_cast<const void*>(offsetof(MeshVertex, color)));
            gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
            for (GLuint location = 3; location <= 7; ++location)
            {
                gl::EnableVertexAttribArray(location);
                gl::VertexAttribDivisor(location, 1);
            }
            gl::BindVertexArray(0);
            gpu.version = source.Version() + 1; // forces the first upload below
        }
        if (gpu.version != source.Version())
        {
            gl::BindVertexArray(gpu.vertexArray);
            gl::BindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
            gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(source.vertices.size() * sizeof(MeshVertex)),
                           source.vertices.data(), GL_STATIC_DRAW);
            gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                           static_cast<GLsizeiptr>(source.indices.size() * sizeof(std::uint32_t)),
                           source.indices.data(), GL_STATIC_DRAW);
            gl::BindVertexArray(0);
            gpu.indexCount = static_cast<GLsizei>(source.indices.size());
            gpu.version = source.Version();
        }
        gpu.lastFrame = frame;
        return gpu;
    }

    void DropMesh(GpuMesh& gpu)
    {
        gl::DeleteVertexArrays(1, &gpu.vertexArray);
        gl::DeleteBuffers(1, &gpu.vertexBuffer);
        gl::DeleteBuffers(1, &gpu.indexBuffer);
    }

    // Meshes no renderer drew for a while are gone or unused: free their buffers now and then.
    void SweepMeshes()
    {
        constexpr std::uint64_t keepFrames = 600;
        if (frame % 300 != 0)
        {
            return;
        }
        for (auto it = meshes.begin(); it != meshes.end();)
        {
            if (frame - it->second.lastFrame > keepFrames)
            {
                DropMesh(it->second);
                it = meshes.erase(it);
            }
            else
            {
                ++it;
            }
        }
        for (auto it = targets.begin(); it != targets.end();)
        {
            if (it->second.texture.expired())
            {
                DropTarget(it->second);
                it = targets.erase(it);
            }
            else
            {
                ++it;
            }
        }
    }

    void DropTarget(GpuTarget& target)
    {
        gl::DeleteFramebuffers(1, &target.framebuffer);
        gl::DeleteTextures(1, &target.color);
        gl::DeleteRenderbuffers(1, &target.depth);
        target = {};
    }

    static GLuint MakeColorTexture(int width, int height)
    {
        GLuint texture = 0;
        gl::GenTextures(1, &texture);
        gl::BindTexture(GL_TEXTURE_2D, texture);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        SampleLinearClamped();
        return texture;
    }

    static GLuint MakeDepthBuffer(int width, int height, int sampleCount)
    {
        GLuint buffer = 0;
        gl::GenRenderbuffers(1, &buffer);
        gl::BindRenderbuffer(GL_RENDERBUFFER, buffer);
        if (sampleCount > 0)
        {
            gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, GL_DEPTH_COMPONENT24, width, height);
        }
        else
        {
            gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        }
        return buffer;
    }

    void DropSceneTargets()
    {
        gl::DeleteFramebuffers(1, &sceneFramebuffer);
        gl::DeleteRenderbuffers(1, &sceneColorBuffer);
        gl::DeleteRenderbuffers(1, &sceneDepthBuffer);
        gl::DeleteFramebuffers(1, &resolveFramebuffer);
        gl::DeleteTextures(1, &resolveTexture);
        sceneFramebuffer = sceneColorBuffer = sceneDepthBuffer = resolveFramebuffer = resolveTexture = 0;
        sceneWidth = sceneHeight = 0;
    }

    bool MakeSceneTargets(int width, int height, int sampleCount)
    {
        DropSceneTargets();
        sceneWidth = width;
        sceneHeight = height;
        samples = sampleCount;
        resolveTexture = MakeColorTexture(width, height);
        gl::GenFramebuffers(1, &resolveFramebuffer);
        gl::BindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveTexture, 0);
        if (sampleCount == 0)
        {
            // Without multisampling the scene draws straight into the texture.
            sceneDepthBuffer = MakeDepthBuffer(width, height, 0);
            gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepthBuffer);
            bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
            gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
            return complete;
        }
        gl::GenFramebuffers(1, &sceneFramebuffer);
        gl::BindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer);
        gl::GenRenderbuffers(1, &sceneColorBuffer);
        gl::BindRenderbuffer(GL_RENDERBUFFER, sceneColorBuffer);
        gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, sampleCount, GL_RGBA8, width, height);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColorBuffer);
        sceneDepthBuffer = MakeDepthBuffer(width, height, sampleCount);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepthBuffer);
        bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl::GetError(); // a refused sample count is answered below by falling back
        return complete;
    }

    void EnsureSceneTargets(int width, int height)
    {
        if (width == sceneWidth && height == sceneHeight && resolveFramebuffer)
        {
            return;
        }
        GLint maxSamples = 0;
        gl::GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        // A software rasteriser pays for every sample on the CPU: it draws twice as fast without.
        int wanted = software ? 0 : std::min(4, static_cast<int>(maxSamples));
        if (wanted > 0 && MakeSceneTargets(width, height, wanted))
        {
            return;
        }
        if (!MakeSceneTargets(width, height, 0))
        {
            Log::Error("render", "the off-screen image of {}x{} pixels cannot be made", width, height);
        }
    }

    GpuTarget& EnsureTarget(const std::shared_ptr<RenderTexture>& texture)
    {
        // A render texture's size is fixed when it is made: its GL objects are made once.
        GpuTarget& target = targets[texture->Id()];
        if (target.framebuffer)
        {
            return target;
        }
        target.texture = texture;
        target.width = texture->Width();
        target.height = texture->Height();
        target.color = MakeColorTexture(target.width, target.height);
        target.depth = MakeDepthBuffer(target.width, target.height, 0);
        gl::GenFramebuffers(1, &target.framebuffer);
        gl::BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
        if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        {
            Log::Error("render", "a render texture of {}x{} pixels cannot be drawn into", target.width,
                       target.height);
        }
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        texture->SetNativeTexture(target.color);
        return target;
    }

    void SetLighting(const Program& program, const Palette& palette, const View& view)
    {
        Vector3 light = palette.lightDirection.Normalized();
        program.Set("uLightDirection", light);
        program.Set("uLightColor", Scaled(palette.lightColor, palette.lightIntensity));
        program.Set("uAmbientSky", palette.ambientSky);
        program.Set("uAmbientGround", palette.ambientGround);
        program.Set("uFogColor", palette.fogColor);
        program.Set("uFogRange", Vector2{palette.fogStart, palette.fogEnd});
        program.Set("uCameraPosition", view.position);
    }

    // The sky lies on the far plane and fills only what nothing nearer covered.
    void DrawSky(const Palette& palette, const View& view)
    {
        gl::Enable(GL_DEPTH_TEST);
        gl::DepthFunc(GL_LEQUAL);
        gl::DepthMask(GL_FALSE);
        gl::UseProgram(sky.id);
        SetLighting(sky, palette, view);
        sky.Set("uForward", view.forward);
        sky.Set("uRight", view.right * view.halfExtents.x);
        sky.Set("uUp", view.up * view.halfExtents.y);
        sky.Set("uSkyTop", palette.skyTop);
        sky.Set("uSkyHorizon", palette.skyHorizon);
        gl::BindVertexArray(emptyArray);
        gl::DrawArrays(GL_TRIANGLES, 0, 3);
        stats->drawCalls++;
    }

    void DrawMeshes(const Palette& palette, const View& view, bool transparent)
    {
        bool started = false;
        for (const MeshBatch& batch : drawList.Batches())
        {
            if (batch.transparent != transparent)
            {
                continue;
            }
            if (!started)
            {
                gl::UseProgram(mesh.id);
                SetLighting(mesh, palette, view);
                mesh.Set("uViewProjection", view.viewProjection);
                mesh.Set("uRim", palette.rimLight);
                started = true;
            }
            GpuMesh& gpu = Upload(*batch.mesh);
            gl::BindVertexArray(gpu.vertexArray);
            gl::BindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            auto base = static_cast<std::size_t>(batch.first) * sizeof(MeshInstance);
            constexpr GLsizei stride = sizeof(MeshInstance);
            for (GLuint column = 0; column < 4; ++column)
            {
                gl::VertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride,
                                        reinterpret_cast<const void*>(base + column * 4 * sizeof(float)));
            }
            gl::VertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                                    reinterpret_cast<const void*>(base + offsetof(MeshInstance, tint)));
            gl::DrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                      static_cast<GLsizei>(batch.count));
            stats->drawCalls++;
        }
    }

    // Nearest first: opaque meshes, then the ground and the sky only where they still show, so
    // hidden pixels are never shaded (it matters most on software GL). Then what blends.
    void DrawScene(const Palette& palette, const View& view)
    {
        gl::Enable(GL_DEPTH_TEST);
        gl::DepthFunc(GL_LEQUAL);
        gl::DepthMask(GL_TRUE);
        DrawMeshes(palette, view, false);

        gl::UseProgram(ground.id);
        SetLighting(ground, palette, view);
        ground.Set("uViewProjection", view.viewProjection);
        ground.Set("uCenter", Vector3{view.position.x, palette.groundHeight, view.position.z});
        ground.Set("uHalfSize", palette.fogEnd * 1.5f + std::abs(view.position.y));
        ground.Set("uGroundColor", palette.groundColor);
        ground.Set("uTileSize", palette.groundTileSize);
        ground.Set("uVariation", palette.groundVariation);
        gl::BindVertexArray(groundArray);
        gl::DrawArrays(GL_TRIANGLES, 0, 6);
        stats->drawCalls++;

        DrawSky(palette, view);

        gl::Enable(GL_BLEND);
        gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl::DepthMask(GL_FALSE);
        if (!drawList.Shadows().empty())
        {
            gl::Enable(GL_POLYGON_OFFSET_FILL);
            gl::PolygonOffset(-1.0f, -4.0f);
            gl::UseProgram(shadow.id);
            SetLighting(shadow, palette, view);
            shadow.Set("uViewProjection", view.viewProjection);
            shadow.Set("uShadowColor", palette.shadowColor);
            shadow.Set("uShadowOpacity", palette.shadowOpacity);
            gl::BindVertexArray(shadowArray);
            gl::DrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(drawList.Shadows().size()));
            stats->drawCalls++;
            gl::Disable(GL_POLYGON_OFFSET_FILL);
        }
        // Fading renderers blend over everything opaque and hide nothing behind them.
        DrawMeshes(palette, view, true);
        if (!drawList.Particles().empty())
        {
            gl::UseProgram(particle.id);
            SetLighting(particle, palette, view);
            particle.Set("uViewProjection", view.viewProjection);
            particle.Set("uCameraRight", view.right);
            particle.Set("uCameraUp", view.up);
            gl::BindVertexArray(particleArray);
            gl::DrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(drawList.Particles().size()));
            stats->drawCalls++;
        }
        gl::Disable(GL_BLEND);
        gl::DepthMask(GL_TRUE);
        gl::Disable(GL_DEPTH_TEST);
        gl::BindVertexArray(0);
    }

    void UploadInstances()
    {
        auto upload = [](GLuint buffer, const void* data, std::size_t bytes)
        {
            if (bytes > 0)
            {
                Stream(buffer, data, bytes);
            }
        };
        upload(instanceBuffer, drawList.Instances().data(), drawList.Instances().size() * sizeof(MeshInstance));
        upload(shadowBuffer, drawList.Shadows().data(), drawList.Shadows().size() * sizeof(ShadowInstance));
        upload(particleBuffer, drawList.Particles().data(), drawList.Particles().size() * sizeof(ParticleInstance));
    }

    void DrawPost(int width, int height)
    {
        PostProcessLook look = PostProcessVolume::BlendedLook();
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl::Viewport(0, 0, width, height);
        gl::UseProgram(post.id);
        gl::ActiveTexture(GL_TEXTURE0);
        gl::BindTexture(GL_TEXTURE_2D, resolveTexture);
        post.SetSampler("uScene", 0);
        post.Set("uTexel", Vector2{1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height)});
        post.Set("uExposure", look.exposure);
        post.Set("uContrast", look.contrast);
        post.Set("uSaturation", look.saturation);
        post.Set("uVignette", look.vignette);
        post.Set("uBloom", look.bloom);
        post.Set("uTint", look.tint);
        gl::BindVertexArray(emptyArray);
        gl::DrawArrays(GL_TRIANGLES, 0, 3);
        stats->drawCalls++;
    }

    void DrawText(int width, int height)
    {
        const std::vector<TextQuad>& quads = TextRenderer::Queued();
        stats->textQuads = static_cast<int>(quads.size());
        const Font* font = quads.empty() ? nullptr : Font::Default();
        if (!font)
        {
            return;
        }
        if (!fontTexture || fontVersion != font->Version())
        {
            if (!fontTexture)
            {
                gl::GenTextures(1, &fontTexture);
            }
            gl::BindTexture(GL_TEXTURE_2D, fontTexture);
            gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
            gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::AtlasWidth, Font::AtlasHeight, 0, GL_RED, GL_UNSIGNED_BYTE,
                           font->Atlas().data());
            SampleLinearClamped();
            fontVersion = font->Version();
        }
        textVertices.clear();
        for (const TextQuad& quad : quads)
        {
            const float corners[6][4] = {
                {quad.min.x, quad.min.y, quad.uvMin.x, quad.uvMin.y}, {quad.max.x, quad.min.y, quad.uvMax.x, quad.uvMin.y},
                {quad.max.x, quad.max.y, quad.uvMax.x, quad.uvMax.y}, {quad.min.x, quad.min.y, quad.uvMin.x, quad.uvMin.y},
                {quad.max.x, quad.max.y, quad.uvMax.x, quad.uvMax.y}, {quad.min.x, quad.max.y, quad.uvMin.x, quad.uvMax.y},
            };
            for (const auto& corner : corners)
            {
                textVertices.insert(textVertices.end(), {corner[0], corner[1], corner[2], corner[3], quad.color.r,
                                                         quad.color.g, quad.color.b, quad.color.a});
            }
        }
        gl::Enable(GL_BLEND);
        gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl::UseProgram(text.id);
        text.Set("uScreenSize", Vector2{static_cast<float>(width), static_cast<float>(height)});
        gl::ActiveTexture(GL_TEXTURE0);
        gl::BindTexture(GL_TEXTURE_2D, fontTexture);
        text.SetSampler("uAtlas", 0);
        gl::BindVertexArray(textArray);
        Stream(textBuffer, textVertices.data(), textVertices.size() * sizeof(float));
        gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads.size() * 6));
        stats->drawCalls++;
        gl::Disable(GL_BLEND);
    }

    void DrawFade()
    {
        float opacity = RenderSettings::ScreenFade();
        if (opacity <= 0.0f)
        {
            return;
        }
        Color color = RenderSettings::ScreenFadeColor();
        color.a = opacity;
        gl::Enable(GL_BLEND);
        gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl::UseProgram(fade.id);
        fade.SetRgba("uColor", color);
        gl::BindVertexArray(emptyArray);
        gl::DrawArrays(GL_TRIANGLES, 0, 3);
        stats->drawCalls++;
        gl::Disable(GL_BLEND);
    }
};

Renderer::Renderer() : impl(std::make_unique<Impl>()) {}

Renderer::~Renderer() = default;

bool Renderer::Initialize(gl::ProcLoader loader, bool gles, std::string& problem)
{
    std::string missing;
    if (!gl::Load(loader, missing))
    {
        problem = "the GL context has no " + missing;
        return false;
    }
    Impl& state = *impl;
    state.gles = gles;
    struct Pass
    {
        Program& program;
        const char* name;
        const char* vertex;
        const char* fragment;
        bool lighting;
    };
    // FullScreen is a triangle made from the vertex index alone, on the far plane so that the sky
    // fills only what nothing nearer covered (the passes without depth test do not mind).
    const Pass passes[] = {
        {state.mesh, "mesh", shaders::MeshVertex, shaders::MeshFragment, true},
        {state.sky, "sky", shaders::FullScreenVertex, shaders::SkyFragment, true},
        {state.ground, "ground", shaders::GroundVertex, shaders::GroundFragment, true},
        {state.shadow, "shadow", shaders::ShadowVertex, shaders::ShadowFragment, true},
        {state.particle, "particle", shaders::ParticleVertex, shaders::ParticleFragment, true},
        {state.post, "post-processing", shaders::FullScreenVertex, shaders::PostFragment, false},
        {state.text, "text", shaders::TextVertex, shaders::TextFragment, false},
        {state.fade, "fade", shaders::FullScreenVertex, shaders::FadeFragment, false},
    };
    for (const Pass& pass : passes)
    {
        if (!state.Build(pass.program, pass.vertex, pass.fragment, pass.lighting, problem))
        {
            problem = std::string("the ") + pass.name + " shader does not build: " + problem;
            return false;
        }
    }
    state.MakeQuadArrays();
    state.ready = true;
    std::string name = Description();
    for (const char* rasteriser : {"llvmpipe", "softpipe", "SwiftShader"})
    {
        state.software = state.software || name.find(rasteriser) != std::string::npos;
    }
    if (state.software)
    {
        Log::Info("render", "software GL ({}): drawing without multisampling", name);
    }
    return true;
}

void Renderer::Shutdown()
{
    Impl& state = *impl;
    if (!state.ready)
    {
        return;
    }
    for (auto& [id, gpu] : state.meshes)
    {
        state.DropMesh(gpu);
    }
    state.meshes.clear();
    for (auto& [id, target] : state.targets)
    {
        state.DropTarget(target);
    }
    state.targets.clear();
    state.DropSceneTargets();
    for (Program* program : {&state.mesh, &state.sky, &state.ground, &state.shadow, &state.particle, &state.post,
                             &state.text, &state.fade})
    {
        state.DeleteProgram(*program);
    }
    for (GLuint* array : {&state.emptyArray, &state.groundArray, &state.shadowArray, &state.particleArray,
                          &state.textArray})
    {
        gl::DeleteVertexArrays(1, array);
    }
    for (GLuint* buffer : {&state.quadBuffer, &state.instanceBuffer, &state.shadowBuffer, &state.particleBuffer,
                           &state.textBuffer})
    {
        gl::DeleteBuffers(1, buffer);
    }
    gl::DeleteTextures(1, &state.fontTexture);
    state.ready = false;
}

void Renderer::RenderFrame(int drawableWidth, int drawableHeight)
{
    Impl& state = *impl;
    stats = {};
    state.stats = &stats;
    if (!state.ready || drawableWidth < 1 || drawableHeight < 1)
    {
        return;
    }
    state.frame++;
    const Palette& palette = RenderSettings::CurrentPalette();

    state.drawList.Clear();
    state.drawList.AddRenderers(RenderWorld::Renderers());
    state.drawList.AddParticles(ParticleSystem::EnabledSystems());
    stats.meshBatches = static_cast<int>(state.drawList.Batches().size());
    stats.meshInstances = static_cast<int>(state.drawList.Instances().size());
    stats.shadows = static_cast<int>(state.drawList.Shadows().size());
    stats.particles = static_cast<int>(state.drawList.Particles().size());
    state.UploadInstances();

    // Cameras drawing into textures go first, so the screen can show this frame's images.
    for (const Camera* camera : Camera::AllCameras())
    {
        const CameraTarget* target = CameraTarget::Of(*camera);
        if (!target)
        {
            continue;
        }
        GpuTarget& gpu = state.EnsureTarget(target->texture);
        gl::BindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
        gl::Viewport(0, 0, gpu.width, gpu.height);
        gl::Clear(GL_DEPTH_BUFFER_BIT);
        state.DrawScene(palette, ViewOf(*camera, gpu.width, gpu.height));
    }

    state.EnsureSceneTargets(drawableWidth, drawableHeight);
    gl::BindFramebuffer(GL_FRAMEBUFFER, state.samples > 0 ? state.sceneFramebuffer : state.resolveFramebuffer);
    gl::Viewport(0, 0, drawableWidth, drawableHeight);
    gl::DepthMask(GL_TRUE);
    gl::Clear(GL_DEPTH_BUFFER_BIT);
    const Camera* main = Camera::Main();
    // A main camera drawing into a texture is already drawn; with its target switched off it shows here.
    if (main && !CameraTarget::Of(*main))
    {
        state.DrawScene(palette, ViewOf(*main, drawableWidth, drawableHeight));
    }
    else
    {
        // Nothing to look through: the sky alone, seen level.
        state.DrawSky(palette, View{});
        gl::Disable(GL_DEPTH_TEST);
    }
    if (state.samples > 0)
    {
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, state.sceneFramebuffer);
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, state.resolveFramebuffer);
        gl::BlitFramebuffer(0, 0, drawableWidth, drawableHeight, 0, 0, drawableWidth, drawableHeight,
                            GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    state.DrawPost(drawableWidth, drawableHeight);
    state.DrawText(drawableWidth, drawableHeight);
    state.DrawFade();
    gl::BindVertexArray(0);
    state.SweepMeshes();
    if (GLenum error = gl::GetError(); error != GL_NO_ERROR && !state.reportedGlError)
    {
        // Once: a fault that repeats every frame would drown the log.
        Log::Error("render", "GL reported error 0x{:x} while drawing frame {}", error, state.frame);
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
    std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (gl::GetError() != GL_NO_ERROR)
    {
        return false;
    }
    rgba.resize(bottomUp.size());
    for (int y = 0; y < height; ++y)
    {
        std::copy_n(bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row, row,
                    rgba.data() + static_cast<std::size_t>(y) * row);
    }
    return true;
}

} // namespace engine
