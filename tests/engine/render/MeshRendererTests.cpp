// The per-world list of renderers the window draws: enable order, and leaving it when disabled,
// deactivated or destroyed, so the window never draws a dead object.

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

using engine::GameObject;
using engine::MeshRenderer;
using engine::RenderWorld;

// Checks that the list from RenderWorld::Renderers follows components as they are enabled,
// disabled, deactivated and destroyed, and that World::Reset empties it. A separate test covers
// the id and version of a mesh.
class MeshRendererTest : public testing_support::WorldFixture
{
};

TEST_F(MeshRendererTest, ListsEnabledRenderersInEnableOrderAndDropsTheGoneOnes)
{
    auto* first = GameObject::Create("First")->AddComponent<MeshRenderer>();
    auto* second = GameObject::Create("Second")->AddComponent<MeshRenderer>();
    auto* third = GameObject::Create("Third")->AddComponent<MeshRenderer>();
    EXPECT_EQ(RenderWorld::Renderers(), (std::vector<MeshRenderer*>{first, second, third}));

    // Three ways out of the list: the component is disabled, its object deactivated, its object
    // destroyed. The pointer third dangles from here on.
    first->SetEnabled(false);
    second->GetGameObject().SetActive(false);
    engine::World::DestroyImmediate(&third->GetGameObject());
    EXPECT_TRUE(RenderWorld::Renderers().empty());

    // A returning renderer joins at the end instead of taking its old place, so bringing second
    // back first puts it ahead of first.
    second->GetGameObject().SetActive(true);
    first->SetEnabled(true);
    EXPECT_EQ(RenderWorld::Renderers(), (std::vector<MeshRenderer*>{second, first}));

    engine::World::Reset();
    EXPECT_TRUE(RenderWorld::Renderers().empty());
    EXPECT_FALSE(engine::Application::IsPresenting());
}

TEST(Mesh, EveryMeshHasItsOwnIdAndChangesRaiseItsVersion)
{
    engine::Mesh a;
    engine::Mesh b;
    EXPECT_NE(a.Id(), b.Id());
    a.MarkChanged();
    EXPECT_EQ(a.Version(), 1u);
}

} // namespace
