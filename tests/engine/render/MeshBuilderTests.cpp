// Code-built meshes must reach the window well formed: indices in range, unit face normals that
// agree with the winding, and closed solids wound outward (their signed volume is their volume).

#include "engine/core/World.h"
#include "engine/render/MeshBuilder.h"
#include "support/CasePrinting.h"
#include "support/MathPrinting.h"
#include "support/WorldFixture.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <tuple>

namespace
{

using engine::Color;
using engine::Mesh;
using engine::MeshBuilder;
using engine::MeshPlacement;
using engine::Quaternion;
using engine::Vector3;
using testing_support::PrintTo;

// Builds shapes with MeshBuilder and judges the finished meshes by geometry. A SolidCase pairs a
// build recipe with a volume range; the parameterised test runs the recipe, then ExpectWellFormed
// looks at indices and normals, UnmatchedEdges at closedness, and SignedVolume at winding and
// size. The plain tests further down cover open faces, dropped degenerate faces, tinting, and the
// cache of shared meshes that World::Reset empties.
constexpr Color Grey{0.5f, 0.5f, 0.5f, 1.0f};

struct SolidCase
{
    std::string name;
    // Only adds geometry; the test calls Build itself once the recipe has run.
    std::function<void(MeshBuilder&)> build;
    // Both bounds are inclusive. Flat-sided shapes get a narrow band around their exact volume,
    // while a faceted sphere must stay below the ideal 4π/3, about 4.19.
    float minimumVolume;
    float maximumVolume;
};

// Sum over triangles of a · (c × b) / 6: the enclosed volume of a closed mesh wound counter-clockwise
// seen from outside (left-handed space), and negative (or off) when faces are wound the other way.
float SignedVolume(const Mesh& mesh)
{
    // Summed in double because terms of opposite sign largely cancel when the solid lies away from
    // the origin.
    double volume = 0.0;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
    {
        const Vector3 a = mesh.vertices[mesh.indices[i]].position;
        const Vector3 b = mesh.vertices[mesh.indices[i + 1]].position;
        const Vector3 c = mesh.vertices[mesh.indices[i + 2]].position;
        // The order c, b decides the sign. With a = (1,0,0), b = (0,0,1), c = (0,1,0), c × b is
        // (1,0,0) and the term is +1/6; swapping b and c makes it -1/6.
        volume += Vector3::Dot(a, Vector3::Cross(c, b)) / 6.0;
    }
    return static_cast<float>(volume);
}

using Point = std::tuple<float, float, float>;
// Position identifies a corner here, not its index: flat shading gives neighbouring faces separate
// vertices at the same place. The comparison is exact, so faces that should touch need equal
// coordinates; a rounding difference counts as a gap.
Point Key(Vector3 v)
{
    return {v.x, v.y, v.z};
}

// Every directed edge of a closed, consistently wound surface meets its reverse exactly once.
int UnmatchedEdges(const Mesh& mesh)
{
    std::map<std::pair<Point, Point>, int> edges;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
    {
        for (int k = 0; k < 3; ++k)
        {
            const Vector3 from = mesh.vertices[mesh.indices[i + static_cast<std::size_t>(k)]].position;
            const Vector3 to =
                mesh.vertices[mesh.indices[i + static_cast<std::size_t>((k + 1) % 3)]].position;
            // Counting lets an edge shared by more than two triangles balance: two runs one way
            // need two runs back.
            ++edges[{Key(from), Key(to)}];
        }
    }
    int unmatched = 0;
    for (const auto& [edge, count] : edges)
    {
        auto reverse = edges.find({edge.second, edge.first});
        // Each direction is its own entry, so a lone triangle returns 3, and an edge with counts 2
        // and 1 adds 2.
        if (reverse == edges.end() || reverse->second != count)
        {
            ++unmatched;
        }
    }
    return unmatched;
}

void ExpectWellFormed(const Mesh& mesh)
{
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    // Has to come before the loop below, which uses the indices to read vertices.
    for (std::uint32_t index : mesh.indices)
    {
        ASSERT_LT(index, mesh.vertices.size());
    }
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3)
    {
        const auto& a = mesh.vertices[mesh.indices[i]];
        const auto& b = mesh.vertices[mesh.indices[i + 1]];
        const auto& c = mesh.vertices[mesh.indices[i + 2]];
        // Takes c before b, as SignedVolume does, so both checks agree on the front side. The
        // corners (0,0,0), (0,0,1), (1,0,0) give (0,-1,0), a face looking down.
        const Vector3 faceNormal =
            Vector3::Cross(c.position - a.position, b.position - a.position).Normalized();
        for (const auto* vertex : {&a, &b, &c})
        {
            ASSERT_NEAR(vertex->normal.Magnitude(), 1.0f, 1e-4f);
            // Flat shading: each corner carries the normal its triangle's winding gives.
            ASSERT_GT(Vector3::Dot(vertex->normal, faceNormal), 0.999f) << "triangle " << i / 3;
        }
    }
}

class MeshBuilderSolids : public testing::TestWithParam<SolidCase>
{
protected:
    void SetUp() override { engine::World::Reset(); }
    void TearDown() override { engine::World::Reset(); }
};

TEST_P(MeshBuilderSolids, AreClosedWoundOutwardAndFlatShaded)
{
    MeshBuilder builder;
    GetParam().build(builder);
    const Mesh mesh = builder.Build(GetParam().name);
    ExpectWellFormed(mesh);
    // Backs the volume check: a signed volume is independent of the origin only for a closed
    // surface. A solid turned wholly inside out passes here and is caught by its negative volume.
    EXPECT_EQ(UnmatchedEdges(mesh), 0);
    const float volume = SignedVolume(mesh);
    EXPECT_GE(volume, GetParam().minimumVolume);
    EXPECT_LE(volume, GetParam().maximumVolume);
}

// The uneven scale tilts slanted faces, so normals scaled like positions would fail the dot check.
// Its product is 1 × 2 × 0.5 = 1, which keeps volumes unchanged.
const MeshPlacement Turned{{1.0f, 2.0f, -3.0f}, Quaternion::Euler(30.0f, 45.0f, 10.0f), {1.0f, 2.0f, 0.5f}};
// One negative scale axis mirrors the shape and reverses its winding, so a case passes only if the
// triangles are flipped back.
const MeshPlacement Mirrored{{0.0f, 1.0f, 0.0f}, Quaternion::Euler(0.0f, 90.0f, 0.0f), {-1.0f, 1.0f, 1.0f}};

INSTANTIATE_TEST_SUITE_P(
    Builders, MeshBuilderSolids,
    testing::Values(
        SolidCase{"box",
                  [](MeshBuilder& b) {
                      b.Box({2, 3, 4}, Grey);
                  },
                  23.99f, 24.01f},
        // Scaled by (1, 2, 0.5): the volume doubles and halves back.
        SolidCase{"placed box",
                  [](MeshBuilder& b) {
                      b.Box({2, 3, 4}, Grey, Turned);
                  },
                  23.9f, 24.1f},
        SolidCase{"mirrored box",
                  [](MeshBuilder& b) {
                      b.Box({1, 1, 1}, Grey, Mirrored);
                  },
                  0.999f, 1.001f},
        SolidCase{"bevelled box",
                  [](MeshBuilder& b) {
                      // Cutting the edges takes a little off the full 2 × 2 × 2 = 8.
                      b.BevelledBox({2, 2, 2}, 0.2f, Grey);
                  },
                  7.0f, 7.99f},
        SolidCase{"bevel too big for the box",
                  [](MeshBuilder& b) {
                      // A bevel of 5 cannot fit into a height of 0.2. The result must still be
                      // closed and hold no more than 1 × 0.2 × 1 = 0.2.
                      b.BevelledBox({1, 0.2f, 1}, 5.0f, Grey);
                  },
                  0.05f, 0.2f},
        // A square prism of circumradius 1: side sqrt(2), area 2.
        SolidCase{"four-sided prism", [](MeshBuilder& b) { b.Cylinder(4, 1.0f, 1.0f, Grey); }, 1.99f, 2.01f},
        SolidCase{"eight-sided cylinder", [](MeshBuilder& b) { b.Cylinder(8, 0.5f, 2.0f, Grey, Turned); },
                  1.3f, 1.6f},
        SolidCase{"frustum", [](MeshBuilder& b) { b.Prism(6, 1.0f, 0.5f, 1.0f, Grey); }, 1.4f, 1.6f},
        SolidCase{"cone", [](MeshBuilder& b) { b.Cone(12, 1.0f, 3.0f, Grey, Mirrored); }, 2.9f, 3.15f},
        SolidCase{"cone standing on its tip", [](MeshBuilder& b) { b.Prism(5, 0.0f, 1.0f, 1.0f, Grey); },
                  0.78f, 0.80f},
        SolidCase{"sphere", [](MeshBuilder& b) { b.Sphere(8, 6, 1.0f, Grey); }, 3.0f, 4.19f},
        SolidCase{"coarsest sphere", [](MeshBuilder& b) { b.Sphere(3, 2, 1.0f, Grey, Turned); }, 0.5f, 4.19f},
        SolidCase{"merged parts",
                  [](MeshBuilder& b)
                  {
                      // Two unit cubes give 1 + 1 = 2 only if both face outward; a mirrored copy
                      // left inside out would bring the sum to 0.
                      MeshBuilder part;
                      part.Box({1, 1, 1}, Grey);
                      const Mesh cube = part.Build("cube");
                      b.Append(cube, {{3, 0, 0}});
                      b.Append(cube, Mirrored, Color{1, 0, 0, 1});
                  },
                  1.999f, 2.001f}),
    [](const testing::TestParamInfo<SolidCase>& param)
    {
        std::string name = param.param.name;
        for (char& c : name)
        {
            // GoogleTest allows only letters, digits and underscores in these names, so "placed
            // box" becomes "placed_box". The cast matters because isalnum is undefined for
            // negative char values.
            if (!std::isalnum(static_cast<unsigned char>(c)))
            {
                c = '_';
            }
        }
        return name;
    });

TEST(MeshBuilder, PlaneFacesUpAndPolygonsFaceAwayFromTheirInside)
{
    MeshBuilder builder;
    builder.Plane(2.0f, 3.0f, Grey);
    const Vector3 corners[3] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    // The last argument is a point inside, above the triangle, so facing away from it means facing
    // down.
    builder.Polygon(corners, 3, Grey, {0.3f, 1.0f, 0.3f});
    const Mesh mesh = builder.Build("flat");
    ExpectWellFormed(mesh);
    // Vertices keep the order of the calls: the front one belongs to the plane, the back one to
    // the polygon.
    EXPECT_EQ(mesh.vertices.front().normal, Vector3::Up());
    EXPECT_EQ(mesh.vertices.back().normal, (Vector3{0, -1, 0}));
}

TEST(MeshBuilder, DegenerateFacesAreDroppedAndColoursAreKeptAndTinted)
{
    MeshBuilder builder;
    builder.Triangle({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, Grey);
    // Zero width flattens four of the six faces to lines. The two 1 × 1 faces remain, at two
    // triangles each, and the collinear triangle above adds none.
    builder.Box({0, 1, 1}, Grey);
    EXPECT_EQ(builder.TriangleCount(), 4u) << "a box without width keeps only its two faces with area";

    MeshBuilder part;
    part.Box({1, 1, 1}, Color{0.5f, 1.0f, 0.2f, 1.0f});
    const Mesh cube = part.Build("cube");
    MeshBuilder merged;
    // The tint multiplies channel by channel: 0.5 × 0.5 = 0.25, 1.0 × 0.5 = 0.5, 0.2 × 1.0 = 0.2.
    merged.Append(cube, {}, Color{0.5f, 0.5f, 1.0f, 1.0f});
    const Mesh tinted = merged.Build("tinted");
    EXPECT_EQ(tinted.vertices.front().color, (Color{0.25f, 0.5f, 0.2f, 1.0f}));
    EXPECT_EQ(builder.Build("").name, "");
}

class SharedMeshes : public testing_support::WorldFixture
{
};

TEST_F(SharedMeshes, AreBuiltOncePerWorldAndHandedOutAsTheSameObject)
{
    int builds = 0;
    auto cube = [&](MeshBuilder& b)
    {
        // The count tells a cached mesh from an equal one built again.
        ++builds;
        b.Box({1, 1, 1}, Grey);
    };
    engine::SharedMesh first = MeshBuilder::Shared("Cube", cube);
    engine::SharedMesh second = MeshBuilder::Shared("Cube", cube);
    EXPECT_EQ(first, second);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(first->name, "Cube");
    EXPECT_EQ(MeshBuilder::SharedCount(), 1u);

    engine::World::Reset();
    // Looked up before the next Shared call, which would build the mesh anew and hide whether the
    // reset had removed it.
    EXPECT_EQ(MeshBuilder::FindShared("Cube"), nullptr);
    // The old mesh is still read through first, so a SharedMesh has to stay usable after its world
    // was reset.
    EXPECT_NE(MeshBuilder::Shared("Cube", cube)->Id(), first->Id());
    EXPECT_EQ(builds, 2);
}

} // namespace
