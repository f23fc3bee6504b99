/*
 * Turns a JSON icon description into straight-alpha RGBA pixels. Parse checks the size and box,
 * then has ReadShape fill one IconShape per entry, skipping bad entries. RasterizeInto paints the
 * shapes in list order, so later ones cover or cut earlier ones: Bounds limits the pixels visited,
 * Distance says how far a pixel centre is from the edge, and Coverage turns that into an opacity
 * for Paint. Shapes are measured in box units with y down, and distances become pixels just before
 * Coverage.
 */
#include "engine/ui/IconRecipe.h"

#include "engine/ui/ScreenFields.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <numbers>

namespace engine
{

namespace
{

constexpr float DegreesToRadians = std::numbers::pi_v<float> / 180.0f;

float Dot(Vector2 a, Vector2 b)
{
    return a.x * b.x + a.y * b.y;
}

float Length(Vector2 v)
{
    return std::sqrt(Dot(v, v));
}

// Projects p onto the line through a and b and clamps the result to the segment: with a = (0,0), b
// = (4,0) and p = (6,0), t is 1.5, clamped to 1, and the distance is 2. When a equals b, t stays 0
// and the distance to that point is returned.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b)
{
    Vector2 ab = b - a;
    Vector2 ap = p - a;
    float lengthSquared = Dot(ab, ab);
    float t = lengthSquared > 0.0f ? std::clamp(Dot(ap, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return Length(ap - ab * t);
}

// Degrees clockwise from straight up (y grows down), 0..360.
float ClockAngle(Vector2 offset)
{
    // Passing x first and negated y second puts 0 at the top and runs clockwise: offset (1,0)
    // gives 90, (0,1) gives 180, and (-1,0) gives -90, which wraps to 270. ClockDirection is the
    // inverse.
    float degrees = std::atan2(offset.x, -offset.y) / DegreesToRadians;
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

Vector2 ClockDirection(float degrees)
{
    float radians = degrees * DegreesToRadians;
    return {std::sin(radians), -std::cos(radians)};
}

// Signed distance from `p` to the shape's edge in box units: negative inside.
float Distance(const IconShape& shape, Vector2 p)
{
    switch (shape.kind)
    {
    case IconShapeKind::Circle:
        return Length(p - shape.center) - shape.radii.x;
    case IconShapeKind::Ellipse:
    {
        // A close estimate near the edge, which is all that anti-aliasing needs.
        Vector2 d = p - shape.center;
        // Scaling by the radii once and then twice gives the distance along an axis exactly: radii
        // (2,1) and offset (4,0) give k0 = 2 and k1 = 1, so the result is 2. At the centre k1 is 0
        // and cannot divide, so the shorter radius is returned as the depth.
        Vector2 scaled{d.x / shape.radii.x, d.y / shape.radii.y};
        Vector2 scaledTwice{scaled.x / shape.radii.x, scaled.y / shape.radii.y};
        float k0 = Length(scaled);
        float k1 = Length(scaledTwice);
        if (k1 <= 0.0f)
        {
            return -std::min(shape.radii.x, shape.radii.y);
        }
        return k0 * (k0 - 1.0f) / k1;
    }
    case IconShapeKind::Rect:
    {
        Vector2 low = shape.points[0];
        Vector2 high = shape.points[1];
        Vector2 centre = (low + high) * 0.5f;
        Vector2 half = (high - low) * 0.5f;
        float radius = std::min({shape.cornerRadius, half.x, half.y});
        // Measures from the rectangle shrunk by the corner radius, then takes the radius off
        // again, which rounds the corners. With half (2,1), radius 0.5 and p 3 to the right of the
        // centre, q is (1.5,-0.5), so the result is 1.5 - 0.5 = 1.
        Vector2 q{std::fabs(p.x - centre.x) - half.x + radius, std::fabs(p.y - centre.y) - half.y + radius};
        Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    }
    case IconShapeKind::Polygon:
    {
        float nearest = std::numeric_limits<float>::max();
        bool inside = false;
        auto loop = [&](const std::vector<Vector2>& points)
        {
            for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
            {
                Vector2 a = points[j];
                Vector2 b = points[i];
                nearest = std::min(nearest, SegmentDistance(p, a, b));
                // Even-odd test: each edge crossed by a ray towards +x flips inside. The first
                // condition holds only when a.y and b.y differ, so the division cannot be by zero.
                // Holes run through the same loop, so a point within both the outline and one hole
                // flips twice and ends up outside.
                if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x)
                {
                    inside = !inside;
                }
            }
        };
        loop(shape.points);
        for (const std::vector<Vector2>& hole : shape.holes)
        {
            loop(hole);
        }
        return inside ? -nearest : nearest;
    }
    case IconShapeKind::Arc:
    {
        float half = shape.width * 0.5f;
        Vector2 offset = p - shape.center;
        float ring = std::fabs(Length(offset) - shape.radii.x) - half;
        float sweep = shape.toDegrees - shape.fromDegrees;
        if (sweep >= 360.0f)
        {
            return ring;
        }
        float along = ClockAngle(offset) - shape.fromDegrees;
        // Wraps the angle past the start into one turn, so arcs may run across the top. From 350
        // to 380, a point at 5 degrees gives -345, which wraps to 15 and lies within the sweep of
        // 30.
        along -= 360.0f * std::floor(along / 360.0f);
        if (along <= sweep)
        {
            return ring;
        }
        // Beyond the sweep only the two ends can be nearest. A round cap is a disc of half the
        // stroke width centred on the ring; a butt end is the straight segment across the stroke.
        float nearest = std::numeric_limits<float>::max();
        for (float end : {shape.fromDegrees, shape.toDegrees})
        {
            Vector2 direction = ClockDirection(end);
            if (shape.roundCaps)
            {
                nearest = std::min(nearest, Length(p - (shape.center + direction * shape.radii.x)) - half);
            }
            else
            {
                Vector2 inner = shape.center + direction * (shape.radii.x - half);
                Vector2 outer = shape.center + direction * (shape.radii.x + half);
                nearest = std::min(nearest, SegmentDistance(p, inner, outer));
            }
        }
        return nearest;
    }
    case IconShapeKind::Line:
    {
        const std::vector<Vector2>& points = shape.points;
        float nearest = std::numeric_limits<float>::max();
        // A closed line has one more segment, from the last point back to the first, which the
        // modulo below reaches. Taking half the width off the distance to the nearest segment
        // gives round joins and ends.
        std::size_t segments = shape.closed ? points.size() : points.size() - 1;
        for (std::size_t i = 0; i < segments; ++i)
        {
            nearest = std::min(nearest, SegmentDistance(p, points[i], points[(i + 1) % points.size()]));
        }
        return nearest - shape.width * 0.5f;
    }
    }
    return 1.0f;
}

// The shape's extent in box units before any turn: (min, max).
// A pixel column or row 0..limit from a float one, which may lie far outside the icon (or be no number):
// converting such a value to int straight away is undefined.
int PixelIn(float value, int limit)
{
    // Written as a negation so that NaN, which fails every comparison, ends up at 0 along with
    // negative values.
    if (!(value > 0.0f))
    {
        return 0;
    }
    return value >= static_cast<float>(limit) ? limit : static_cast<int>(value);
}

std::pair<Vector2, Vector2> Bounds(const IconShape& shape)
{
    switch (shape.kind)
    {
    case IconShapeKind::Circle:
    case IconShapeKind::Ellipse:
    {
        // A circle keeps its radius in radii.x alone, so that value has to serve for both axes
        // here.
        Vector2 radii =
            shape.kind == IconShapeKind::Circle ? Vector2{shape.radii.x, shape.radii.x} : shape.radii;
        return {shape.center - radii, shape.center + radii};
    }
    case IconShapeKind::Arc:
    {
        float reach = shape.radii.x + shape.width * 0.5f;
        return {shape.center - Vector2{reach, reach}, shape.center + Vector2{reach, reach}};
    }
    case IconShapeKind::Rect:
    case IconShapeKind::Polygon:
    case IconShapeKind::Line:
    {
        Vector2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        // Starts inside out, so the first point sets both corners. A line then grows by half its
        // width, because its points run along the middle of the stroke.
        Vector2 high{-low.x, -low.y};
        for (Vector2 point : shape.points)
        {
            low = {std::min(low.x, point.x), std::min(low.y, point.y)};
            high = {std::max(high.x, point.x), std::max(high.y, point.y)};
        }
        float grow = shape.kind == IconShapeKind::Line ? shape.width * 0.5f : 0.0f;
        return {low - Vector2{grow, grow}, high + Vector2{grow, grow}};
    }
    }
    return {};
}

bool ReadPoint(const AssetReader& value, Vector2& out)
{
    if (value.Kind() != AssetKind::Array || value.Size() != 2 || value.Item(0).Kind() != AssetKind::Number ||
        value.Item(1).Kind() != AssetKind::Number)
    {
        return false;
    }
    out = {value.Item(0).AsFloat(), value.Item(1).AsFloat()};
    return std::isfinite(out.x) && std::isfinite(out.y);
}

// An absent optional field counts as success and leaves out untouched, so callers can preset a
// default. A field that is present but malformed is an error even when it is optional.
bool ReadPointField(const AssetReader& reader, std::string_view field, Vector2& out, bool required)
{
    std::optional<AssetReader> value = reader.Field(field);
    if (!value)
    {
        if (required)
        {
            reader.Error(field, "is missing (a point [x, y])");
        }
        return !required;
    }
    if (!ReadPoint(*value, out))
    {
        reader.Error(field, fmt::format("must be a point [x, y], not {}", value->Dump()));
        return false;
    }
    return true;
}

bool ReadPointList(const AssetReader& reader, const AssetReader& list, std::string_view field,
                   std::vector<Vector2>& out, std::size_t least)
{
    out.clear();
    for (std::size_t i = 0; i < list.Size(); ++i)
    {
        Vector2 point;
        if (!ReadPoint(list.Item(i), point))
        {
            reader.Error(fmt::format("{}[{}]", field, i), "must be a point [x, y]");
            return false;
        }
        out.push_back(point);
    }
    if (out.size() < least)
    {
        reader.Error(field, fmt::format("needs at least {} points", least));
        return false;
    }
    return true;
}

bool ReadPoints(const AssetReader& reader, std::vector<Vector2>& out, std::size_t least)
{
    std::optional<AssetReader> list = reader.Array("points");
    return list && ReadPointList(reader, *list, "points", out, least);
}

// Returns true for an optional field that is absent, keeping the caller's default in out. A
// rejected value has already been written to out, so out must not be used after false.
bool ReadLength(const AssetReader& reader, std::string_view field, float& out, bool required = true)
{
    if (!reader.Read(field, out, required))
    {
        return !required && !reader.Has(field);
    }
    if (!(out > 0.0f) || !std::isfinite(out))
    {
        reader.Error(field, "must be above 0");
        return false;
    }
    return true;
}

bool ReadColor(const AssetReader& reader, std::string_view field, Color& out)
{
    std::optional<AssetReader> value = reader.Field(field);
    if (!value)
    {
        return true;
    }
    if (value->Kind() == AssetKind::Text)
    {
        if (std::optional<Color> color = IconRecipe::ParseColor(value->AsText()))
        {
            out = *color;
            return true;
        }
    }
    else if (value->Kind() == AssetKind::Array && (value->Size() == 3 || value->Size() == 4))
    {
        // Alpha starts at 1, so a list of three channels is opaque. out is assigned only once
        // every channel has passed, so a bad list leaves the caller's colour as it was.
        std::array<float, 4> channels{1.0f, 1.0f, 1.0f, 1.0f};
        bool ok = true;
        for (std::size_t i = 0; i < value->Size(); ++i)
        {
            AssetReader channel = value->Item(i);
            ok = ok && channel.Kind() == AssetKind::Number;
            channels[i] = channel.AsFloat();
            ok = ok && channels[i] >= 0.0f && channels[i] <= 1.0f;
        }
        if (ok)
        {
            out = {channels[0], channels[1], channels[2], channels[3]};
            return true;
        }
    }
    reader.Error(
        field, fmt::format("must be a colour (\"#rrggbb\" or [r, g, b, a] in 0..1), not {}", value->Dump()));
    return false;
}

// Fills shape from one JSON object and returns false after reporting what is wrong. The shape may
// then be half filled, so the caller has to drop it. Geometry is read first because the default
// pivot further down is worked out from it.
bool ReadShape(const AssetReader& reader, IconShape& shape)
{
    std::string kind;
    if (!reader.Read("shape", kind))
    {
        return false;
    }
    bool ok = true;
    if (kind == "circle")
    {
        shape.kind = IconShapeKind::Circle;
        ok = ReadPointField(reader, "center", shape.center, true) &&
             ReadLength(reader, "radius", shape.radii.x);
    }
    else if (kind == "ellipse")
    {
        shape.kind = IconShapeKind::Ellipse;
        ok = ReadPointField(reader, "center", shape.center, true) &&
             ReadPointField(reader, "radii", shape.radii, true);
        if (ok && !(shape.radii.x > 0.0f && shape.radii.y > 0.0f))
        {
            reader.Error("radii", "must both be above 0");
            ok = false;
        }
    }
    else if (kind == "rect")
    {
        shape.kind = IconShapeKind::Rect;
        Vector2 low;
        Vector2 high;
        ok = ReadPointField(reader, "min", low, true) && ReadPointField(reader, "max", high, true);
        if (ok && !(high.x > low.x && high.y > low.y))
        {
            reader.Error("max", "must lie right of and below min");
            ok = false;
        }
        shape.points = {low, high};
        reader.Read("radius", shape.cornerRadius, false);
        shape.cornerRadius = std::max(shape.cornerRadius, 0.0f);
    }
    else if (kind == "polygon")
    {
        shape.kind = IconShapeKind::Polygon;
        ok = ReadPoints(reader, shape.points, 3);
        if (std::optional<AssetReader> holes = reader.Array("holes", false))
        {
            for (std::size_t i = 0; ok && i < holes->Size(); ++i)
            {
                AssetReader hole = holes->Item(i);
                std::vector<Vector2>& loop = shape.holes.emplace_back();
                // ReadPointList reports its own errors, so only a hole that is not a list needs
                // the message below. The loop ends at the first bad hole.
                ok = hole.Kind() == AssetKind::Array &&
                     ReadPointList(reader, hole, fmt::format("holes[{}]", i), loop, 3);
                if (hole.Kind() != AssetKind::Array)
                {
                    reader.Error(fmt::format("holes[{}]", i), "must be a list of points");
                }
            }
        }
    }
    else if (kind == "star")
    {
        shape.kind = IconShapeKind::Polygon;
        int tips = 5;
        float radius = 0.0f;
        float inner = 0.0f;
        ok = ReadPointField(reader, "center", shape.center, true) && reader.Read("points", tips) &&
             ReadLength(reader, "radius", radius);
        if (ok && (tips < 3 || tips > 64))
        {
            reader.Error("points", "must be 3 to 64");
            ok = false;
        }
        // Without "inner" the two radii are equal, the points between the tips are left out, and
        // the star becomes a regular polygon. With it, 5 tips give 10 points: tips at 0, 72, 144
        // degrees and so on, inner points halfway between them at 36, 108 and onward.
        inner = radius;
        if (ok && !ReadLength(reader, "inner", inner, false))
        {
            ok = false;
        }
        shape.points.clear();
        for (int i = 0; ok && i < tips; ++i)
        {
            float step = 360.0f / static_cast<float>(tips);
            shape.points.push_back(shape.center + ClockDirection(step * static_cast<float>(i)) * radius);
            if (inner != radius)
            {
                shape.points.push_back(shape.center +
                                       ClockDirection(step * (static_cast<float>(i) + 0.5f)) * inner);
            }
        }
    }
    else if (kind == "arc")
    {
        shape.kind = IconShapeKind::Arc;
        ok = ReadPointField(reader, "center", shape.center, true) &&
             ReadLength(reader, "radius", shape.radii.x) && ReadLength(reader, "width", shape.width);
        reader.Read("from", shape.fromDegrees, false);
        reader.Read("to", shape.toDegrees, false);
        if (ok && !(shape.toDegrees > shape.fromDegrees))
        {
            reader.Error("to", "must be above from");
            ok = false;
        }
    }
    else if (kind == "line")
    {
        shape.kind = IconShapeKind::Line;
        reader.Read("closed", shape.closed, false);
        ok = ReadPoints(reader, shape.points, 2) && ReadLength(reader, "width", shape.width);
    }
    else
    {
        reader.Error("shape",
                     fmt::format("\"{}\" is none of circle, ellipse, rect, polygon, star, arc, line", kind));
        return false;
    }
    std::string caps = "round";
    if (reader.Read("caps", caps, false) && caps != "round" && caps != "butt")
    {
        reader.Error("caps", "must be \"round\" or \"butt\"");
        ok = false;
    }
    shape.roundCaps = caps == "round";

    // The reader is called before ok is tested, so a colour error is still reported when the
    // geometry has already failed.
    ok = ReadColor(reader, "color", shape.color) && ok;
    // The presence of colorBottom is what switches the vertical gradient on, so it is set only
    // when the field is given.
    if (reader.Has("colorBottom"))
    {
        Color bottom;
        ok = ReadColor(reader, "colorBottom", bottom) && ok;
        shape.colorBottom = bottom;
    }
    if (std::optional<AssetReader> outline = reader.Object("outline", false))
    {
        Color color = Color::Black();
        ok = ReadColor(*outline, "color", color) && ReadLength(*outline, "width", shape.outlineWidth) && ok;
        shape.outlineColor = color;
    }
    reader.Read("cut", shape.cut, false);
    ok = ReadLength(reader, "soft", shape.softness, false) && ok;
    if (reader.Read("rotate", shape.rotateDegrees, false))
    {
        auto [low, high] = Bounds(shape);
        // The default pivot is the middle of the unturned bounds, which need not be the shape's
        // centre: a five-tipped star of radius 1 reaches from -1 to about 0.81 around its centre,
        // so it turns about a point roughly 0.1 above it.
        shape.pivot = (low + high) * 0.5f;
        ok = ReadPointField(reader, "pivot", shape.pivot, false) && ok;
    }
    return ok;
}

// Premultiplied colour accumulated per pixel while the shapes are drawn.
struct Paint
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    // Lays a colour over what is already there. Channels are stored multiplied by alpha, so white
    // at half coverage on an empty pixel gives r = 0.5 and a = 0.5, and dividing by alpha at the
    // end brings back full white.
    void Over(const Color& color, float coverage)
    {
        float alpha = color.a * coverage;
        r = color.r * alpha + r * (1.0f - alpha);
        g = color.g * alpha + g * (1.0f - alpha);
        b = color.b * alpha + b * (1.0f - alpha);
        a = alpha + a * (1.0f - alpha);
    }

    // Scales colour and alpha alike, so a partly cut pixel becomes more transparent but keeps its
    // hue.
    void Erase(float coverage)
    {
        float keep = 1.0f - coverage;
        r *= keep;
        g *= keep;
        b *= keep;
        a *= keep;
    }
};

// How much of a pixel whose centre lies `distancePixels` from the edge is inside, with the edge fading
// over `fadePixels` (at least one pixel: plain anti-aliasing).
float Coverage(float distancePixels, float fadePixels = 1.0f)
{
    // The fade is centred on the edge: a distance of 0 gives 0.5, and with a fade of one pixel
    // -0.5 gives 1 and 0.5 gives 0. A fade of 4 stretches that range to -2..2.
    return std::clamp(0.5f - distancePixels / fadePixels, 0.0f, 1.0f);
}

std::uint8_t Byte(float value)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

} // namespace

// The pixel size is clamped, but the box is taken as given. Both its sides must be above 0,
// because RasterizeInto divides by them; Parse checks this before it gets here.
IconRecipe::IconRecipe(int pixelWidth, int pixelHeight, Vector2 boxSize)
    : width(std::clamp(pixelWidth, 1, MaxSize)), height(std::clamp(pixelHeight, 1, MaxSize)), box(boxSize)
{
}

std::optional<Color> IconRecipe::ParseColor(std::string_view text)
{
    if (text.empty() || text[0] != '#')
    {
        return std::nullopt;
    }
    text.remove_prefix(1);
    std::array<float, 4> channels{1.0f, 1.0f, 1.0f, 1.0f};
    bool shortForm = text.size() == 3 || text.size() == 4;
    if (!shortForm && text.size() != 6 && text.size() != 8)
    {
        return std::nullopt;
    }
    std::size_t digitsPerChannel = shortForm ? 1 : 2;
    for (std::size_t channel = 0; channel * digitsPerChannel < text.size(); ++channel)
    {
        int value = 0;
        for (std::size_t i = 0; i < digitsPerChannel; ++i)
        {
            int digit = detail::HexDigit(text[channel * digitsPerChannel + i]);
            if (digit < 0)
            {
                return std::nullopt;
            }
            value = value * 16 + digit;
        }
        // One digit is divided by 15 and two by 255, so both forms reach exactly 1 and agree: the
        // 8 in "#f80" gives 8/15 = 0.533 and the 88 in "#ff8800" gives 136/255 = 0.533. Without
        // alpha digits the colour is opaque.
        channels[channel] =
            shortForm ? static_cast<float>(value) / 15.0f : static_cast<float>(value) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::optional<IconRecipe> IconRecipe::Parse(const AssetReader& reader)
{
    if (reader.Kind() != AssetKind::Object)
    {
        reader.Error("", "is not a JSON object; the icon is left out");
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    if (reader.KindOf("size") == AssetKind::Number)
    {
        reader.Read("size", width);
        height = width;
    }
    else if (reader.KindOf("size") == AssetKind::Array)
    {
        std::vector<int> size;
        if (reader.Read("size", size) && size.size() == 2)
        {
            width = size[0];
            height = size[1];
        }
    }
    // Width and height start at 0, so a size that is absent or of another kind fails here too,
    // under the same message as one out of range.
    if (width < 1 || height < 1 || width > MaxSize || height > MaxSize)
    {
        reader.Error("size",
                     fmt::format("must be a pixel size of 1 to {} (a number or [width, height]); the icon "
                                 "is left out",
                                 MaxSize));
        return std::nullopt;
    }
    Vector2 box{1.0f, 1.0f};
    if (reader.KindOf("box") == AssetKind::Number)
    {
        reader.Read("box", box.x);
        box.y = box.x;
    }
    else if (reader.Has("box") && !ReadPointField(reader, "box", box, false))
    {
        // Zero makes the check below reject the recipe, so a malformed box cannot fall back to the
        // default of 1 by 1.
        box = {0.0f, 0.0f};
    }
    if (!(box.x > 0.0f && box.y > 0.0f))
    {
        reader.Error("box", "must be above 0; the icon is left out");
        return std::nullopt;
    }

    IconRecipe recipe(width, height, box);
    std::optional<AssetReader> shapes = reader.Array("shapes");
    if (shapes)
    {
        for (std::size_t i = 0; i < shapes->Size(); ++i)
        {
            IconShape shape;
            AssetReader item = shapes->Item(i);
            if (item.Kind() != AssetKind::Object || !ReadShape(item, shape))
            {
                // A bad shape costs only itself. The recipe is given up only when no shape is
                // left.
                reader.Error(fmt::format("shapes[{}]", i), "is left out");
                continue;
            }
            recipe.Add(shape);
        }
    }
    if (recipe.shapes.empty())
    {
        reader.Error("shapes", "holds no usable shape; the icon is left out");
        return std::nullopt;
    }
    return recipe;
}

IconImage IconRecipe::Rasterize() const
{
    IconImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    RasterizeInto(image.pixels.data(), width, 0, 0);
    return image;
}

// Writes the icon into a larger RGBA image with its top left pixel at (left, top). stride is the
// image's row length in pixels, not bytes, and the caller must make sure that the whole width by
// height area fits. Each pixel of that area is overwritten, clear ones included; nothing is
// blended with the earlier contents.
void IconRecipe::RasterizeInto(std::uint8_t* image, int stride, int left, int top) const
{
    std::vector<Paint> paint(static_cast<std::size_t>(width) * height);
    const float pixelsPerUnit = static_cast<float>(width) / box.x;
    const Vector2 unitsPerPixel{box.x / static_cast<float>(width), box.y / static_cast<float>(height)};

    for (const IconShape& shape : shapes)
    {
        auto [low, high] = Bounds(shape);
        float outline = shape.outlineColor ? shape.outlineWidth : 0.0f;
        int x0 = 0;
        int y0 = 0;
        int x1 = width;
        int y1 = height;
        // Bounds ignores the turn, so a turned shape has to visit the whole icon. For an unturned
        // circle at 0.5 with radius 0.25 in a 64 pixel icon with a box of 1, no outline and no
        // softness, grow is 2/64 and the columns run from 14 up to, but not including, 50.
        if (shape.rotateDegrees == 0.0f)
        {
            // Only pixels near the shape can be touched: its bounds, the outline and a pixel of fringe.
            float grow = outline + shape.softness + 2.0f * unitsPerPixel.x;
            x0 = PixelIn(std::floor((low.x - grow) / unitsPerPixel.x), width);
            y0 = PixelIn(std::floor((low.y - grow) / unitsPerPixel.y), height);
            x1 = PixelIn(std::ceil((high.x + grow) / unitsPerPixel.x), width);
            y1 = PixelIn(std::ceil((high.y + grow) / unitsPerPixel.y), height);
        }
        float turn = -shape.rotateDegrees * DegreesToRadians;
        float turnCos = std::cos(turn);
        float turnSin = std::sin(turn);
        // The lower limit keeps the gradient from dividing by zero when a shape has no height.
        float gradientSpan = std::max(high.y - low.y, 1e-6f);
        float fade = std::max(1.0f, shape.softness * pixelsPerUnit);
        for (int y = y0; y < y1; ++y)
        {
            for (int x = x0; x < x1; ++x)
            {
                Vector2 point{(static_cast<float>(x) + 0.5f) * unitsPerPixel.x,
                              (static_cast<float>(y) + 0.5f) * unitsPerPixel.y};
                if (shape.rotateDegrees != 0.0f)
                {
                    // Turning the shape clockwise is turning the sample point back around the pivot.
                    Vector2 d = point - shape.pivot;
                    point =
                        shape.pivot + Vector2{d.x * turnCos - d.y * turnSin, d.x * turnSin + d.y * turnCos};
                }
                float distance = Distance(shape, point) * pixelsPerUnit;
                Paint& pixel = paint[static_cast<std::size_t>(y) * width + x];
                if (shape.cut)
                {
                    // A cut thins out whatever earlier shapes have painted and adds no colour.
                    // Shapes later in the list are not affected by it.
                    pixel.Erase(Coverage(distance, fade));
                    continue;
                }
                if (outline > 0.0f)
                {
                    // Taking the outline width off the distance paints a grown copy of the whole
                    // shape, and the fill then goes over it. At 64 pixels per unit an outline of
                    // 0.05 is 3.2 pixels, so a sample 2 pixels outside is fully outline and gets
                    // no fill. Under a translucent fill the outline colour shows through.
                    float covered = Coverage(distance - outline * pixelsPerUnit, fade);
                    if (covered > 0.0f)
                    {
                        pixel.Over(*shape.outlineColor, covered);
                    }
                }
                float covered = Coverage(distance, fade);
                if (covered <= 0.0f)
                {
                    continue;
                }
                Color color = shape.color;
                if (shape.colorBottom)
                {
                    // point has been turned back by now, so the gradient turns together with the
                    // shape.
                    color = Color::Lerp(shape.color, *shape.colorBottom, (point.y - low.y) / gradientSpan);
                }
                pixel.Over(color, covered);
            }
        }
    }

    // Straight colour for the image; clear pixels borrow a drawn neighbour's colour, twice over, so that
    // filtering across an edge blends toward the edge's own colour rather than black.
    std::vector<std::array<float, 3>> colour(paint.size(), {0.0f, 0.0f, 0.0f});
    std::vector<bool> known(paint.size(), false);
    for (std::size_t i = 0; i < paint.size(); ++i)
    {
        // Nearly clear pixels are left out, since dividing by a tiny alpha would magnify rounding
        // errors in their colour.
        if (paint[i].a > 1e-4f)
        {
            colour[i] = {paint[i].r / paint[i].a, paint[i].g / paint[i].a, paint[i].b / paint[i].a};
            known[i] = true;
        }
    }
    for (int pass = 0; pass < 2; ++pass)
    {
        // Pixels filled in this pass are marked in a copy, so they cannot pass their colour on
        // until the next one. Each pass therefore spreads colour by exactly one pixel, whatever
        // the scan order.
        std::vector<bool> next = known;
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                std::size_t i = static_cast<std::size_t>(y) * width + x;
                if (known[i])
                {
                    continue;
                }
                std::array<float, 3> sum{0.0f, 0.0f, 0.0f};
                int count = 0;
                for (auto [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
                {
                    int nx = x + dx;
                    int ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height)
                    {
                        continue;
                    }
                    std::size_t n = static_cast<std::size_t>(ny) * width + nx;
                    if (known[n])
                    {
                        for (int c = 0; c < 3; ++c)
                        {
                            sum[c] += colour[n][c];
                        }
                        ++count;
                    }
                }
                if (count > 0)
                {
                    colour[i] = {sum[0] / count, sum[1] / count, sum[2] / count};
                    next[i] = true;
                }
            }
        }
        known = std::move(next);
    }

    for (int y = 0; y < height; ++y)
    {
        std::uint8_t* row = image + (static_cast<std::size_t>(top + y) * stride + left) * 4;
        for (int x = 0; x < width; ++x)
        {
            std::size_t i = static_cast<std::size_t>(y) * width + x;
            row[x * 4 + 0] = Byte(colour[i][0]);
            row[x * 4 + 1] = Byte(colour[i][1]);
            row[x * 4 + 2] = Byte(colour[i][2]);
            // Alpha comes from the painted value, so a pixel with a borrowed colour stays as clear
            // as it was.
            row[x * 4 + 3] = Byte(paint[i].a);
        }
    }
}

} // namespace engine
