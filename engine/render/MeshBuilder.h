#pragma once
// MeshBuilder: low-poly, flat-shaded meshes made in code (characters, weapons, scenery). Every face
// gets vertices of its own carrying the face's normal and colour, so the facets read clearly under
// flat lighting. Triangles wind counter-clockwise seen from outside in the engine's left-handed space
// (x right, y up, z forward): through the camera's mirrored view that is GL's default front face.
// For corners a, b, c the outward normal is therefore (c - a) x (b - a).
//
// Parts are added in the builder's space, each placed by a MeshPlacement (translation * rotation *
// scale) and coloured as a whole. Normals are taken from the placed corners, so a part scaled
// unevenly or mirrored still gets true face normals and outward winding.
//
// Meshes are shared: MeshBuilder::Shared builds a named mesh once per world and hands the same one to
// every renderer that asks, which is what lets the window draw them instanced.

#include "engine/render/Mesh.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine
{

// Where a part goes inside the mesh being built: translation * rotation * scale.
struct MeshPlacement
{
    Vector3 position = Vector3::Zero();
    Quaternion rotation = Quaternion::Identity();
    Vector3 scale = Vector3::One();

    Vector3 Apply(Vector3 point) const { return position + rotation * Vector3::Scale(scale, point); }
};

class MeshBuilder
{
public:
    // --- Faces -------------------------------------------------------------------------------------
    // One triangle, corners counter-clockwise seen from its front. Degenerate ones are dropped.
    void Triangle(Vector3 a, Vector3 b, Vector3 c, Color color);
    // A planar convex polygon of `count` corners in order around it; wound so that its front faces
    // away from `inside` (a point inside the solid the face belongs to).
    void Polygon(const Vector3* corners, int count, Color color, Vector3 inside);

    // --- Solids (sizes are full edge lengths and world units) ---------------------------------------
    // A box centred on the placement's origin.
    void Box(Vector3 size, Color color, const MeshPlacement& at = {});
    // A box whose twelve edges are cut by `bevel` (clamped to a little under half the smallest edge).
    void BevelledBox(Vector3 size, float bevel, Color color, const MeshPlacement& at = {});
    // A prism with `sides` sides (>= 3) standing on the origin along +y; the two radii make it a
    // tapered frustum, and a top radius of 0 a cone.
    void Prism(int sides, float bottomRadius, float topRadius, float height, Color color,
               const MeshPlacement& at = {});
    void Cylinder(int sides, float radius, float height, Color color, const MeshPlacement& at = {})
    {
        Prism(sides, radius, radius, height, color, at);
    }
    void Cone(int sides, float radius, float height, Color color, const MeshPlacement& at = {})
    {
        Prism(sides, radius, 0.0f, height, color, at);
    }
    // A low-poly sphere centred on the origin: `segments` around (>= 3), `rings` from pole to pole
    // (>= 2).
    void Sphere(int segments, int rings, float radius, Color color, const MeshPlacement& at = {});
    // A flat rectangle on the origin facing +y, `width` across x and `depth` along z.
    void Plane(float width, float depth, Color color, const MeshPlacement& at = {});

    // Every face of `mesh`, placed and with its colours multiplied by `tint`.
    void Append(const Mesh& mesh, const MeshPlacement& at = {}, Color tint = Color::White());

    std::size_t VertexCount() const { return mesh.vertices.size(); }
    std::size_t TriangleCount() const { return mesh.indices.size() / 3; }

    // The mesh built so far; the builder starts empty again.
    Mesh Build(std::string name);
    SharedMesh Share(std::string name);

    // The world's mesh named `name`, built by `build(MeshBuilder&)` the first time it is asked for
    // and the same object on every later call (until the world resets).
    template <class Build> static SharedMesh Shared(std::string_view name, Build&& build)
    {
        static_assert(std::is_invocable_v<Build&, MeshBuilder&>);
        if (SharedMesh found = FindShared(name))
        {
            return found;
        }
        MeshBuilder builder;
        build(builder);
        return KeepShared(builder.Share(std::string(name)));
    }
    // The world's mesh of that name; none when it has not been built.
    static SharedMesh FindShared(std::string_view name);
    static std::size_t SharedCount();

private:
    static SharedMesh KeepShared(SharedMesh mesh);
    void Face(const Vector3* corners, int count, Color color, Vector3 outward);

    Mesh mesh;
};

} // namespace engine
