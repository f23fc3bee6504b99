/*
 * Turns the active canvases into one flat list of quads, four vertices each, grouped into batches
 * by texture. Build clears the world's list, walks each outermost canvas and sets the Builder's
 * scale and clip for a node before calling the draw method for its graphic. That method fills a
 * Shape, Corner derives the vertices from it, and AddQuad or AddTextureQuad passes them to Append.
 * Quads stay in the order they are added, so later ones lie over earlier ones.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{

// No clip is written as a huge rectangle instead of a flag, so clip comparisons need no special
// case.
constexpr float Unclipped = 1.0e9f;

UiDrawList& List()
{
    return WorldState<UiDrawList>::Get();
}

// Only the alpha channel is multiplied by `alpha`; the colour is not premultiplied. A colour alpha
// of 0.8 under a group alpha of 0.5 gives 0.4 * 255 = 102.
void ToBytes(Color color, float alpha, std::uint8_t (&out)[4])
{
    // Clamped before the cast, since a value outside 0..255 would not fit the byte.
    auto byte = [](float value)
    { return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); };
    out[0] = byte(color.r);
    out[1] = byte(color.g);
    out[2] = byte(color.b);
    out[3] = byte(color.a * alpha);
}

// What every corner of one graphic's quads shares; corners differ by position, uv and local only,
// and those follow from the position alone (they are affine in it over the graphic's rectangle).
struct Shape
{
    UiVertex common{};
    // Pixels: the rectangle the uv range and the rounded shape span.
    Rect rect;
    Vector2 uvMin;
    Vector2 uvMax;
    // The uv range's v runs from the top of the rectangle (atlas images are stored top row first).
    bool vFromTop = true;
};

// Because uv and local come from the position within shape.rect, a quad covering part of the
// rectangle shows that part of the picture instead of a squeezed whole. A rectangle with no width
// or height uses 0 in place of a division by zero.
UiVertex Corner(const Shape& shape, Vector2 position)
{
    UiVertex vertex = shape.common;
    vertex.position = position;
    const Rect& r = shape.rect;
    const float u = r.width > 0.0f ? (position.x - r.x) / r.width : 0.0f;
    const float v = r.height > 0.0f ? (position.y - r.y) / r.height : 0.0f;
    vertex.uv.x = shape.uvMin.x + (shape.uvMax.x - shape.uvMin.x) * u;
    // With uvMin.y 0.2 and uvMax.y 0.6, the bottom edge (v = 0) gets 0.6 and the top edge gets
    // 0.2; the other branch gives the reverse.
    vertex.uv.y = shape.vFromTop ? shape.uvMax.y + (shape.uvMin.y - shape.uvMax.y) * v
                                 : shape.uvMin.y + (shape.uvMax.y - shape.uvMin.y) * v;
    const Vector2 centre = r.Center();
    // Offset from the centre in pixels, the same frame in which DrawImage gives halfSize, radius
    // and border.
    vertex.local = {position.x - centre.x, position.y - centre.y};
    return vertex;
}

class Builder
{
public:
    explicit Builder(UiDrawList& target) : list(target) {}

    // Pixels per canvas unit and the clip of the object being drawn, in pixels.
    float scale = 1.0f;
    // Copied into every vertex when a graphic is drawn, so it has to be set for each node first;
    // otherwise the previous node's clip would carry over.
    float clip[4] = {-Unclipped, -Unclipped, Unclipped, Unclipped};

    // Corners must follow the outline in order; the callers pass a rectangle as bottom-left,
    // bottom-right, top-right, top-left.
    void Quad(const Shape& shape, Vector2 a, Vector2 b, Vector2 c, Vector2 d)
    {
        const UiVertex corners[4] = {Corner(shape, a), Corner(shape, b), Corner(shape, c), Corner(shape, d)};
        list.AddQuad(corners);
    }

    void Rectangle(const Shape& shape, const Rect& r)
    {
        Quad(shape, {r.x, r.y}, {r.XMax(), r.y}, {r.XMax(), r.YMax()}, {r.x, r.YMax()});
    }

    // The visible part of `r` for the image's fill, as quads.
    void Filled(const Shape& shape, const Rect& r, const Image& image)
    {
        // The cases below shrink only the drawn rectangle and leave shape.rect whole, so a bar is
        // cut off as it empties and its picture does not shrink.
        const float amount = image.FillAmount();
        if (image.fillMethod == FillMethod::None || amount >= 1.0f)
        {
            Rectangle(shape, r);
            return;
        }
        if (amount <= 0.0f)
        {
            return;
        }
        const bool fromEnd = image.fillOrigin == FillOrigin::End;
        switch (image.fillMethod)
        {
        case FillMethod::Horizontal:
        {
            const float width = r.width * amount;
            // Filling from the end keeps the right edge fixed: x 100, width 200 and amount 0.25
            // draw 50 pixels starting at 250.
            Rectangle(shape, {fromEnd ? r.XMax() - width : r.x, r.y, width, r.height});
            return;
        }
        case FillMethod::Vertical:
        {
            const float height = r.height * amount;
            Rectangle(shape, {r.x, fromEnd ? r.YMax() - height : r.y, r.width, height});
            return;
        }
        case FillMethod::Radial360:
            Radial(shape, r, amount, fromEnd, image.fillClockwise);
            return;
        case FillMethod::None:
            return;
        }
    }

    // A clock hand sweeping from the top (or bottom) by amount * 360 degrees, measured on the
    // rectangle squashed to a square (as the gauge's picture is drawn): one quad per quarter swept.
    void Radial(const Shape& shape, const Rect& r, float amount, bool fromBottom, bool clockwise)
    {
        const Vector2 centre = r.Center();
        // Directions are worked out on a square from -1 to 1 and stretched to the rectangle by
        // `at`, so in a wide box the hand's angle on screen differs from the swept angle.
        const Vector2 half{r.width * 0.5f, r.height * 0.5f};
        auto at = [&](Vector2 unit) {
            return Vector2{centre.x + unit.x * half.x, centre.y + unit.y * half.y};
        };
        // Clockwise on a y-up screen turns (x, y) into (y, -x).
        auto turn = [clockwise](Vector2 v) { return clockwise ? Vector2{v.y, -v.x} : Vector2{-v.y, v.x}; };
        Vector2 axis = fromBottom ? Vector2{0.0f, -1.0f} : Vector2{0.0f, 1.0f};
        const float degrees = amount * 360.0f;
        for (int quarter = 0; quarter < 4; ++quarter)
        {
            // The share of this quarter, 0 to 90 degrees. An amount of 0.3 is 108 degrees: 90 in
            // the first quarter, 18 in the second, then 0, which ends the loop.
            const float swept = std::clamp(degrees - 90.0f * static_cast<float>(quarter), 0.0f, 90.0f);
            const Vector2 next = turn(axis);
            if (swept <= 0.0f)
            {
                break;
            }
            // Sum of two perpendicular unit axes, so the square's corner between them: (0, 1) and
            // (1, 0) give (1, 1).
            const Vector2 corner{axis.x + next.x, axis.y + next.y};
            if (swept >= 90.0f)
            {
                Quad(shape, at({}), at(axis), at(corner), at(next));
            }
            else
            {
                const float radians = swept * 3.14159265f / 180.0f;
                // The axis turned towards `next` by the swept angle, still of length 1.
                const Vector2 direction{axis.x * std::cos(radians) + next.x * std::sin(radians),
                                        axis.y * std::cos(radians) + next.y * std::sin(radians)};
                // Stretches the direction to the square's edge. The larger part of a unit vector
                // is at least about 0.707, so the division cannot hit zero. At 18 degrees past (1,
                // 0) clockwise, (0.951, -0.309) becomes (1, -0.325).
                const float reach = 1.0f / std::max(std::abs(direction.x), std::abs(direction.y));
                const Vector2 hand{direction.x * reach, direction.y * reach};
                // Up to the corner the swept part is a triangle (a quad with a doubled corner).
                if (swept <= 45.0f)
                {
                    Quad(shape, at({}), at(axis), at(hand), at(hand));
                }
                else
                {
                    // Past 45 degrees the hand is on the next edge, so the corner has to be
                    // included: 60 degrees clockwise from the top puts the hand at (1, 0.577),
                    // beyond (1, 1).
                    Quad(shape, at({}), at(axis), at(corner), at(hand));
                }
            }
            axis = next;
        }
    }

    // Each image type fills in its mode and own data, then all share Filled, so fill methods work
    // for solid, rounded and sprite images alike.
    void DrawImage(const Image& image, const Rect& r, float alpha)
    {
        Shape shape;
        Common(shape.common, image.color, alpha);
        Rect drawn = r;
        switch (image.type)
        {
        case ImageType::Solid:
            shape.common.mode = static_cast<float>(UiVertexMode::Solid);
            break;
        case ImageType::Rounded:
        {
            shape.common.mode = static_cast<float>(UiVertexMode::Rounded);
            // Half the shorter side caps both radius and border: in a 100 by 40 pixel box, a
            // radius of 30 units at scale 2 comes to 60 and is cut to 20.
            const float halfMin = std::min(r.width, r.height) * 0.5f;
            shape.common.halfSize = {r.width * 0.5f, r.height * 0.5f};
            shape.common.radius = std::clamp(image.cornerRadius * scale, 0.0f, halfMin);
            shape.common.border = std::clamp(image.borderWidth * scale, 0.0f, halfMin);
            // The border also takes the image's own alpha, so fading the image fades its rim with
            // it.
            ToBytes(image.borderColor, alpha * image.color.a, shape.common.borderColor);
            break;
        }
        case ImageType::Sprite:
        {
            const SpriteFrame* frame = SpriteAtlas::Find(image.sprite);
            // An unknown sprite name draws nothing, not even a plain box.
            if (!frame)
            {
                return;
            }
            shape.common.mode = static_cast<float>(UiVertexMode::Sprite);
            shape.uvMin = frame->uvMin;
            shape.uvMax = frame->uvMax;
            // All four sizes must be positive, as they are divisors or would make an empty fit;
            // otherwise the sprite fills the whole rectangle.
            if (image.preserveAspect && frame->nativeSize.x > 0.0f && frame->nativeSize.y > 0.0f &&
                r.width > 0.0f && r.height > 0.0f)
            {
                // The smaller ratio keeps the whole sprite inside: 200 by 100 in a 100 by 100 box
                // gives 0.5, drawn as 100 by 50 in the middle.
                const float fit = std::min(r.width / frame->nativeSize.x, r.height / frame->nativeSize.y);
                const Vector2 size{frame->nativeSize.x * fit, frame->nativeSize.y * fit};
                const Vector2 centre = r.Center();
                drawn = {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
            }
            break;
        }
        }
        // Set after the aspect fit, so the uv range and the fill amount both span the sprite as
        // drawn and not the empty margins beside it.
        shape.rect = drawn;
        Filled(shape, drawn, image);
    }

    void DrawRawImage(const RawImage& image, const Rect& r, float alpha)
    {
        // Without this return, the null texture would put the quad in a batch of untextured quads.
        if (!image.texture)
        {
            return;
        }
        Shape shape;
        Common(shape.common, image.color, alpha);
        shape.common.mode = static_cast<float>(UiVertexMode::Sprite);
        shape.rect = r;
        shape.uvMin = {image.uvRect.x, image.uvRect.y};
        shape.uvMax = {image.uvRect.XMax(), image.uvRect.YMax()};
        // A rendered image's first row is its bottom.
        shape.vFromTop = false;
        const UiVertex corners[4] = {Corner(shape, {r.x, r.y}), Corner(shape, {r.XMax(), r.y}),
                                     Corner(shape, {r.XMax(), r.YMax()}), Corner(shape, {r.x, r.YMax()})};
        list.AddTextureQuad(corners, image.texture);
    }

    void DrawText(const Text& text, const Rect& r, float alpha)
    {
        const Font* font = Font::Default();
        if (!font || text.text.empty())
        {
            return;
        }
        // PlaceIn has already chosen the pixel size and the vertical position; only the horizontal
        // anchor and the glyphs remain to be worked out here.
        const Text::Placement placement = text.PlaceIn(r, scale);
        if (!placement.measured)
        {
            return;
        }
        TextStyle style;
        style.size = placement.pixelSize;
        style.color = text.color;
        // Relies on TextAnchor listing left, centre and right in turn for each row: MiddleRight is
        // 5, and 5 % 3 is 2, the right column. Reordering the enum would break this.
        const int column = static_cast<int>(text.alignment) % 3;
        style.align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Center : TextAlign::Right;
        const Rect& block = placement.rect;
        // Layout expects the top of the first line and, sideways, the point its alignment refers
        // to, hence the block's left edge, middle or right edge.
        const Vector2 anchor{column == 0   ? block.x
                             : column == 1 ? block.x + block.width * 0.5f
                                           : block.XMax(),
                             block.YMax()};
        // A shared buffer reused between labels; Layout appends, so it must be emptied first.
        std::vector<TextQuad>& glyphs = list.GlyphScratch();
        glyphs.clear();
        TextRenderer::Layout(*font, text.text, anchor, style, glyphs);

        UiVertex common{};
        common.mode = static_cast<float>(UiVertexMode::Glyph);
        std::copy(std::begin(clip), std::end(clip), common.clip);
        // The width is authored in canvas units and glyph quads are in pixels, so it grows with
        // the canvas.
        const float outline = text.outlineWidth * scale;
        if (outline > 0.0f && text.outlineColor.a > 0.0f)
        {
            // The rim: copies of the glyphs pushed out in eight directions, under the glyphs.
            ToBytes(text.outlineColor, alpha * text.color.a, common.color);
            // cos 45°, so diagonal copies lie as far out as the straight ones: a width of 2 gives
            // offsets of 1.414 on each axis.
            const float diagonal = outline * 0.70710678f;
            const Vector2 offsets[8] = {{outline, 0.0f},       {-outline, 0.0f},      {0.0f, outline},
                                        {0.0f, -outline},      {diagonal, diagonal},  {-diagonal, diagonal},
                                        {diagonal, -diagonal}, {-diagonal, -diagonal}};
            // Eight more quads for each glyph: an outlined label of 10 visible glyphs adds 90
            // quads, not 10.
            for (const Vector2& offset : offsets)
            {
                for (const TextQuad& glyph : glyphs)
                {
                    GlyphQuad(common, glyph, offset);
                }
            }
        }
        // Replaces the rim's colour in the shared vertex, so it has to follow the loop above.
        ToBytes(text.color, alpha, common.color);
        for (const TextQuad& glyph : glyphs)
        {
            GlyphQuad(common, glyph, {});
        }
    }

private:
    void Common(UiVertex& vertex, Color color, float alpha) const
    {
        ToBytes(color, alpha, vertex.color);
        std::copy(std::begin(clip), std::end(clip), vertex.clip);
    }

    // Bypasses Corner because each glyph has its own uv range. Layout has already matched uvMin to
    // the bottom-left corner, so nothing is flipped here, and the colour comes from `common`, not
    // from the glyph.
    void GlyphQuad(const UiVertex& common, const TextQuad& glyph, Vector2 offset)
    {
        UiVertex corners[4] = {common, common, common, common};
        const float x0 = glyph.min.x + offset.x;
        const float y0 = glyph.min.y + offset.y;
        const float x1 = glyph.max.x + offset.x;
        const float y1 = glyph.max.y + offset.y;
        corners[0].position = {x0, y0};
        corners[0].uv = glyph.uvMin;
        corners[1].position = {x1, y0};
        corners[1].uv = {glyph.uvMax.x, glyph.uvMin.y};
        corners[2].position = {x1, y1};
        corners[2].uv = glyph.uvMax;
        corners[3].position = {x0, y1};
        corners[3].uv = {glyph.uvMin.x, glyph.uvMax.y};
        list.AddQuad(corners);
    }

    UiDrawList& list;
};

// Touching edges count as outside, so a rectangle that ends exactly at the clip's border is
// dropped.
bool Outside(const Rect& r, const float (&clip)[4])
{
    return r.XMax() <= clip[0] || r.YMax() <= clip[1] || r.x >= clip[2] || r.y >= clip[3];
}

} // namespace

const UiDrawList& UiDrawList::Current()
{
    return List();
}

void UiDrawList::Clear()
{
    vertices.clear();
    batches.clear();
}

void UiDrawList::AddQuad(const UiVertex (&corners)[4])
{
    Append(corners, nullptr);
}

void UiDrawList::AddTextureQuad(const UiVertex (&corners)[4], const std::shared_ptr<RenderTexture>& texture)
{
    Append(corners, &texture);
}

// Extends the last batch while the texture stays the same and otherwise opens a new one. Batches
// are not merged across a change, as that would alter what covers what: plain, plain, textured,
// plain gives batches of 2, 1 and 1 quads starting at 0, 2 and 3.
void UiDrawList::Append(const UiVertex (&corners)[4], const std::shared_ptr<RenderTexture>* texture)
{
    const RenderTexture* wanted = texture ? texture->get() : nullptr;
    if (batches.empty() || batches.back().texture.get() != wanted)
    {
        UiBatch batch;
        // Taken before the vertices are inserted, so it is the index of the quad about to be
        // added.
        batch.firstQuad = static_cast<std::uint32_t>(vertices.size() / 4);
        if (texture)
        {
            // The batch shares ownership, so the texture stays alive until the list is cleared
            // even if the image lets go of it.
            batch.texture = *texture;
        }
        batches.push_back(std::move(batch));
    }
    batches.back().quadCount++;
    vertices.insert(vertices.end(), std::begin(corners), std::end(corners));
}

// Rebuilds the whole list from scratch; references from Current() see the new content, since the
// list object itself stays.
void UiDrawList::Build()
{
    UiDrawList& list = List();
    list.Clear();
    Builder builder(list);
    const Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    for (Canvas* canvas : Canvas::Enabled())
    {
        // Only outermost canvases start a walk here, and the scale of that canvas applies to
        // everything its walk visits.
        if (!canvas->IsActiveAndEnabled() || canvas->IsNested())
        {
            continue;
        }
        const float scale = canvas->ScaleFactor();
        builder.scale = scale;
        auto visit = [&](RectTransform&, const detail::UiParts& parts, const detail::UiNodeState& state)
        {
            // A subtree faded out or clipped away entirely shows nothing, but the walk still goes down:
            // this walk is also what lays it out while a window shows, and it may still be hit.
            if (state.alpha <= 0.0f ||
                (state.clipped && (state.clip.width <= 0.0f || state.clip.height <= 0.0f)))
            {
                return true;
            }
            const Graphic* graphic = parts.graphic;
            // Tests the graphic's own alpha; the alpha inherited down the tree was tested above,
            // and the two are multiplied when the colour is written.
            if (!graphic || !graphic->IsActiveAndEnabled() || graphic->color.a <= 0.0f)
            {
                return true;
            }
            // Layout is in canvas units; rectangle and clip are both multiplied by the scale so
            // that they meet in pixels. At scale 2, a 50 by 20 box becomes 100 by 40.
            const Rect c = state.frame.ToCanvas();
            const Rect r{c.x * scale, c.y * scale, c.width * scale, c.height * scale};
            if (state.clipped)
            {
                builder.clip[0] = state.clip.x * scale;
                builder.clip[1] = state.clip.y * scale;
                builder.clip[2] = state.clip.XMax() * scale;
                builder.clip[3] = state.clip.YMax() * scale;
            }
            else
            {
                builder.clip[0] = builder.clip[1] = -Unclipped;
                builder.clip[2] = builder.clip[3] = Unclipped;
            }
            // The clip cut down to the screen, used only to skip graphics that cannot be seen; the
            // vertices keep the clip as set above.
            const float onScreen[4] = {std::max(builder.clip[0], 0.0f), std::max(builder.clip[1], 0.0f),
                                       std::min(builder.clip[2], screen.x),
                                       std::min(builder.clip[3], screen.y)};
            if (const auto* text = dynamic_cast<const Text*>(graphic))
            {
                // Text may spill over its box: it is culled by what it draws, not by the box.
                builder.DrawText(*text, r, state.alpha);
            }
            else if (Outside(r, onScreen))
            {
                return true;
            }
            else if (const auto* image = dynamic_cast<const Image*>(graphic))
            {
                builder.DrawImage(*image, r, state.alpha);
            }
            else if (const auto* raw = dynamic_cast<const RawImage*>(graphic))
            {
                builder.DrawRawImage(*raw, r, state.alpha);
            }
            return true;
        };
        detail::WalkCanvas(*canvas, true, visit);
    }
}

} // namespace engine
