// ZombieDetector: which zombies a unit's volume lists, in which order, and how deaths and departures
// take them out, with stand-in zombies walked in and out of real trigger volumes.

#include "Scripts/Game/Cover/ZombieDetector.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/Cover/StandInZombie.h"
#include "support/WorldFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <vector>

namespace
{

using cover_testing::MakeZombie;
using cover_testing::StandInZombie;
using engine::Vector3;
using game::IEnemy;
using game::ZombieDetector;

// Counts one detector's notifications.
struct ChangeCounter
{
    int changes = 0;
    void HandleChange() { ++changes; }
};

class ZombieDetectorTest : public testing_support::WorldFixture
{
protected:
    std::vector<engine::Subscription> subscriptions;

    // A detector sphere of radius 2 at `position`, as units carry them, with its change counter.
    ZombieDetector* MakeDetector(Vector3 position, ChangeCounter& counter)
    {
        engine::ConstructionScope scope;
        engine::GameObject* object = engine::GameObject::Create("Detector");
        object->transform.SetPosition(position);
        auto* volume = object->AddComponent<engine::SphereCollider>();
        volume->isTrigger = true;
        volume->radius = 2.0f;
        auto* detector = object->AddComponent<ZombieDetector>();
        subscriptions.push_back(detector->onEnemyListChanged.Add<&ChangeCounter::HandleChange>(&counter));
        return detector;
    }

    static void Step() { RunFrames(1); }

    static std::vector<const IEnemy*> Listed(const ZombieDetector& detector)
    {
        std::vector<const IEnemy*> listed;
        for (const ZombieDetector::Entry& entry : detector.Enemies())
        {
            listed.push_back(entry.enemy.Get());
        }
        return listed;
    }

    static constexpr Vector3 Outside{0, 0, 20};
};

TEST_F(ZombieDetectorTest, ZombiesAreListedInOrderOfEntryAndTheFirstIsTheEarliestStillInside)
{
    ChangeCounter counter;
    ZombieDetector* detector = MakeDetector({}, counter);
    // Made in the other order than they arrive: the list follows arrival, not creation.
    StandInZombie* late = MakeZombie("Late", Outside);
    StandInZombie* early = MakeZombie("Early", Outside);
    Step();

    early->MoveTo({0, 0, 1});
    Step();
    late->MoveTo({0, 0, -1});
    Step();
    EXPECT_THAT(Listed(*detector), testing::ElementsAre(early, late));
    EXPECT_EQ(detector->FirstEnemy(), early);

    early->MoveTo(Outside);
    Step();
    EXPECT_THAT(Listed(*detector), testing::ElementsAre(late));
    EXPECT_EQ(detector->FirstEnemy(), late);
    EXPECT_EQ(counter.changes, 3);
    EXPECT_TRUE(early->onDie().Empty()) << "a zombie that left is no longer listened to";
}

TEST_F(ZombieDetectorTest, AZombieAlreadyDeadWhenItTouchesTheVolumeIsNotListedAndRaisesNothing)
{
    ChangeCounter counter;
    ZombieDetector* detector = MakeDetector({}, counter);
    StandInZombie* corpse = MakeZombie("Corpse", Outside);
    corpse->Kill();
    Step();

    corpse->MoveTo({});
    Step();
    EXPECT_TRUE(detector->Enemies().empty());
    EXPECT_EQ(detector->FirstEnemy(), nullptr);
    EXPECT_EQ(counter.changes, 0);

    corpse->MoveTo(Outside);
    Step();
    EXPECT_EQ(counter.changes, 0) << "leaving unlisted raises nothing either";
}

TEST_F(ZombieDetectorTest, AZombieThatLeftAndDiesLaterChangesNothing)
{
    ChangeCounter counter;
    ZombieDetector* detector = MakeDetector({}, counter);
    StandInZombie* zombie = MakeZombie("Zombie", {});
    Step();
    zombie->MoveTo(Outside);
    Step();
    ASSERT_EQ(counter.changes, 2);

    zombie->Kill();
    EXPECT_EQ(counter.changes, 2);
    EXPECT_TRUE(detector->Enemies().empty());
}

TEST_F(ZombieDetectorTest, AZombieDyingInsideTwoDetectorsIsPurgedFromBothEachRaisingItsOwnChange)
{
    // The melee and the shoot-range volume of one unit overlap; a second zombie stays alive.
    ChangeCounter meleeChanges;
    ChangeCounter shootChanges;
    ZombieDetector* melee = MakeDetector({}, meleeChanges);
    ZombieDetector* shootRange = MakeDetector({0, 0, 1}, shootChanges);
    StandInZombie* dying = MakeZombie("Dying", {0, 0, 0.5f});
    StandInZombie* survivor = MakeZombie("Survivor", {0, 0, 1});
    Step();
    ASSERT_EQ(melee->Enemies().size(), 2u);
    ASSERT_EQ(shootRange->Enemies().size(), 2u);

    dying->Kill();
    EXPECT_THAT(Listed(*melee), testing::ElementsAre(survivor));
    EXPECT_THAT(Listed(*shootRange), testing::ElementsAre(survivor));
    EXPECT_EQ(meleeChanges.changes, 3);
    EXPECT_EQ(shootChanges.changes, 3);
    EXPECT_TRUE(dying->onDie().Empty());

    // The body lies on inside the volumes: its leaving later changes nothing.
    dying->MoveTo(Outside);
    Step();
    EXPECT_EQ(meleeChanges.changes, 3);
}

TEST_F(ZombieDetectorTest, ADetectorSwitchedOffForgetsItsZombiesAndStartsAfreshWhenBackOn)
{
    // A unit taken off the field: its volumes are deactivated and hear no departures meanwhile.
    ChangeCounter counter;
    ZombieDetector* detector = MakeDetector({}, counter);
    StandInZombie* dying = MakeZombie("Dying", {});
    StandInZombie* wandering = MakeZombie("Wandering", {0, 0, 1});
    Step();
    ASSERT_EQ(counter.changes, 2);

    detector->GetGameObject().SetActive(false);
    Step();
    dying->Kill();
    wandering->MoveTo(Outside);
    Step();
    EXPECT_EQ(counter.changes, 2) << "an inactive detector tells its unit nothing";
    EXPECT_TRUE(dying->onDie().Empty());
    EXPECT_TRUE(wandering->onDie().Empty());

    detector->GetGameObject().SetActive(true);
    Step();
    EXPECT_TRUE(detector->Enemies().empty()) << "the zombie that walked off meanwhile is not kept";
    wandering->MoveTo({});
    Step();
    EXPECT_THAT(Listed(*detector), testing::ElementsAre(wandering));
}

} // namespace
