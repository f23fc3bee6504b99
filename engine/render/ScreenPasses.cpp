/*
 * Lays the flat layers over the finished scene: the post-processed image, then text, interface and
 * fade. DrawPost has to run first, because it binds the default framebuffer and sets the viewport
 * that the others draw into. The blended passes turn blending on and off themselves. Text and
 * interface vertices are streamed anew on each call, while the atlas texture and the quad indices
 * stay in the device and are rebuilt only when the atlas version changes or more quads are needed.
 */
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderPasses.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Font.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/TextRenderer.h"
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace engine::detail
{

void DrawPost(RenderDevice& device, int width, int height)
{
    const ShaderProgram& post = device.post;
    PostProcessLook look = PostProcessVolume::BlendedLook();
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, width, height);
    gl::UseProgram(post.id);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, device.resolveTexture);
    post.SetSampler("uScene", 0);
    // The size of one pixel in texture coordinates: 1/1920 across for an image 1920 pixels wide.
    post.Set("uTexel", Vector2{1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height)});
    post.Set("uExposure", look.exposure);
    post.Set("uContrast", look.contrast);
    post.Set("uSaturation", look.saturation);
    post.Set("uVignette", look.vignette);
    post.Set("uBloom", look.bloom);
    post.Set("uTint", look.tint);
    gl::BindVertexArray(device.emptyArray);
    device.DrawArrays(GL_TRIANGLES, 3);
}

int DrawText(RenderDevice& device, std::vector<float>& vertices, int width, int height)
{
    const std::vector<TextQuad>& quads = TextRenderer::Queued();
    // The empty check comes first, so a frame without text never asks for the font texture. When
    // that texture is unavailable nothing is drawn, yet the queued count is still returned.
    if (quads.empty() || !device.EnsureFontTexture())
    {
        return static_cast<int>(quads.size());
    }
    // Clearing keeps the vector's capacity, so steady text needs no new allocation each frame.
    vertices.clear();
    for (const TextQuad& quad : quads)
    {
        // Two triangles that share the diagonal from min to max. There is no index buffer here, so
        // those two corners appear twice.
        const float corners[6][4] = {
            {quad.min.x, quad.min.y, quad.uvMin.x, quad.uvMin.y},
            {quad.max.x, quad.min.y, quad.uvMax.x, quad.uvMin.y},
            {quad.max.x, quad.max.y, quad.uvMax.x, quad.uvMax.y},
            {quad.min.x, quad.min.y, quad.uvMin.x, quad.uvMin.y},
            {quad.max.x, quad.max.y, quad.uvMax.x, quad.uvMax.y},
            {quad.min.x, quad.max.y, quad.uvMin.x, quad.uvMax.y},
        };
        for (const auto& corner : corners)
        {
            // Eight floats per vertex, position, texture coordinate and colour, which makes 48 per
            // quad. The attribute layout of textArray has to agree with this order.
            vertices.insert(vertices.end(), {corner[0], corner[1], corner[2], corner[3], quad.color.r,
                                             quad.color.g, quad.color.b, quad.color.a});
        }
    }
    const ShaderProgram& text = device.text;
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl::UseProgram(text.id);
    text.Set("uScreenSize", Vector2{static_cast<float>(width), static_cast<float>(height)});
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, device.fontTexture);
    text.SetSampler("uAtlas", 0);
    gl::BindVertexArray(device.textArray);
    Stream(device.textBuffer, vertices.data(), vertices.size() * sizeof(float));
    device.DrawArrays(GL_TRIANGLES, static_cast<GLsizei>(quads.size() * 6));
    gl::Disable(GL_BLEND);
    return static_cast<int>(quads.size());
}

namespace
{

// The interface atlas into atlasTexture when it changed; a white pixel while it has no pixels, so
// the sampler always has something.
void EnsureAtlasTexture(RenderDevice& device)
{
    const std::vector<std::uint8_t>& pixels = SpriteAtlas::Pixels();
    const int size = SpriteAtlas::AtlasSize();
    // Guards the upload, which would read past the vector if it were shorter than the size claims.
    // A size of 256 needs 256 * 256 * 4 = 262144 bytes. The cast makes the product a size_t before
    // it can overflow an int.
    const bool usable = size > 0 && pixels.size() >= static_cast<std::size_t>(size) * size * 4;
    // Both conditions matter: the version may already match before a texture has been created.
    if (device.atlasTexture && device.atlasVersion == SpriteAtlas::Version())
    {
        return;
    }
    if (!device.atlasTexture)
    {
        gl::GenTextures(1, &device.atlasTexture);
    }
    gl::BindTexture(GL_TEXTURE_2D, device.atlasTexture);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    static const std::uint8_t white[4] = {255, 255, 255, 255};
    // The storage is specified afresh each time, so the atlas may change size between versions.
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, usable ? size : 1, usable ? size : 1, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, usable ? pixels.data() : white);
    SampleLinearClamped();
    // Recorded for the white pixel too, so pixels that arrive later are picked up only together
    // with a new version.
    device.atlasVersion = SpriteAtlas::Version();
}

// Two triangles per quad, corners 0-1-2 and 0-2-3, for at least `quads` quads.
void EnsureUiIndices(RenderDevice& device, std::size_t quads, std::vector<std::uint32_t>& scratch)
{
    if (quads <= device.uiIndexQuads)
    {
        return;
    }
    // Grown in steps, so a growing interface rebuilds the indices rarely.
    const std::size_t capacity = std::max<std::size_t>(quads, device.uiIndexQuads * 2);
    // Capacity at least doubles: with room for 100 quads, a request for 101 builds 200 quads,
    // which is 1200 indices.
    scratch.resize(capacity * 6);
    for (std::size_t quad = 0; quad < capacity; ++quad)
    {
        const auto first = static_cast<std::uint32_t>(quad * 4);
        // Each quad owns four vertices in a row. Quad 2 starts at vertex 8 and gives 8, 9, 10 and
        // 8, 10, 11.
        const std::uint32_t pattern[6] = {first, first + 1, first + 2, first, first + 2, first + 3};
        std::copy(std::begin(pattern), std::end(pattern),
                  scratch.begin() + static_cast<std::ptrdiff_t>(quad * 6));
    }
    // The element buffer binding is part of the vertex array, so uiArray must be bound for the
    // data to reach its own index buffer.
    gl::BindVertexArray(device.uiArray);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(std::uint32_t)),
                   scratch.data(), GL_STATIC_DRAW);
    device.uiIndexQuads = capacity;
}

} // namespace

int DrawInterface(RenderDevice& device, std::vector<std::uint32_t>& indices, int width, int height)
{
    const UiDrawList& list = UiDrawList::Current();
    if (list.Batches().empty())
    {
        return 0;
    }
    // The device's counter runs through the whole frame, so the difference at the end gives this
    // pass's share.
    const int before = device.drawCalls;
    // The atlas and index steps bind a texture and a vertex array of their own, so they run before
    // the bindings for drawing are made.
    EnsureAtlasTexture(device);
    const bool haveFont = device.EnsureFontTexture();
    EnsureUiIndices(device, list.QuadCount(), indices);

    const ShaderProgram& ui = device.ui;
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl::UseProgram(ui.id);
    ui.Set("uScreenSize", Vector2{static_cast<float>(width), static_cast<float>(height)});
    ui.SetSampler("uAtlas", 0);
    ui.SetSampler("uFont", 1);
    gl::ActiveTexture(GL_TEXTURE1);
    // Without a font the atlas stands in, so the second sampler still has a texture bound.
    gl::BindTexture(GL_TEXTURE_2D, haveFont ? device.fontTexture : device.atlasTexture);
    gl::BindVertexArray(device.uiArray);
    Stream(device.uiBuffer, list.Vertices().data(), list.Vertices().size() * sizeof(UiVertex));
    // Unit 0 is made active for the loop, so the per-batch binds replace the atlas slot and leave
    // the font on unit 1.
    gl::ActiveTexture(GL_TEXTURE0);
    for (const UiBatch& batch : list.Batches())
    {
        GLuint texture = device.atlasTexture;
        if (batch.texture)
        {
            texture = batch.texture->NativeTexture();
            // Not drawn into yet (its camera comes later or is off): nothing to show.
            if (!texture)
            {
                continue;
            }
        }
        gl::BindTexture(GL_TEXTURE_2D, texture);
        // Quads turn into indices at six each: a batch of 4 quads starting at quad 10 draws 24
        // indices from index 60.
        device.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6),
                            static_cast<std::size_t>(batch.firstQuad) * 6);
    }
    gl::BindVertexArray(0);
    gl::Disable(GL_BLEND);
    return device.drawCalls - before;
}

void DrawFade(RenderDevice& device)
{
    float opacity = RenderSettings::ScreenFade();
    if (opacity <= 0.0f)
    {
        return;
    }
    Color color = RenderSettings::ScreenFadeColor();
    // The opacity replaces the colour's own alpha. Black at 0.25 leaves three quarters of the
    // picture's brightness.
    color.a = opacity;
    const ShaderProgram& fade = device.fade;
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl::UseProgram(fade.id);
    fade.SetRgba("uColor", color);
    gl::BindVertexArray(device.emptyArray);
    device.DrawArrays(GL_TRIANGLES, 3);
    gl::Disable(GL_BLEND);
}

} // namespace engine::detail
