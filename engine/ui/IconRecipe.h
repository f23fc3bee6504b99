#pragma once
// IconRecipe: a picture made from a small JSON description instead of a drawing, like the sounds. The
// interface's icons are recipes under "UI/Icons", one per sprite name ("UI/Icons/Heart").
//
//   {"type": "IconRecipe", "size": 96, "box": 1,
//    "shapes": [{"shape": "circle", "center": [0.5, 0.5], "radius": 0.4, "color": "#ffcc33",
//                "colorBottom": "#e89a1c", "outline": {"color": "#6b3d0a", "width": 0.04}},
//               {"shape": "ellipse", "center": [0.5, 0.3], "radii": [0.2, 0.1], "color": [1, 1, 1, 0.5]},
//               {"shape": "rect", "min": [0.2, 0.2], "max": [0.8, 0.6], "radius": 0.05, "color": "#333"},
//               {"shape": "polygon", "points": [[0.5, 0.1], [0.9, 0.9], [0.1, 0.9]], "color": "#f00"},
//               {"shape": "star", "center": [0.5, 0.5], "points": 5, "radius": 0.45, "inner": 0.2},
//               {"shape": "arc", "center": [0.5, 0.5], "radius": 0.3, "width": 0.08, "from": 0,
//                "to": 270, "caps": "round"},
//               {"shape": "line", "points": [[0.2, 0.2], [0.8, 0.8]], "width": 0.06, "closed": false},
//               {"shape": "circle", "center": [0.5, 0.5], "radius": 0.1, "cut": true}]}
//
// `size` is the icon's native size in pixels at a canvas scale of 1: one number for a square, or
// [width, height]. Shapes are placed in a box of `box` units per side (default 1: coordinates 0..1;
// [width, height] for another aspect) that covers the whole icon, x to the right and y DOWN (the
// image's top row first), so [0.5, 0.5] is the centre. Lengths (radius, width) are box units along x.
//
// Shapes are drawn in order, each over what is there. A shape is a "circle" (center, radius), an
// "ellipse" (center, radii), a "rect" (min, max, optional corner radius), a "polygon" (points, at
// least three, and optional "holes": a list of loops of points cut from it), a "star" (center, points >= 3,
// radius and inner radius; equal radii make a regular polygon), an "arc" (a ring around center at
// radius, `width` thick, from..to degrees clockwise from straight up; 0..360 is a full ring; "caps"
// "round" or "butt") or a "line" (a polyline through points, `width` thick with round ends and
// joins, optionally closed). Any shape may turn by `rotate` degrees (clockwise) around `pivot`
// (default its centre of the box).
//
// Colours are "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or [r, g, b] / [r, g, b, a] in 0..1; the
// default is white. With `colorBottom` the fill runs from `color` at the shape's top to that colour at
// its bottom. An `outline` draws a band of its `width` around the outside of the shape, under the
// fill. A shape with `cut` erases what is under it instead (a keyhole, a notch). `soft` fades the
// edge over that many box units, centred on it (a glow).
//
// Edges are anti-aliased from each pixel's distance to the shape, so any size rasterises cleanly.
// The image is straight (not premultiplied) RGBA; fully clear pixels take the colour of their nearest
// drawn neighbour so that filtering never darkens edges.

#include "engine/assets/Assets.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine
{

enum class IconShapeKind
{
    Circle,
    Ellipse,
    Rect,
    Polygon,
    Arc,
    Line,
};

struct IconShape
{
    IconShapeKind kind = IconShapeKind::Circle;
    // Box units. Circles and ellipses: center and radii (x, y); rects: min and max corners in points[0]
    // and points[1]; polygons and lines: their points; arcs: center, radius in radii.x.
    Vector2 center;
    Vector2 radii;
    std::vector<Vector2> points;
    // Polygons: loops inside the outline that are left open.
    std::vector<std::vector<Vector2>> holes;
    // Rect corner radius; arc and line thickness (box units).
    float cornerRadius = 0.0f;
    float width = 0.0f;
    // Arcs: degrees clockwise from up.
    float fromDegrees = 0.0f;
    float toDegrees = 360.0f;
    bool roundCaps = true;
    bool closed = false;
    // Degrees clockwise around `pivot` (box units).
    float rotateDegrees = 0.0f;
    Vector2 pivot;

    Color color = Color::White();
    std::optional<Color> colorBottom;
    std::optional<Color> outlineColor;
    float outlineWidth = 0.0f;
    bool cut = false;
    // Box units over which the edge fades; 0 is a crisp, anti-aliased edge.
    float softness = 0.0f;
};

// A rasterised picture: straight RGBA, top row first.
struct IconImage
{
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    std::uint8_t Alpha(int x, int y) const
    {
        return pixels[(static_cast<std::size_t>(y) * width + x) * 4 + 3];
    }
};

class IconRecipe
{
public:
    static constexpr std::string_view Folder = "UI/Icons";
    // Sizes beyond this are refused (a typo must not make a picture bigger than the atlas).
    static constexpr int MaxSize = 512;

    // Reads a recipe; every problem is logged with the reader's path and the field. A shape that
    // cannot be used is left out; none when the recipe itself is unusable (not an object, no valid size,
    // or no usable shape at all).
    static std::optional<IconRecipe> Parse(const AssetReader& reader);

    // A recipe made in code (portraits): its pixel size and the box its shapes are placed in.
    IconRecipe(int pixelWidth, int pixelHeight, Vector2 boxSize = {1.0f, 1.0f});

    void Add(const IconShape& shape) { shapes.push_back(shape); }

    int Width() const { return width; }
    int Height() const { return height; }
    Vector2 NativeSize() const { return {static_cast<float>(width), static_cast<float>(height)}; }
    const std::vector<IconShape>& Shapes() const { return shapes; }

    // Draws the recipe at its native size.
    IconImage Rasterize() const;
    // Draws it into a `stride`-pixel-wide RGBA image at (left, top), replacing the Width() x Height()
    // pixels there (the atlas).
    void RasterizeInto(std::uint8_t* image, int stride, int left, int top) const;

    // Colour text as recipes write it ("#ffcc00", "#fc0a"); none when it is not one.
    static std::optional<Color> ParseColor(std::string_view text);

private:
    int width;
    int height;
    Vector2 box;
    std::vector<IconShape> shapes;
};

// A recipe as a record of the resource tree, so that the tree knows its type. The atlas does not go
// through records: it reads the folder's recipes itself, once per world.
class IconRecipeRecord : public Asset
{
public:
    static constexpr const char* TypeName = "IconRecipe";

    // None when the recipe is unusable.
    std::optional<IconRecipe> recipe;

    void Read(AssetReader& reader) override { recipe = IconRecipe::Parse(reader); }
};

} // namespace engine
