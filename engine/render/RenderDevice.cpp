/*
 * Makes, refills and frees the renderer's GL objects. Create compiles the shader programs and then
 * lays out the vertex arrays the passes draw from. Meshes, the font atlas, the scene image and
 * render targets are made on demand: the call for each compares a stored version, size or GL name
 * with what is asked for and does no GL work when they agree. The frame counter drives the
 * clean-up, as Upload stamps meshes with it and SweepMeshes compares the stamps. Many of these
 * functions change GL bindings, so a caller binds what it needs afterwards.
 */
#include "engine/render/RenderDevice.h"

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiDrawList.h"
// Generated at build time from the .glsl files of engine/render/shaders/ (see its CMakeLists.txt).
#include "engine/render/shaders/Shaders.h"

#include <algorithm>

namespace engine::detail
{

void Stream(GLuint buffer, const void* data, std::size_t bytes)
{
    gl::BindBuffer(GL_ARRAY_BUFFER, buffer);
    // Both calls resize the same buffer object, so attribute pointers already recorded in vertex
    // arrays stay valid.
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
}

void SampleLinearClamped()
{
    // The default minifying filter expects mipmaps; with only level 0 uploaded, the texture would
    // be incomplete without this.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

namespace
{

GLuint MakeColorTexture(int width, int height)
{
    GLuint texture = 0;
    gl::GenTextures(1, &texture);
    gl::BindTexture(GL_TEXTURE_2D, texture);
    // The null pointer reserves storage with undefined contents, so the image has to be cleared or
    // drawn over before it is read.
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    SampleLinearClamped();
    return texture;
}

GLuint MakeDepthBuffer(int width, int height, int sampleCount)
{
    GLuint buffer = 0;
    gl::GenRenderbuffers(1, &buffer);
    gl::BindRenderbuffer(GL_RENDERBUFFER, buffer);
    // The sample count must equal that of the colour attachment, or the framebuffer is incomplete.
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

} // namespace

bool RenderDevice::Create(bool gles, std::string& problem)
{
    // GLSL ES gives fragment shaders no default float precision, so that header has to state one;
    // desktop GLSL needs only its version.
    std::string header =
        gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    // Holds the program by reference, so the loop below builds the device's own members in place.
    struct Pass
    {
        ShaderProgram& program;
        const char* name;
        const char* vertex;
        const char* fragment;
        // Lit passes get the shared lighting and fog functions ahead of their fragment stage.
        bool lighting;
    };
    // FullScreen is a triangle made from the vertex index alone, on the far plane so that the sky
    // fills only what nothing nearer covered (the passes without depth test do not mind).
    const Pass passes[] = {
        {mesh, "mesh", shaders::MeshVertex, shaders::MeshFragment, true},
        {sky, "sky", shaders::FullScreenVertex, shaders::SkyFragment, true},
        {ground, "ground", shaders::GroundVertex, shaders::GroundFragment, true},
        {shadow, "shadow", shaders::ShadowVertex, shaders::ShadowFragment, true},
        {particle, "particle", shaders::ParticleVertex, shaders::ParticleFragment, true},
        {post, "post-processing", shaders::FullScreenVertex, shaders::PostFragment, false},
        {text, "text", shaders::TextVertex, shaders::TextFragment, false},
        {ui, "interface", shaders::UiVertex, shaders::UiFragment, false},
        {fade, "fade", shaders::FullScreenVertex, shaders::FadeFragment, false},
    };
    for (const Pass& pass : passes)
    {
        // GLSL needs functions declared before use, so the lighting code goes in front of the
        // pass's own.
        std::string fragment = std::string(pass.lighting ? shaders::Lighting : "") + pass.fragment;
        if (!pass.program.Build(header, pass.vertex, fragment, problem))
        {
            // The first failure ends the work before any vertex array is made; the pass name is
            // put in front of the text that Build left in `problem`.
            problem = std::string("the ") + pass.name + " shader does not build: " + problem;
            return false;
        }
    }
    MakeQuadArrays();
    return true;
}

void RenderDevice::Destroy()
{
    for (auto& [id, gpu] : meshes)
    {
        DropMesh(gpu);
    }
    // DropMesh leaves the old GL names in the entry, so the entries have to go as well.
    meshes.clear();
    for (auto& [id, target] : targets)
    {
        DropTarget(target);
    }
    targets.clear();
    DropSceneTargets();
    for (ShaderProgram* program : {&mesh, &sky, &ground, &shadow, &particle, &post, &text, &ui, &fade})
    {
        program->Delete();
    }
    for (GLuint* array : {&emptyArray, &groundArray, &shadowArray, &particleArray, &textArray, &uiArray})
    {
        gl::DeleteVertexArrays(1, array);
    }
    for (GLuint* buffer : {&quadBuffer, &instanceBuffer, &shadowBuffer, &particleBuffer, &textBuffer,
                           &uiBuffer, &uiIndexBuffer})
    {
        gl::DeleteBuffers(1, buffer);
    }
    gl::DeleteTextures(1, &fontTexture);
    gl::DeleteTextures(1, &atlasTexture);
    // The index buffer is gone with its contents, so the number of quads it covers starts again
    // from none.
    uiIndexQuads = 0;
}

void RenderDevice::MakeQuadArrays()
{
    // Six corners, both triangles counter-clockwise and sharing the diagonal from (-1, -1) to (1,
    // 1).
    const float corners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    gl::GenBuffers(1, &quadBuffer);
    gl::BindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    gl::BufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);

    // A core profile context refuses to draw without a vertex array bound, even when the shader
    // reads no attributes.
    gl::GenVertexArrays(1, &emptyArray);

    auto cornerArray = [&](GLuint& array)
    {
        gl::GenVertexArrays(1, &array);
        gl::BindVertexArray(array);
        // VertexAttribPointer records the buffer bound at that moment, so the corner buffer must
        // be bound again for each array; the previous caller may have left another one there.
        gl::BindBuffer(GL_ARRAY_BUFFER, quadBuffer);
        gl::EnableVertexAttribArray(0);
        gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    };
    cornerArray(groundArray);

    // cornerArray leaves the new array bound, so the per-instance attributes that follow are added
    // to it.
    cornerArray(shadowArray);
    gl::GenBuffers(1, &shadowBuffer);
    gl::BindBuffer(GL_ARRAY_BUFFER, shadowBuffer);
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance), nullptr);
    // A divisor of 1 moves this attribute on once per instance, while the corners at location 0
    // advance with every vertex.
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
    // A text vertex is 8 floats, 32 bytes: two floats at byte 0, two at byte 8 and four at byte
    // 16. Code that fills textBuffer has to keep this layout.
    constexpr GLsizei stride = 8 * sizeof(float);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(2 * sizeof(float)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(4 * sizeof(float)));

    MakeUiArray();

    gl::GenBuffers(1, &instanceBuffer);
    // Unbound so that a later element buffer binding does not end up in the last array set up
    // here.
    gl::BindVertexArray(0);
}

void RenderDevice::MakeUiArray()
{
    gl::GenVertexArrays(1, &uiArray);
    gl::BindVertexArray(uiArray);
    gl::GenBuffers(1, &uiBuffer);
    gl::BindBuffer(GL_ARRAY_BUFFER, uiBuffer);
    // The element buffer belongs to the vertex array: bound here, it stays bound with it.
    gl::GenBuffers(1, &uiIndexBuffer);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndexBuffer);
    constexpr GLsizei stride = sizeof(UiVertex);
    // With `normalized`, bytes reach the shader as 0..1, so 51 arrives as 0.2. Offsets follow
    // UiVertex by themselves, but a member whose type or size changes needs its line below changed
    // too.
    auto attribute = [](GLuint location, GLint size, GLenum type, bool normalized, std::size_t offset)
    {
        gl::EnableVertexAttribArray(location);
        gl::VertexAttribPointer(location, size, type, normalized ? GL_TRUE : GL_FALSE, stride,
                                reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, GL_FLOAT, false, offsetof(UiVertex, position));
    attribute(1, 2, GL_FLOAT, false, offsetof(UiVertex, uv));
    attribute(2, 4, GL_UNSIGNED_BYTE, true, offsetof(UiVertex, color));
    attribute(3, 4, GL_UNSIGNED_BYTE, true, offsetof(UiVertex, borderColor));
    attribute(4, 2, GL_FLOAT, false, offsetof(UiVertex, local));
    attribute(5, 2, GL_FLOAT, false, offsetof(UiVertex, halfSize));
    attribute(6, 2, GL_FLOAT, false, offsetof(UiVertex, radius));
    attribute(7, 4, GL_FLOAT, false, offsetof(UiVertex, clip));
    attribute(8, 1, GL_FLOAT, false, offsetof(UiVertex, mode));
}

// Uploads the whole atlas whenever the font's version differs from the one last sent. The texture
// is bound only when an upload happens, so the caller cannot count on the binding.
bool RenderDevice::EnsureFontTexture()
{
    const Font* font = Font::Default();
    if (!font)
    {
        return false;
    }
    if (!fontTexture || fontVersion != font->Version())
    {
        if (!fontTexture)
        {
            gl::GenTextures(1, &fontTexture);
        }
        gl::BindTexture(GL_TEXTURE_2D, fontTexture);
        // The atlas has one byte per pixel and no padding between rows. Under the default
        // alignment of 4, a row of 510 pixels would be read as 512 bytes and the image would
        // shear. The setting stays in force for later uploads.
        gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::AtlasWidth, Font::AtlasHeight, 0, GL_RED,
                       GL_UNSIGNED_BYTE, font->Atlas().data());
        SampleLinearClamped();
        fontVersion = font->Version();
    }
    return true;
}

void RenderDevice::UploadInstances(const DrawList& drawList)
{
    auto upload = [](GLuint buffer, const void* data, std::size_t bytes)
    {
        // An empty list leaves the buffer's earlier contents in place, so the number of instances
        // to draw has to come from the draw list.
        if (bytes > 0)
        {
            Stream(buffer, data, bytes);
        }
    };
    upload(instanceBuffer, drawList.Instances().data(), drawList.Instances().size() * sizeof(MeshInstance));
    upload(shadowBuffer, drawList.Shadows().data(), drawList.Shadows().size() * sizeof(ShadowInstance));
    upload(particleBuffer, drawList.Particles().data(),
           drawList.Particles().size() * sizeof(ParticleInstance));
}

// Finds or makes the mesh's entry, then sends the data if the versions differ. References into an
// unordered_map survive the insertion of other meshes, so the result holds until this entry is
// erased by SweepMeshes or Destroy.
GpuMesh& RenderDevice::Upload(const Mesh& source)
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
        // Bound while the vertex array is bound, so the array remembers it; the index upload below
        // relies on that.
        gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
        // Locations 3 to 7 carry per-instance data. Only the enabling and the divisor are recorded
        // here, so their pointers must be set before the array is drawn.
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
        // Binding the array also brings back its element buffer, which is why the index data goes
        // out without a bind of its own. With another array bound, it would overwrite that one's
        // indices.
        gl::BindVertexArray(gpu.vertexArray);
        gl::BindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(source.vertices.size() * sizeof(MeshVertex)),
                       source.vertices.data(), GL_STATIC_DRAW);
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                       static_cast<GLsizeiptr>(source.indices.size() * sizeof(std::uint32_t)),
                       source.indices.data(), GL_STATIC_DRAW);
        gl::BindVertexArray(0);
        // Kept beside the buffers so that the count matches the indices last uploaded, not later
        // edits to the mesh.
        gpu.indexCount = static_cast<GLsizei>(source.indices.size());
        gpu.version = source.Version();
    }
    gpu.lastFrame = frame;
    return gpu;
}

void RenderDevice::DropMesh(GpuMesh& gpu)
{
    gl::DeleteVertexArrays(1, &gpu.vertexArray);
    gl::DeleteBuffers(1, &gpu.vertexBuffer);
    gl::DeleteBuffers(1, &gpu.indexBuffer);
}

// Runs on frames divisible by 300, so a mesh goes 601 to 900 frames after its last use: one last
// drawn in frame 299 is freed in frame 900, one from frame 300 in frame 1200. A freed mesh that is
// drawn again is simply uploaded anew by Upload.
void RenderDevice::SweepMeshes()
{
    constexpr std::uint64_t keepFrames = 600;
    if (frame % 300 != 0)
    {
        return;
    }
    for (auto it = meshes.begin(); it != meshes.end();)
    {
        // lastFrame is copied from `frame`, which only grows, so the unsigned difference does not
        // wrap.
        if (frame - it->second.lastFrame > keepFrames)
        {
            DropMesh(it->second);
            // erase returns the next entry; advancing the erased iterator would be invalid.
            it = meshes.erase(it);
        }
        else
        {
            ++it;
        }
    }
    for (auto it = targets.begin(); it != targets.end();)
    {
        // The entry holds only a weak pointer, so the device does not keep a render texture alive.
        // Its GL objects go at the first sweep after the last owner let go.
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

void RenderDevice::DropTarget(GpuTarget& target)
{
    gl::DeleteFramebuffers(1, &target.framebuffer);
    gl::DeleteTextures(1, &target.color);
    gl::DeleteRenderbuffers(1, &target.depth);
    target = {};
}

// GL ignores the name 0 when deleting, so this also works before anything was made and after a
// partial build. Zeroing the names matters: EnsureSceneTargets takes a nonzero resolveFramebuffer
// as a sign that the image exists.
void RenderDevice::DropSceneTargets()
{
    gl::DeleteFramebuffers(1, &sceneFramebuffer);
    gl::DeleteRenderbuffers(1, &sceneColorBuffer);
    gl::DeleteRenderbuffers(1, &sceneDepthBuffer);
    gl::DeleteFramebuffers(1, &resolveFramebuffer);
    gl::DeleteTextures(1, &resolveTexture);
    sceneFramebuffer = sceneColorBuffer = sceneDepthBuffer = resolveFramebuffer = resolveTexture = 0;
    sceneWidth = sceneHeight = 0;
}

bool RenderDevice::MakeSceneTargets(int width, int height, int sampleCount)
{
    // Frees the previous image first, which also clears what a failed multisampled attempt left
    // behind.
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
    // An ordinary 2D sampler cannot read multisampled storage, so the scene gets its own
    // framebuffer, to be resolved into the texture made above.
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

void RenderDevice::EnsureSceneTargets(int width, int height)
{
    // The name is tested as well as the size, so an image that was never made is not mistaken for
    // a match.
    if (width == sceneWidth && height == sceneHeight && resolveFramebuffer)
    {
        return;
    }
    // A limit of 8 gives 4 samples and a limit of 2 gives 2. If the query writes nothing, the 0
    // leads straight to the plain image.
    GLint maxSamples = 0;
    gl::GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A software rasteriser pays for every sample on the CPU: it draws twice as fast without.
    int wanted = software ? 0 : std::min(4, static_cast<int>(maxSamples));
    if (wanted > 0 && MakeSceneTargets(width, height, wanted))
    {
        return;
    }
    // MakeSceneTargets stores the size even when it fails, so a failure here is logged once and
    // not tried again until the size changes.
    if (!MakeSceneTargets(width, height, 0))
    {
        Log::Error("render", "the off-screen image of {}x{} pixels cannot be made", width, height);
    }
}

GpuTarget& RenderDevice::EnsureTarget(const std::shared_ptr<RenderTexture>& texture)
{
    // A render texture's size is fixed when it is made: its GL objects are made once.
    GpuTarget& target = targets[texture->Id()];
    // The map lookup above inserts an empty entry for a new id; a framebuffer of 0 tells it from a
    // finished one.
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
    // An incomplete target is still stored and returned, so the error is logged once rather than
    // at each use.
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        Log::Error("render", "a render texture of {}x{} pixels cannot be drawn into", target.width,
                   target.height);
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    // The texture learns only the GL name of its image; the device still owns it and deletes it in
    // DropTarget.
    texture->SetNativeTexture(target.color);
    return target;
}

} // namespace engine::detail
