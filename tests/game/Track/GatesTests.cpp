// Gates: the horde is reported complete by the first zombie only, the level's end by the first unit
// only, with tagged bodies walked into a real trigger volume.

#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Generated/TagIds.h"
#include "Scripts/Events/EndOfLevelReachedEvent.h"
#include "Scripts/Events/GatesReachedByEnemyEvent.h"
#include "Scripts/Game/Level_Generation/Gates.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "support/WorldFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace
{

using engine::GameObject;

// Counts deliveries. The fixture binds both handlers to one instance by its address, so the tests
// read the totals straight from that object.
struct EndEvents
{
    int gatesReached = 0;
    int endReached = 0;
    void HandleGatesReached() { ++gatesReached; }
    void HandleEndReached() { ++endReached; }
};

// Builds the gates by hand, with no road or units: SetUp hooks up the counters first, then the
// volume and the Gates component.
class GatesTest : public testing_support::WorldFixture
{
protected:
    std::vector<engine::Subscription> subscriptions;
    void SetUp() override
    {
        WorldFixture::SetUp();
        subscriptions.push_back(game::PubSubManager::RegisterListener<game::GatesReachedByEnemyEvent>(
            game::Action::Bind<&EndEvents::HandleGatesReached>(&events)));
        subscriptions.push_back(game::PubSubManager::RegisterListener<game::EndOfLevelReachedEvent>(
            game::Action::Bind<&EndEvents::HandleEndReached>(&events)));

        GameObject* object = GameObject::Create("Gates");
        object->transform.SetPosition({0, 2, 24});
        auto* volume = object->AddComponent<engine::BoxCollider>();
        volume->isTrigger = true;
        // Centred on the object at z 24, the volume spans z 23.5 to 24.5. A body waiting at z 10
        // with radius 0.5 ends at 10.5, well outside it.
        volume->size = {10, 4, 1};
        gates = object->AddComponent<game::Gates>();
        gates->collider = volume;
    }

    // A body with `tag` waiting in front of the gates.
    static GameObject* MakeBody(std::string_view tag)
    {
        GameObject* body = GameObject::Create(std::string(tag));
        body->tag = std::string(tag);
        body->transform.SetPosition({0, 1, 10});
        body->AddComponent<engine::SphereCollider>()->radius = 0.5f;
        return body;
    }

    static void Walk(GameObject* body, float z)
    {
        // The body jumps to its new place instead of moving there; the frame that follows lets the
        // physics notice the overlap.
        body->transform.SetPosition({0, 1, z});
        RunFrames(1);
    }

    EndEvents events;
    game::Gates* gates = nullptr;
};

TEST_F(GatesTest, OnlyTheFirstZombieInTheGatesReportsTheHordeComplete)
{
    GameObject* first = MakeBody(game::TagIds::Enemy);
    GameObject* second = MakeBody(game::TagIds::Enemy);
    // One frame with both bodies outside, so that the later jump to z 24 counts as an entry.
    RunFrames(1);

    Walk(first, 24);
    EXPECT_EQ(events.gatesReached, 1);
    EXPECT_TRUE(gates->Triggered());
    Walk(second, 24);
    // Leaving and coming back is a fresh entry by the same body, and it must not report again.
    Walk(first, 10);
    Walk(first, 24);
    EXPECT_EQ(events.gatesReached, 1);
    EXPECT_EQ(events.endReached, 0);
}

TEST_F(GatesTest, TheFirstUnitThroughEndsTheLevelOnceAndSwitchesTheGatesOff)
{
    // A unit's detector volume carries no tag and reaches the gates before its body.
    GameObject* detector = MakeBody(game::TagIds::Untagged);
    GameObject* first = MakeBody(game::TagIds::Player);
    GameObject* second = MakeBody(game::TagIds::Player);
    RunFrames(1);

    Walk(detector, 24);
    // The untagged entry must neither end the level nor use up the one report meant for the first
    // unit.
    EXPECT_EQ(events.endReached, 0);
    Walk(first, 24);
    EXPECT_EQ(events.endReached, 1);
    EXPECT_FALSE(gates->collider->IsEnabled());
    // The collider is off by now, so the second unit gets no reaction and the count stays at 1.
    Walk(second, 24);
    EXPECT_EQ(events.endReached, 1);
    EXPECT_EQ(events.gatesReached, 0);
}

} // namespace
