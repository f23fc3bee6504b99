#pragma once
// UiDrawList: the interface of one frame as the GPU wants it, built in the frame's Interface stage
// while a window presents (Application::IsPresenting); headless runs lay the interface out and never
// build it. Every enabled canvas (in creation order, the last one in front) and inside it every
// visible graphic in hierarchy order becomes quads of UiVertex.
//
// One shader draws everything: plain colour, sprites of the interface atlas (SpriteAtlas), glyphs of
// the font atlas (Font) and rounded rectangles (a signed distance to the shape, anti-aliased over a
// pixel) differ by the vertex's mode, and the atlas and the font are bound together, so a run of such
// quads is one draw call. Each vertex carries its clip rectangle (RectMask2D), so clipping never
// splits a batch. Only a RawImage does: its texture is not in the atlas, so it is a batch of its own.
//
// The arrays are kept from frame to frame: a steady interface allocates nothing here. Per world.

#include "engine/core/Math.h"
#include "engine/ui/TextRenderer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{

class Canvas;
class RenderTexture;

// How the fragment shader colours a vertex's quad.
enum class UiVertexMode : std::uint8_t
{
    Solid,   // the vertex colour
    Sprite,  // the atlas (or a RawImage's texture) times the colour
    Glyph,   // the colour with the font atlas's coverage as alpha
    Rounded, // a rounded rectangle with border, from `local`, `halfSize`, `radius` and `border`
};

// Laid out as the UI shader's attributes. Positions are screen pixels, origin bottom-left.
struct UiVertex
{
    Vector2 position;
    // Atlas (or texture) coordinates, 0..1.
    Vector2 uv;
    // RGBA, 0..255: the tint with every alpha on the way applied; the border colour of a rounded one.
    std::uint8_t color[4];
    std::uint8_t borderColor[4];
    // Rounded: pixels from the shape's centre, its half size, corner radius and border width, pixels.
    Vector2 local;
    Vector2 halfSize;
    float radius;
    float border;
    // Pixels: what lies outside (xMin, yMin, xMax, yMax) is not drawn.
    float clip[4];
    float mode;
};

// A run of quads drawn with one call: quads[firstQuad] .. quads[firstQuad + quadCount - 1], four
// vertices each (corners counter-clockwise from the lower left; a fill may fold two together).
struct UiBatch
{
    std::uint32_t firstQuad = 0;
    std::uint32_t quadCount = 0;
    // Set for a RawImage's batch: its texture instead of the atlas. Kept alive until the next frame.
    std::shared_ptr<RenderTexture> texture;
};

class UiDrawList
{
public:
    // This world's list, as the last Interface stage left it.
    static const UiDrawList& Current();

    const std::vector<UiVertex>& Vertices() const { return vertices; }
    const std::vector<UiBatch>& Batches() const { return batches; }
    std::size_t QuadCount() const { return vertices.size() / 4; }

    // Builds the list from every enabled canvas now (the Interface stage does this each presenting
    // frame after laying the canvases out; tests call it by hand).
    static void Build();

    // For the builder: appends a quad to the atlas's batch, or to a batch of `texture`'s own.
    void Clear();
    void AddQuad(const UiVertex (&corners)[4]);
    void AddTextureQuad(const UiVertex (&corners)[4], const std::shared_ptr<RenderTexture>& texture);
    // The glyph quads of the canvas's texts are laid out here, reused from frame to frame.
    std::vector<TextQuad>& GlyphScratch() { return glyphs; }

private:
    void Append(const UiVertex (&corners)[4], const std::shared_ptr<RenderTexture>* texture);

    std::vector<UiVertex> vertices;
    std::vector<UiBatch> batches;
    std::vector<TextQuad> glyphs;
};

} // namespace engine
