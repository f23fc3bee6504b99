// Covers and their registry: covers join CoverList as a "Playable Area" volume moves over them and
// leave it as it moves on, the cover's unit hears first, and free covers are handed out once.

#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Generated/TagIds.h"
#include "Scripts/Events/AddCoverEvent.h"
#include "Scripts/Game/Cover/Cover.h"
#include "Scripts/Game/Cover/CoverManager.h"
#include "Scripts/Helpers/StaticManagerResetter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "support/CasePrinting.h"
#include "support/WorldFixture.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using engine::GameObject;
using game::Cover;
using game::CoverManager;
using testing_support::PrintTo;

// Turns the registry's references into plain pointers in list order, so that tests can compare
// both content and order.
std::vector<Cover*> Listed()
{
    std::vector<Cover*> covers;
    for (const engine::ObjectRef<Cover>& cover : CoverManager::CoverList())
    {
        covers.push_back(cover.Get());
    }
    return covers;
}

// Compares addresses only and never looks into the cover, so it can be asked from inside a
// notification about a cover that is on its way out.
bool IsListed(const Cover* cover)
{
    const std::vector<Cover*> covers = Listed();
    return std::find(covers.begin(), covers.end(), cover) != covers.end();
}

// Counts the registry's notifications.
struct ListChanges
{
    int count = 0;
    void HandleCoverListChange() { ++count; }
};

// Starts the cover registry for each test and counts its change notifications. Tests put covers on
// the list in two ways: through a moving playable area, which needs frames to run, or by
// publishing AddCoverEvent, which needs neither an area nor a frame.
class CoverTest : public testing_support::WorldFixture
{
protected:
    std::vector<engine::Subscription> subscriptions;

    void SetUp() override
    {
        WorldFixture::SetUp();
        CoverManager::Initialize();
        // The handle is kept because dropping it would end the subscription, and the counter would
        // stay at 0.
        subscriptions.push_back(
            CoverManager::onCoverListChange().Add<&ListChanges::HandleCoverListChange>(&changes));
    }

    // A cover spot with its trigger volume at z, optionally on a tile.
    static Cover* MakeCover(float z, engine::Transform* tile = nullptr)
    {
        engine::ConstructionScope scope;
        GameObject* object = GameObject::Create("Cover", tile);
        object->tag = std::string(game::TagIds::Cover);
        object->transform.SetPosition({0, 0, z});
        auto* volume = object->AddComponent<engine::BoxCollider>();
        volume->isTrigger = true;
        // The box reaches 0.5 to either side of the cover's z, and the raised centre puts it
        // between heights 0 and 2. The playable area spans -2 to 2 in height, so only z decides
        // whether the two touch.
        volume->size = {1, 2, 1};
        volume->center = {0, 1, 0};
        return object->AddComponent<Cover>();
    }

    // The battle rig's playable area: a trigger box 30 long whose centre is moved along z.
    static GameObject* MakePlayableArea(float z)
    {
        GameObject* area = GameObject::Create("Playable Area");
        area->tag = std::string(game::TagIds::Playable_Area);
        area->transform.SetPosition({0, 0, z});
        auto* volume = area->AddComponent<engine::BoxCollider>();
        volume->isTrigger = true;
        // With a length of 30 the area covers its centre's z plus and minus 15. The positions used
        // in the tests follow from this.
        volume->size = {10, 4, 30};
        return area;
    }

    // The area jumps to its new place, and the single frame afterwards lets the triggers notice
    // who entered and who left.
    static void MoveTo(GameObject* area, float z)
    {
        area->transform.SetPosition({0, 0, z});
        RunFrames(1);
    }

    ListChanges changes;
};

TEST_F(CoverTest, CoversJoinTheListInTheOrderTheAreaReachesThem)
{
    // Made in another order than the area reaches them.
    Cover* far = MakeCover(25);
    Cover* near = MakeCover(5);
    Cover* middle = MakeCover(15);
    // Centred at -30 the area ends at z = -15, short of every cover.
    GameObject* area = MakePlayableArea(-30);
    RunFrames(1);
    ASSERT_TRUE(Listed().empty());

    // The far edge moves to 10, then 20, then 30, and takes in the covers at 5, 15 and 25 one per
    // step. In the last step the near edge is at 0, so the first cover is still inside and all
    // three are listed, with one change raised for each.
    MoveTo(area, -5);
    MoveTo(area, 5);
    MoveTo(area, 15);
    EXPECT_THAT(Listed(), testing::ElementsAre(near, middle, far));
    EXPECT_EQ(changes.count, 3);
    EXPECT_FALSE(near->IsOccupied());
}

// Notes what the holder of a cover and the squad see when the cover stops counting.
struct LeaveWitness
{
    // The cover to watch. Each handler looks it up in the list at the moment it is called, so the
    // recorded text shows on which side of the removal the notification came.
    Cover* cover = nullptr;
    std::vector<std::string> seen;
    void HandleCoverInvalid()
    {
        seen.push_back(IsListed(cover) ? "invalid while listed" : "invalid after removal");
    }
    void HandleCoverListChange()
    {
        seen.push_back(IsListed(cover) ? "change while listed" : "change after removal");
    }
};

TEST_F(CoverTest, ACoverLeavingTheAreaIsInvalidatedWhileStillListedAndRemovedBeforeTheChange)
{
    Cover* cover = MakeCover(5);
    Cover* staying = MakeCover(28);
    // Covers z from 0 to 30, so the covers at 5 and 28 are both inside from the first frame on.
    GameObject* area = MakePlayableArea(15);
    RunFrames(1);
    ASSERT_THAT(Listed(), testing::ElementsAre(cover, staying));

    // The witness subscribes only after both covers have joined, so that it records nothing but
    // the departure.
    LeaveWitness witness{cover, {}};
    engine::Subscription invalidWitness =
        cover->onCoverInvalid.Add<&LeaveWitness::HandleCoverInvalid>(&witness);
    engine::Subscription changeWitness =
        CoverManager::onCoverListChange().Add<&LeaveWitness::HandleCoverListChange>(&witness);
    // The area now spans 15 to 45: the cover at 5 drops out and the one at 28 stays. Whoever holds
    // the cover hears first and still finds it on the list, while listeners to the list change
    // already find it gone.
    MoveTo(area, 30);
    EXPECT_THAT(witness.seen, testing::ElementsAre("invalid while listed", "change after removal"));
    EXPECT_THAT(Listed(), testing::ElementsAre(staying));
}

TEST_F(CoverTest, ACoverRemovedWithItsTileInsideTheAreaLeavesTheList)
{
    GameObject* tile = GameObject::Create("Tile");
    // The cover is a child of the tile, so destroying the tile takes the cover along although the
    // area never moves.
    Cover* cover = MakeCover(5, &tile->transform);
    MakePlayableArea(0);
    RunFrames(1);
    ASSERT_THAT(Listed(), testing::ElementsAre(cover));
    LeaveWitness witness{cover, {}};
    engine::Subscription invalidWitness =
        cover->onCoverInvalid.Add<&LeaveWitness::HandleCoverInvalid>(&witness);

    // The frame that follows lets the destruction take effect. The holder must still be told, and
    // while the cover is listed, just as when the area moves on.
    engine::World::Destroy(tile);
    RunFrames(1);
    EXPECT_TRUE(Listed().empty());
    EXPECT_THAT(witness.seen, testing::ElementsAre("invalid while listed"));
}

TEST_F(CoverTest, EveryFreeCoverIsHandedOutOnceThenThereIsNone)
{
    std::vector<Cover*> covers = {MakeCover(0), MakeCover(1), MakeCover(2)};
    for (Cover* cover : covers)
    {
        game::PubSubManager::Publish(game::AddCoverEvent{cover});
    }
    // Joining the list raised changes as well; from here on only the hand-outs count.
    changes.count = 0;

    std::vector<Cover*> handedOut;
    for (int i = 0; i < 3; ++i)
    {
        Cover* cover = CoverManager::GetCover();
        ASSERT_NE(cover, nullptr);
        EXPECT_TRUE(cover->IsOccupied());
        handedOut.push_back(cover);
    }
    // Compared without regard to order, because the pick among the free covers is random. What
    // matters is that none comes twice and none is left out.
    EXPECT_THAT(handedOut, testing::UnorderedElementsAreArray(covers));
    EXPECT_EQ(CoverManager::GetCover(), nullptr);
    EXPECT_EQ(changes.count, 3) << "an empty hand-out raises nothing";
    EXPECT_EQ(Listed().size(), 3u) << "handed-out covers stay listed until they leave the area";
}

struct HandOutCase
{
    const char* name;
    int covers;
    // Indices of the covers marked as taken before each hand-out.
    std::vector<int> occupied;
    int expected; // index of the cover handed out, -1 for none
};

class CoverHandOut : public CoverTest, public testing::WithParamInterface<HandOutCase>
{
};

TEST_P(CoverHandOut, GivesTheOnlyFreeCoverOrNoneRaisingOnlyForAHandOut)
{
    const HandOutCase& param = GetParam();
    std::vector<Cover*> covers;
    for (int i = 0; i < param.covers; ++i)
    {
        covers.push_back(MakeCover(static_cast<float>(i)));
        game::PubSubManager::Publish(game::AddCoverEvent{covers.back()});
    }
    // The cast happens only for indices of 0 and up, since -1 stands for no cover and becomes
    // null.
    Cover* expected = param.expected < 0 ? nullptr : covers[static_cast<std::size_t>(param.expected)];

    // Whatever the shared stream draws, an occupied cover is never the answer.
    for (std::uint32_t seed : {1u, 2u, 3u, 4u})
    {
        // Occupancy is set again for every seed, because the previous round's hand-out has
        // occupied the one free cover.
        for (std::size_t i = 0; i < covers.size(); ++i)
        {
            covers[i]->SetOccupied(
                std::count(param.occupied.begin(), param.occupied.end(), static_cast<int>(i)) > 0);
        }
        engine::Random::Shared().SetSeed(seed);
        // Cleared after the occupancy is set, so that only what GetCover raises is counted: one
        // change for a hand-out and none for a null answer.
        changes.count = 0;
        EXPECT_EQ(CoverManager::GetCover(), expected) << "seed " << seed;
        EXPECT_EQ(changes.count, expected ? 1 : 0) << "seed " << seed;
    }
}

// At most one cover is free in each case, so the answer is fixed whatever the seed. A free cover
// at either end of the list would show a pick that misses the first or last index, and the last
// case asks an empty list.
INSTANTIATE_TEST_SUITE_P(Covers, CoverHandOut,
                         testing::Values(HandOutCase{"TheLastOfThreeIsFree", 3, {0, 1}, 2},
                                         HandOutCase{"TheFirstOfThreeIsFree", 3, {1, 2}, 0},
                                         HandOutCase{"AllThreeOccupied", 3, {0, 1, 2}, -1},
                                         HandOutCase{"NoCoverInTheArea", 0, {}, -1}),
                         [](const testing::TestParamInfo<HandOutCase>& test) { return test.param.name; });

// A unit that asks for a cover when it hears of a change, as units without a cover do.
struct EagerUnit
{
    Cover* taken = nullptr;
    // Stays at -1 until the first call, and doubles as the mark that this unit has already asked.
    int occupiedWhenCalled = -1;
    void HandleCoverListChange()
    {
        // GetCover below raises the same change again, so this handler is entered a second time
        // before taken has been assigned. The count, already 0 or more by then, is what stops it
        // from asking again without end.
        if (taken || occupiedWhenCalled >= 0)
        {
            return;
        }
        // Must be stored before GetCover is called, both for the guard above and to count the
        // covers occupied before this unit takes its own.
        occupiedWhenCalled = static_cast<int>(
            std::count_if(CoverManager::CoverList().begin(), CoverManager::CoverList().end(),
                          [](const engine::ObjectRef<Cover>& cover) { return cover->IsOccupied(); }));
        taken = CoverManager::GetCover();
    }
};

TEST_F(CoverTest, AListenerAskingForACoverDuringAHandOutGetsAnotherOneBeforeTheCallerHasItsAnswer)
{
    for (int i = 0; i < 3; ++i)
    {
        game::PubSubManager::Publish(game::AddCoverEvent{MakeCover(static_cast<float>(i))});
    }
    changes.count = 0;
    EagerUnit other;
    // Subscribed after the three covers have joined, so the first change this unit hears is the
    // one from the caller's hand-out.
    engine::Subscription eager =
        CoverManager::onCoverListChange().Add<&EagerUnit::HandleCoverListChange>(&other);

    // The caller's cover is marked occupied, then the change is raised, and inside it the other
    // unit takes a second cover and raises a nested change. Only then does this call return, which
    // makes two changes and two different covers.
    Cover* mine = CoverManager::GetCover();
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(other.taken, nullptr);
    EXPECT_NE(mine, other.taken);
    EXPECT_TRUE(mine->IsOccupied()) << "the caller gets the cover that was taken for it";
    EXPECT_EQ(other.occupiedWhenCalled, 1) << "the caller's cover is already taken when listeners run";
    EXPECT_EQ(changes.count, 2);
}

TEST_F(CoverTest, ANewBattleStartsWithAnEmptyCoverList)
{
    // The scene's builder runs on loading and creates nothing but an object with the resetter, so
    // no cover of the new scene can hide an entry left from before.
    engine::SceneManager::Register(
        "Battle", 0, [] { GameObject::Create("State")->AddComponent<game::StaticManagerResetter>(); });
    game::PubSubManager::Publish(game::AddCoverEvent{MakeCover(0)});
    ASSERT_EQ(Listed().size(), 1u);

    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Battle"));
    EXPECT_TRUE(CoverManager::CoverList().empty());
}

} // namespace
