/*
 * Builds flat-shaded geometry by reducing solids to polygons. The solid methods compute placed
 * corners and a point inside the solid, then hand each side to Face, which works out the normal,
 * picks the winding and appends vertices and indices; Append goes through Triangle instead, as its
 * corners already have a winding. Build moves the collected arrays out and leaves the builder
 * empty for the next mesh. A second part keeps finished meshes by name in per-world state, where
 * FindShared looks them up and KeepShared adds them.
 */
#include "engine/render/MeshBuilder.h"

#include "engine/core/World.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace engine
{

namespace
{

struct SharedMeshes
{
    // std::less<> lets find take a string_view directly, without building a std::string for the
    // lookup.
    std::map<std::string, SharedMesh, std::less<>> meshes;
};

// The map belongs to the world's state, not to a static here. A mesh still held by a renderer
// outlives its map entry through the shared_ptr.
SharedMeshes& Library()
{
    return WorldState<SharedMeshes>::Get();
}

// Newell's normal of a polygon: robust for any planar polygon, whatever corner is sharp.
Vector3 PolygonNormal(const Vector3* corners, int count)
{
    // The sum's length is twice the polygon's area, which is why callers halve it before comparing
    // with MinimumArea. The unit square (0,0), (1,0), (1,1), (0,1) in the xy plane sums to z = 2,
    // an area of 1.
    Vector3 normal;
    for (int i = 0; i < count; ++i)
    {
        const Vector3 current = corners[i];
        const Vector3 next = corners[(i + 1) % count];
        normal.x += (current.y - next.y) * (current.z + next.z);
        normal.y += (current.z - next.z) * (current.x + next.x);
        normal.z += (current.x - next.x) * (current.y + next.y);
    }
    return normal;
}

Color Multiply(Color a, Color b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Below this area a face is a sliver that would only give a broken normal.
constexpr float MinimumArea = 1e-10f;

} // namespace

void MeshBuilder::Triangle(Vector3 a, Vector3 b, Vector3 c, Color color)
{
    // Left-handed space: corners that run counter-clockwise seen from the front have (c - a) x (b - a)
    // pointing out of that front.
    const Vector3 cross = Vector3::Cross(c - a, b - a);
    const float length = cross.Magnitude();
    // The cross product's length is twice the triangle's area. Returning here also keeps the
    // division below away from zero when corners coincide or lie on one line.
    if (length * 0.5f <= MinimumArea)
    {
        return;
    }
    const Vector3 normal = cross / length;
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({a, normal, color});
    mesh.vertices.push_back({b, normal, color});
    mesh.vertices.push_back({c, normal, color});
    mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2});
}

void MeshBuilder::Polygon(const Vector3* corners, int count, Color color, Vector3 inside)
{
    Face(corners, count, color, inside);
}

// Callers only need to list the corners in order around the face, in either direction, because the
// winding is decided here from the inside point. That point is a position in the same placed space
// as the corners, not a direction. Fewer than three corners or a sliver adds nothing.
void MeshBuilder::Face(const Vector3* corners, int count, Color color, Vector3 inside)
{
    if (count < 3)
    {
        return;
    }
    Vector3 normal = PolygonNormal(corners, count);
    const float length = normal.Magnitude();
    if (length * 0.5f <= MinimumArea)
    {
        return;
    }
    normal = normal / length;
    Vector3 centre;
    for (int i = 0; i < count; ++i)
    {
        centre += corners[i];
    }
    centre = centre / static_cast<float>(count);
    // Newell's formula is right-handed: corners in its order run clockwise seen from the side its
    // normal points to. The face keeps that order when the normal points inward and flips it when it
    // points outward, so that its corners run counter-clockwise seen from outside.
    const bool reversed = Vector3::Dot(normal, centre - inside) > 0.0f;
    // The stored normal has to point outward in both cases. A dot of exactly zero, with the inside
    // point in the face's own plane, counts as not reversed.
    if (!reversed)
    {
        normal = -normal;
    }
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int i = 0; i < count; ++i)
    {
        mesh.vertices.push_back({corners[reversed ? count - 1 - i : i], normal, color});
    }
    // A fan from the first corner: four corners give (0, 1, 2) and (0, 2, 3), and n corners give n
    // - 2 triangles. This covers the polygon correctly only when it is convex.
    for (int i = 1; i + 1 < count; ++i)
    {
        mesh.indices.insert(mesh.indices.end(), {first, first + static_cast<std::uint32_t>(i),
                                                 first + static_cast<std::uint32_t>(i + 1)});
    }
}

void MeshBuilder::Box(Vector3 size, Color color, const MeshPlacement& at)
{
    const Vector3 half = size * 0.5f;
    std::array<Vector3, 8> corners;
    // Bit 0 of the index picks the sign of x, bit 1 of y and bit 2 of z, so corner 5 (binary 101)
    // is +x, -y, +z. The table's first face, 1 3 7 5, is +x because those four all have bit 0 set.
    for (int i = 0; i < 8; ++i)
    {
        corners[static_cast<std::size_t>(i)] =
            at.Apply({(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z});
    }
    const Vector3 inside = at.Apply(Vector3::Zero());
    // Corner bit masks of each face, in order around it.
    static constexpr int faces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                                        {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
    for (const auto& face : faces)
    {
        const Vector3 quad[4] = {corners[face[0]], corners[face[1]], corners[face[2]], corners[face[3]]};
        Face(quad, 4, color, inside);
    }
}

void MeshBuilder::BevelledBox(Vector3 size, float bevel, Color color, const MeshPlacement& at)
{
    const Vector3 half = size * 0.5f;
    // Stopping at 95% of the smallest half edge keeps the inner extents above zero, so the main
    // faces never shrink to nothing. A unit cube asked for a bevel of 2 gets 0.475, leaving inner
    // extents of 0.025.
    const float limit = std::min({half.x, half.y, half.z}) * 0.95f;
    const float b = std::clamp(bevel, 0.0f, limit);
    if (b <= 0.0f)
    {
        Box(size, color, at);
        return;
    }
    const Vector3 inside = at.Apply(Vector3::Zero());
    const Vector3 inner{half.x - b, half.y - b, half.z - b};
    // The corner points of the solid: for every corner of the box, one point on each of its three
    // faces, pulled in by the bevel along the other two axes.
    auto point = [&](int axis, float sx, float sy, float sz)
    {
        Vector3 p{sx * inner.x, sy * inner.y, sz * inner.z};
        if (axis == 0)
        {
            p.x = sx * half.x;
        }
        else if (axis == 1)
        {
            p.y = sy * half.y;
        }
        else
        {
            p.z = sz * half.z;
        }
        return at.Apply(p);
    };
    const float signs[2] = {-1.0f, 1.0f};
    // The six main faces.
    for (int axis = 0; axis < 3; ++axis)
    {
        for (float s : signs)
        {
            Vector3 quad[4];
            int n = 0;
            // Together with v this visits (-1,-1), (1,-1), (1,1), (-1,1), a walk around the rim.
            // Plain nested loops over both signs would cross over and give a bow tie.
            for (float u : {-1.0f, 1.0f, 1.0f, -1.0f})
            {
                const float v = n < 2 ? -1.0f : 1.0f;
                if (axis == 0)
                {
                    quad[n] = point(0, s, u, v);
                }
                else if (axis == 1)
                {
                    quad[n] = point(1, u, s, v);
                }
                else
                {
                    quad[n] = point(2, u, v, s);
                }
                ++n;
            }
            Face(quad, 4, color, inside);
        }
    }
    // The twelve edge strips: between the faces of axes a and b, along the third axis c.
    for (int a = 0; a < 3; ++a)
    {
        const int bAxis = (a + 1) % 3;
        const int c = (a + 2) % 3;
        for (float sa : signs)
        {
            for (float sb : signs)
            {
                Vector3 quad[4];
                int n = 0;
                // Goes along one face's edge and back along the other's, again to stay on the rim.
                // For a unit cube with bevel 0.1 and both signs positive, the first strip is (0.5,
                // 0.4, -0.4), (0.5, 0.4, 0.4), (0.4, 0.5, 0.4), (0.4, 0.5, -0.4).
                const std::pair<int, float> strip[4] = {{a, -1.0f}, {a, 1.0f}, {bAxis, 1.0f}, {bAxis, -1.0f}};
                for (auto [face, sc] : strip)
                {
                    float s3[3];
                    s3[a] = sa;
                    s3[bAxis] = sb;
                    s3[c] = sc;
                    quad[n++] = point(face, s3[0], s3[1], s3[2]);
                }
                Face(quad, 4, color, inside);
            }
        }
    }
    // The eight corner triangles.
    for (float sx : signs)
    {
        for (float sy : signs)
        {
            for (float sz : signs)
            {
                const Vector3 corner[3] = {point(0, sx, sy, sz), point(1, sx, sy, sz), point(2, sx, sy, sz)};
                Face(corner, 3, color, inside);
            }
        }
    }
}

void MeshBuilder::Prism(int sides, float bottomRadius, float topRadius, float height, Color color,
                        const MeshPlacement& at)
{
    sides = std::max(sides, 3);
    bottomRadius = std::max(bottomRadius, 0.0f);
    topRadius = std::max(topRadius, 0.0f);
    const Vector3 inside = at.Apply({0.0f, height * 0.5f, 0.0f});
    constexpr int MaxSides = 64;
    // The corner arrays below have a fixed size, so this cap is what keeps the loops within them.
    sides = std::min(sides, MaxSides);
    std::array<Vector3, MaxSides> bottom;
    std::array<Vector3, MaxSides> top;
    for (int i = 0; i < sides; ++i)
    {
        // Half a step of turn puts a flat side, not a corner, toward +z.
        const float angle = (static_cast<float>(i) + 0.5f) * 2.0f * Mathf::PI / static_cast<float>(sides);
        const float x = std::sin(angle);
        const float z = std::cos(angle);
        bottom[static_cast<std::size_t>(i)] = at.Apply({x * bottomRadius, 0.0f, z * bottomRadius});
        top[static_cast<std::size_t>(i)] = at.Apply({x * topRadius, height, z * topRadius});
    }
    const Vector3 apexBottom = at.Apply(Vector3::Zero());
    const Vector3 apexTop = at.Apply({0.0f, height, 0.0f});
    for (int i = 0; i < sides; ++i)
    {
        const auto a = static_cast<std::size_t>(i);
        const auto b = static_cast<std::size_t>((i + 1) % sides);
        // With a zero radius that end's ring collapses to one point, so a triangle to the apex
        // replaces a quad with two equal corners. If both radii are zero, the triangles have no
        // area and Face drops them.
        if (topRadius <= 0.0f)
        {
            const Vector3 tri[3] = {bottom[a], bottom[b], apexTop};
            Face(tri, 3, color, inside);
        }
        else if (bottomRadius <= 0.0f)
        {
            const Vector3 tri[3] = {apexBottom, top[b], top[a]};
            Face(tri, 3, color, inside);
        }
        else
        {
            const Vector3 quad[4] = {bottom[a], bottom[b], top[b], top[a]};
            Face(quad, 4, color, inside);
        }
    }
    if (bottomRadius > 0.0f)
    {
        Face(bottom.data(), sides, color, inside);
    }
    if (topRadius > 0.0f)
    {
        Face(top.data(), sides, color, inside);
    }
}

void MeshBuilder::Sphere(int segments, int rings, float radius, Color color, const MeshPlacement& at)
{
    segments = std::clamp(segments, 3, 64);
    // Two rings are the least that leave a circle between the poles; with fewer, the mesh would
    // have no width.
    rings = std::clamp(rings, 2, 64);
    const Vector3 inside = at.Apply(Vector3::Zero());
    auto point = [&](int ring, int segment)
    {
        // The poles are one point each, whatever the rounding of sin(pi).
        if (ring == 0 || ring == rings)
        {
            return at.Apply({0.0f, ring == 0 ? radius : -radius, 0.0f});
        }
        const float polar = Mathf::PI * static_cast<float>(ring) / static_cast<float>(rings);
        // The seam repeats the first column exactly, so the surface closes without cracks.
        const float around =
            2.0f * Mathf::PI * static_cast<float>(segment % segments) / static_cast<float>(segments);
        const float ringRadius = std::sin(polar) * radius;
        return at.Apply(
            {std::sin(around) * ringRadius, std::cos(polar) * radius, std::cos(around) * ringRadius});
    };
    for (int ring = 0; ring < rings; ++ring)
    {
        for (int segment = 0; segment < segments; ++segment)
        {
            const Vector3 a = point(ring, segment);
            const Vector3 b = point(ring, segment + 1);
            const Vector3 c = point(ring + 1, segment + 1);
            const Vector3 d = point(ring + 1, segment);
            if (ring == 0)
            {
                // At the top pole a and b are the same point, so b is left out; at the bottom pole
                // c and d coincide and c is left out.
                const Vector3 tri[3] = {a, c, d};
                Face(tri, 3, color, inside);
            }
            else if (ring == rings - 1)
            {
                const Vector3 tri[3] = {a, b, d};
                Face(tri, 3, color, inside);
            }
            else
            {
                // Both edges along the rings are parallel, so the four corners are planar as Face
                // requires. With the caps this makes 2 * segments * (rings - 1) triangles: 80 for
                // 8 segments and 6 rings.
                const Vector3 quad[4] = {a, b, c, d};
                Face(quad, 4, color, inside);
            }
        }
    }
}

void MeshBuilder::Plane(float width, float depth, Color color, const MeshPlacement& at)
{
    const float x = width * 0.5f;
    const float z = depth * 0.5f;
    const Vector3 quad[4] = {at.Apply({-x, 0.0f, -z}), at.Apply({-x, 0.0f, z}), at.Apply({x, 0.0f, z}),
                             at.Apply({x, 0.0f, -z})};
    // A plane has no inside, so a point one unit below it in local space stands in and turns the
    // front toward local +y. There is no back face.
    Face(quad, 4, color, at.Apply({0.0f, -1.0f, 0.0f}));
}

void MeshBuilder::Append(const Mesh& other, const MeshPlacement& at, Color tint)
{
    // A mirroring placement turns the winding inside out; swapping two corners turns it back.
    const bool mirrored = at.scale.x * at.scale.y * at.scale.z < 0.0f;
    // An incomplete group of indices at the end is ignored, and an index beyond the vertices
    // throws from at().
    for (std::size_t i = 0; i + 2 < other.indices.size(); i += 3)
    {
        const auto& a = other.vertices.at(other.indices[i]);
        const auto& b = other.vertices.at(other.indices[i + 1]);
        const auto& c = other.vertices.at(other.indices[i + 2]);
        const Vector3 pa = at.Apply(a.position);
        const Vector3 pb = at.Apply(b.position);
        const Vector3 pc = at.Apply(c.position);
        if (mirrored)
        {
            // Triangle derives the normal from the corner order, so this swap corrects both. Scale
            // (-1, 1, 1) has a negative product and swaps; (-1, -1, 1) is only a half turn and
            // does not. The first corner's colour is used for the whole triangle.
            Triangle(pa, pc, pb, Multiply(a.color, tint));
        }
        else
        {
            Triangle(pa, pb, pc, Multiply(a.color, tint));
        }
    }
}

Mesh MeshBuilder::Build(std::string name)
{
    Mesh built;
    built.name = std::move(name);
    built.vertices = std::move(mesh.vertices);
    built.indices = std::move(mesh.indices);
    // A moved-from vector is only promised to be valid, not empty, so clearing is what guarantees
    // the fresh start.
    mesh.vertices.clear();
    mesh.indices.clear();
    return built;
}

SharedMesh MeshBuilder::Share(std::string name)
{
    return std::make_shared<const Mesh>(Build(std::move(name)));
}

SharedMesh MeshBuilder::FindShared(std::string_view name)
{
    auto& meshes = Library().meshes;
    auto found = meshes.find(name);
    return found == meshes.end() ? nullptr : found->second;
}

// Files the mesh under its own name, so the name given to Share is the one FindShared must be
// asked for. The pointer is dereferenced and must not be null.
SharedMesh MeshBuilder::KeepShared(SharedMesh built)
{
    Library().meshes.emplace(built->name, built);
    return built;
}

std::size_t MeshBuilder::SharedCount()
{
    return Library().meshes.size();
}

} // namespace engine
