#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderPasses.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextRenderer.h"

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
    const Font* font = quads.empty() ? nullptr : Font::Default();
    if (!font)
    {
        return static_cast<int>(quads.size());
    }
    if (!device.fontTexture || device.fontVersion != font->Version())
    {
        if (!device.fontTexture)
        {
            gl::GenTextures(1, &device.fontTexture);
        }
        gl::BindTexture(GL_TEXTURE_2D, device.fontTexture);
        gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::AtlasWidth, Font::AtlasHeight, 0, GL_RED,
                       GL_UNSIGNED_BYTE, font->Atlas().data());
        SampleLinearClamped();
        device.fontVersion = font->Version();
    }
    vertices.clear();
    for (const TextQuad& quad : quads)
    {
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

void DrawFade(RenderDevice& device)
{
    float opacity = RenderSettings::ScreenFade();
    if (opacity <= 0.0f)
    {
        return;
    }
    Color color = RenderSettings::ScreenFadeColor();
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
