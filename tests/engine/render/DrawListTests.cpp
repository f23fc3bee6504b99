// The draw list the window builds every frame: one batch per shared mesh however many renderers use
// it, shadows only where asked for, and particles faded at the end of their lives.

#include "engine/core/GameObject.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshRenderer.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{

using engine::DrawList;
using engine::GameObject;
using engine::MeshRenderer;

// Each call returns a distinct mesh with the same geometry, so batches in these tests can differ
// by mesh identity alone.
std::shared_ptr<engine::Mesh> Triangle()
{
    auto mesh = std::make_shared<engine::Mesh>();
    for (engine::Vector3 corner :
         {engine::Vector3{0, 0, 0}, engine::Vector3{1, 0, 0}, engine::Vector3{0, 1, 0}})
    {
        engine::MeshVertex vertex;
        vertex.position = corner;
        mesh->vertices.push_back(vertex);
    }
    mesh->indices = {0, 1, 2};
    return mesh;
}

class DrawListTest : public testing_support::WorldFixture
{
protected:
    // The object has no parent, so its local position is also its world position. The returned
    // pointer is there for setting further fields; the caller does not delete it.
    MeshRenderer* Add(const engine::SharedMesh& mesh, engine::Vector3 position, bool shadow = false)
    {
        GameObject* object = GameObject::Create("Renderer");
        object->transform.localPosition = position;
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->mesh = mesh;
        renderer->castsBlobShadow = shadow;
        return renderer;
    }
};

TEST_F(DrawListTest, RenderersSharingAMeshBecomeOneBatchWhateverTheirOrder)
{
    // The order of creation matters: the expected batches follow mesh ids, which puts soldier
    // before zombie before tree, although a zombie is the first renderer added.
    auto soldier = Triangle();
    auto zombie = Triangle();
    auto tree = Triangle();
    const engine::SharedMesh order[] = {zombie, soldier, zombie, tree, zombie, soldier};
    for (int i = 0; i < 6; ++i)
    {
        Add(order[i], {static_cast<float>(i), 0, 0});
    }

    DrawList list;
    list.AddRenderers(engine::RenderWorld::Renderers());

    // ASSERT stops the test here on a wrong size, so the indexing below cannot run past the end.
    ASSERT_EQ(list.Batches().size(), 3u);
    ASSERT_EQ(list.Instances().size(), 6u);
    // Batches come in mesh id order; inside a batch the renderers keep their list order.
    EXPECT_EQ(list.Batches()[0].mesh, soldier.get());
    EXPECT_EQ(list.Batches()[1].mesh, zombie.get());
    EXPECT_EQ(list.Batches()[2].mesh, tree.get());
    // The two soldiers fill instances 0 and 1, so the zombies start at 2 and take three places.
    EXPECT_EQ(list.Batches()[1].first, 2u);
    EXPECT_EQ(list.Batches()[1].count, 3u);
    std::vector<float> zombieX;
    for (std::uint32_t i = 0; i < list.Batches()[1].count; ++i)
    {
        // Row 0, column 3 of the model matrix is the x translation, which Add took from the loop
        // index; zombies were added at 0, 2 and 4.
        zombieX.push_back(list.Instances()[list.Batches()[1].first + i].model(0, 3));
    }
    EXPECT_EQ(zombieX, (std::vector<float>{0, 2, 4}));
}

TEST_F(DrawListTest, BatchCountStaysFlatAsTheHordeGrows)
{
    // The meshes are held outside the loop, so they outlive each World::Reset and every horde
    // shares the same three.
    auto meshes = std::vector<engine::SharedMesh>{Triangle(), Triangle(), Triangle()};
    DrawList list;
    for (int horde : {50, 100, 400})
    {
        // Dropping the previous horde keeps the sizes from adding up: the second round must see
        // 100 renderers, not 150.
        engine::World::Reset();
        for (int i = 0; i < horde; ++i)
        {
            // The modulo interleaves the meshes, so neighbours never share one; 50 renderers split
            // into 17, 17 and 16.
            Add(meshes[static_cast<std::size_t>(i) % meshes.size()], {0, 0, static_cast<float>(i)});
        }
        list.Clear();
        list.AddRenderers(engine::RenderWorld::Renderers());
        EXPECT_EQ(list.Batches().size(), 3u) << horde << " renderers";
        EXPECT_EQ(list.Instances().size(), static_cast<std::size_t>(horde));
    }
}

TEST_F(DrawListTest, RenderersWithoutTrianglesAreSkippedAndShadowsComeOnlyWhereAsked)
{
    auto mesh = Triangle();
    // This renderer alone both has triangles and asks for a shadow. The null mesh and the empty
    // mesh below ask for one too, yet must yield neither an instance nor a shadow.
    Add(mesh, {1, 0, 2}, true)->blobShadowRadius = 0.7f;
    Add(mesh, {3, 0, 4}, false);
    Add(nullptr, {5, 0, 6}, true);
    Add(std::make_shared<engine::Mesh>(), {7, 0, 8}, true);

    DrawList list;
    list.AddRenderers(engine::RenderWorld::Renderers());

    EXPECT_EQ(list.Instances().size(), 2u);
    ASSERT_EQ(list.Shadows().size(), 1u);
    EXPECT_FLOAT_EQ(list.Shadows()[0].position.x, 1.0f);
    EXPECT_FLOAT_EQ(list.Shadows()[0].position.y, DrawList::ShadowLift);
    EXPECT_FLOAT_EQ(list.Shadows()[0].radius, 0.7f);
}

TEST_F(DrawListTest, FadingRenderersGetBatchesOfTheirOwnAfterTheOpaqueOnesAndInvisibleOnesNone)
{
    auto zombie = Triangle();
    auto tree = Triangle();
    Add(zombie, {0, 0, 0});
    // This shares its mesh with the opaque zombies, so a batch depends on transparency as well as
    // on the mesh.
    Add(zombie, {1, 0, 0})->tint.a = 0.5f;
    Add(tree, {2, 0, 0});
    Add(zombie, {3, 0, 0})->tint.a = 0.0f;
    Add(zombie, {4, 0, 0});

    DrawList list;
    list.AddRenderers(engine::RenderWorld::Renderers());

    ASSERT_EQ(list.Batches().size(), 3u);
    // Five renderers give four instances, because the one with alpha 0 is left out: two opaque
    // zombies, one tree and one fading zombie.
    EXPECT_EQ(list.Instances().size(), 4u);
    EXPECT_EQ(list.Batches()[0].mesh, zombie.get());
    EXPECT_EQ(list.Batches()[0].count, 2u);
    EXPECT_FALSE(list.Batches()[0].transparent);
    EXPECT_EQ(list.Batches()[1].mesh, tree.get());
    EXPECT_FALSE(list.Batches()[1].transparent);
    EXPECT_EQ(list.Batches()[2].mesh, zombie.get());
    EXPECT_EQ(list.Batches()[2].count, 1u);
    EXPECT_TRUE(list.Batches()[2].transparent);
}

TEST_F(DrawListTest, TheInstanceCarriesTheWholeTransformAndTheTint)
{
    GameObject* parent = GameObject::Create("Squad");
    parent->transform.localPosition = {10, 0, 0};
    parent->transform.localScale = {2, 2, 2};
    MeshRenderer* renderer = Add(Triangle(), {1, 0, 0});
    // Passing false keeps the local position (1, 0, 0) under the new parent, so the world position
    // changes.
    renderer->GetTransform().SetParent(&parent->transform, false);
    renderer->tint = {1, 0, 0, 1};

    DrawList list;
    list.AddRenderers(engine::RenderWorld::Renderers());

    ASSERT_EQ(list.Instances().size(), 1u);
    const engine::MeshInstance& instance = list.Instances()[0];
    // The parent's offset plus the scaled local position: 10 + 2 x 1 = 12. The scale itself shows
    // on the diagonal below.
    EXPECT_FLOAT_EQ(instance.model(0, 3), 12.0f);
    EXPECT_FLOAT_EQ(instance.model(0, 0), 2.0f);
    EXPECT_EQ(instance.tint, (engine::Color{1, 0, 0, 1}));
}

TEST_F(DrawListTest, ParticlesOfEnabledSystemsAreListedAndFadeAtTheEndOfTheirLives)
{
    GameObject* effect = nullptr;
    engine::ParticleSystem* sparks = nullptr;
    {
        engine::ConstructionScope scope;
        effect = GameObject::Create("Sparks");
        sparks = effect->AddComponent<engine::ParticleSystem>();
        // Playing on awake is switched off inside the scope, so the four particles emitted by hand
        // are all there are to count.
        sparks->playOnAwake = false;
        // Equal ends of the range give every particle a life of exactly one second, which the fade
        // arithmetic below relies on.
        sparks->startLifetime = {1.0f, 1.0f};
        sparks->startColor = {1, 0.5f, 0, 1};
    }
    sparks->Emit(4);
    ASSERT_EQ(engine::ParticleSystem::EnabledSystems().size(), 1u);

    DrawList list;
    list.AddParticles(engine::ParticleSystem::EnabledSystems());
    ASSERT_EQ(list.Particles().size(), 4u);
    EXPECT_FLOAT_EQ(list.Particles()[0].color.a, 1.0f);

    RunFrames(51); // 0.85 s: half of the last 30 % of their lives is left
    list.Clear();
    list.AddParticles(engine::ParticleSystem::EnabledSystems());
    ASSERT_EQ(list.Particles().size(), 4u);
    // With 0.15 s left of a 0.3 s fade, alpha is 0.5. One frame changes it by about 0.056, so the
    // tolerance of 0.02 would catch a fade that is a frame off.
    EXPECT_NEAR(list.Particles()[0].color.a, 0.5f, 0.02f);

    // Deactivating the object must take its system out of the list that AddParticles is fed from,
    // even though its particles have not yet expired.
    effect->SetActive(false);
    EXPECT_TRUE(engine::ParticleSystem::EnabledSystems().empty());
}

} // namespace
