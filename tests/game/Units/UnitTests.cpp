// The squad unit's decisions: covers, targets, shooting within range, melee blows and the final run.
#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Scripts/Events/AddCoverEvent.h"
#include "Scripts/Events/GatesReachedByEnemyEvent.h"
#include "Scripts/Events/LevelClearedEvent.h"
#include "Scripts/Game/Characters/Enemies/EnemyManager.h"
#include "Scripts/Game/Cover/Cover.h"
#include "Scripts/Game/Cover/CoverManager.h"
#include "Scripts/Game/Weapons/Weapon.h"
#include "engine/core/World.h"
#include "support/CasePrinting.h"
#include "tests/game/Zombies/HordeFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

using game::Cover;
using game::Unit;
using testing_support::PrintTo;

// Each test starts from a launched game with one zombie record and an initialised cover manager,
// then adds its units, covers and zombies through the helpers below. The tests read results
// through the unit's state, target and cover.
class UnitDecisions : public testing_support::HordeFixture
{
protected:
    // The order matters: the zombie is written before Launch(), and the cover manager is
    // initialised after it but before a test calls AddCover().
    void SetUp() override
    {
        HordeFixture::SetUp();
        WriteZombie({1000.0f, 0.0f});
        Launch();
        game::CoverManager::Initialize();
    }

    // Publishing the event is what offers the cover to the squad. The hand-out happens inside
    // Publish(), so a test can check a unit's Cover() right after this returns, without running a
    // frame.
    static Cover* AddCover(engine::Vector3 position)
    {
        engine::ConstructionScope scope;
        engine::GameObject* object = engine::GameObject::Create("Cover");
        object->transform.SetPosition(position);
        auto* cover = object->AddComponent<Cover>();
        game::PubSubManager::Publish(game::AddCoverEvent{cover});
        return cover;
    }

    // Counts the list entries whose cover still exists and is taken. Get() is tested first, so an
    // entry without a cover counts as 0 and is not dereferenced.
    static int OccupiedCovers()
    {
        int occupied = 0;
        for (const auto& cover : game::CoverManager::CoverList())
        {
            occupied += cover.Get() && cover->IsOccupied() ? 1 : 0;
        }
        return occupied;
    }

    // A zombie in the battle area, a possible target.
    static game::Zombie* Horde(engine::Vector3 position)
    {
        game::Zombie* zombie = SpawnZombie(position);
        // The melee test leaves this registration out by calling SpawnZombie() directly.
        game::EnemyManager::AddEnemy(zombie);
        return zombie;
    }

    // A unit carrying a plain gun of `range`.
    static Unit* Gunner(engine::Vector3 position, float range)
    {
        // The weapon sits on a child object of the unit, and its range is set before the unit
        // receives it. Init() runs last, when the weapon is in place, and takes the first unit
        // record, so at least one record must be loaded.
        engine::GameObject* object = engine::Templates::Instantiate(game::UnitManager::unitBase());
        object->transform.SetPosition(position);
        auto* unit = object->GetComponent<Unit>();
        engine::GameObject* gun = engine::GameObject::Create("Gun", &object->transform);
        auto* weapon = gun->AddComponent<game::Weapon>();
        weapon->range = range;
        unit->SetWeapon(weapon);
        unit->Init(game::UnitManager::UnitDataArray().front(), false);
        return unit;
    }

    // Compares pointers: the unit is in a state when its current state is the very object that
    // GetState() returns for that type.
    template <class State> static bool IsIn(const Unit& unit)
    {
        return unit.CurrentStateInfo() == unit.GetState<State>();
    }
};

TEST_F(UnitDecisions, ACoverGoesToTheEarliestCoverlessUnitAndOnlyOneToEachUnit)
{
    std::vector<Unit*> squad = {MakeUnit({-2, 0, 0}), MakeUnit({0, 0, 0}), MakeUnit({2, 0, 0})};
    for (Unit* unit : squad)
    {
        EXPECT_TRUE(IsIn<game::ShootNoCoverState>(*unit)) << "no cover is registered";
    }

    // The middle unit stands nearest to this cover (30 against about 30.07 for its neighbours),
    // yet the first one made gets it, so the order of the squad decides and not the distance.
    Cover* cover = AddCover({0, 0, 30});
    EXPECT_EQ(squad[0]->Cover(), cover);
    EXPECT_EQ(squad[1]->Cover(), nullptr);
    EXPECT_EQ(squad[2]->Cover(), nullptr);
    // The cast truncates: 2.1f * 60.0f lands just below 126, so 125 frames run, enough for the
    // delayed run to begin.
    RunFrames(static_cast<int>(2.1f * 60.0f));
    EXPECT_TRUE(IsIn<game::RunToCoverState>(*squad[0])) << "the run starts after its delay";
    EXPECT_TRUE(IsIn<game::ShootNoCoverState>(*squad[1]));
    EXPECT_TRUE(IsIn<game::ShootNoCoverState>(*squad[2]));

    // A unit that takes a cover while others are free takes that one only: the hand-out it causes
    // does not make it ask again.
    AddCover({-3, 0, 30});
    AddCover({3, 0, 30});
    AddCover({6, 0, 30});
    AddCover({9, 0, 30});
    EXPECT_NE(squad[1]->Cover(), nullptr);
    EXPECT_NE(squad[2]->Cover(), nullptr);
    // Five covers are registered by now, the first one and the four just added, for three units.
    EXPECT_EQ(OccupiedCovers(), 3) << "one cover each, the last two stay free";
    // No cover is published here, so the new unit has to find one among those already registered.
    Unit* late = MakeUnit({4, 0, 0});
    EXPECT_NE(late->Cover(), nullptr);
    EXPECT_TRUE(late->Cover()->IsOccupied());
    EXPECT_EQ(OccupiedCovers(), 4) << "one cover stays free for the next unit";
}

TEST_F(UnitDecisions, AUnitFollowsOneTargetAtATimeAndWaitsOnceForTheNext)
{
    Unit* unit = Gunner({0, 0, 0}, 50.0f);
    EXPECT_TRUE(unit->IsWaitingForEnemy());
    // With no zombie around, repeated requests must leave the unit waiting as before.
    unit->SwitchTarget();
    unit->SwitchTarget();
    EXPECT_TRUE(unit->IsWaitingForEnemy());

    game::Zombie* near = Horde({1, 0, 10});
    game::Zombie* far = Horde({0, 0, 20});
    // Both zombies are inside the range of 50, at about 10.05 and 20, and the nearer one is
    // expected as the target.
    RunFrames(2);
    EXPECT_EQ(unit->CurrentTarget(), near) << "the waiting routine retargets once a zombie is there";
    EXPECT_FALSE(unit->IsWaitingForEnemy());
    EXPECT_EQ(unit->Weapon()->AimTarget(), near);
    // Taken while the unit already follows the near zombie, so this count includes the unit's
    // subscription and the far one does not. That is why the far count must later grow by exactly
    // one.
    const std::size_t nearListeners = near->onDie().Count();
    const std::size_t farListeners = far->onDie().Count();

    // Asking again with the same zombies keeps one subscription to the one target.
    unit->SwitchTarget();
    unit->SwitchTarget();
    EXPECT_EQ(near->onDie().Count(), nearListeners);

    // No frame runs between the death and the checks, so the switch has to happen within this
    // call, through the zombie's onDie event.
    near->Damage(5000.0f);
    EXPECT_EQ(unit->CurrentTarget(), far) << "the next target at once";
    EXPECT_EQ(far->onDie().Count(), farListeners + 1);
    EXPECT_EQ(unit->Weapon()->AimTarget(), far);
}

struct Hits
{
    int count = 0;
    void HandleTakeDamage() { ++count; }
};

TEST_F(UnitDecisions, AZombieInMeleeReachTakesOneBlowOfTheUnitsMeleeDamageEveryIntervalAndNoMore)
{
    Unit* unit = MakeUnit({0, 0, 0});
    game::Zombie* zombie = SpawnZombie({0, 0, 1});
    Hits hits;
    engine::Subscription hitting = zombie->onTakeDamage.Add<&Hits::HandleTakeDamage>(&hits);
    // Stepping one frame at a time stops at the frame in which the fight begins, so the frame
    // counts below are measured from there. The limit of 30 ends the loop if the unit does not
    // start to fight.
    for (int frame = 0; frame < 30 && !IsIn<game::MeleeFightState>(*unit); ++frame)
    {
        RunFrames(1);
    }
    ASSERT_TRUE(IsIn<game::MeleeFightState>(*unit));
    const float before = zombie->Health();

    RunFrames(45); // under one interval
    EXPECT_EQ(hits.count, 0);
    // 45 + 85 = 130 frames since the fight began. Two blows fit only if the first comes after a
    // full interval and not on entering the state.
    RunFrames(85); // past the second blow, short of the third
    EXPECT_EQ(hits.count, 2);
    EXPECT_FLOAT_EQ(before - zombie->Health(), 2.0f * unit->Stats().MeleeDamage);
    // The handler is removed by hand while hits is still alive, since the event refers to it by
    // address.
    zombie->onTakeDamage.Remove<&Hits::HandleTakeDamage>(&hits);
}

struct RangeCase
{
    const char* name;
    float beyondRange; // how far the target stands beyond the weapon's range
    bool fires;
};

class UnitTrigger : public UnitDecisions, public testing::WithParamInterface<RangeCase>
{
};

TEST_P(UnitTrigger, IsHeldExactlyWhileTheTargetIsWithinTheWeaponsRange)
{
    const RangeCase& range = GetParam();
    Unit* unit = Gunner({0, 0, 0}, 10.0f);
    RunFrames(1);
    ASSERT_TRUE(IsIn<game::ShootNoCoverState>(*unit));
    // At a distance of 8 the zombie is inside the initial range of 10, so the unit picks it as
    // target before the range is changed.
    Horde({0, 0, 8});
    RunFrames(2);
    ASSERT_NE(unit->CurrentTarget(), nullptr);
    unit->SetState<game::ShootState>();
    const float distance =
        engine::Vector3::Distance(unit->GetTransform().Position(), unit->CurrentTarget()->Position());
    // The range is moved instead of the zombie, using the distance measured now. At a distance of
    // 8, the cases give ranges of 8, 7.99 and 13; the first must fire, so the limit itself counts
    // as within range.
    unit->Weapon()->range = distance - range.beyondRange;
    game::ShootState* shoot = unit->GetState<game::ShootState>();
    // Called directly, since running a frame could move the zombie and spoil the exact distance.
    shoot->OnStateUpdate();
    EXPECT_EQ(unit->Weapon()->IsTriggerPressed(), range.fires);

    // Leaving the state releases the trigger.
    unit->SetState<game::WaitingForReviveState>();
    EXPECT_FALSE(unit->Weapon()->IsTriggerPressed());
}

INSTANTIATE_TEST_SUITE_P(Range, UnitTrigger,
                         testing::Values(RangeCase{"AtExactlyTheRange", 0.0f, true},
                                         RangeCase{"JustBeyondTheRange", 0.01f, false},
                                         RangeCase{"WellWithin", -5.0f, true}),
                         [](const testing::TestParamInfo<RangeCase>& rangeCase)
                         { return std::string(rangeCase.param.name); });

TEST_F(UnitDecisions, AfterTheLevelIsClearedTheUnitRunsOnWhateverHappens)
{
    Unit* unit = MakeUnit({0, 0, 0});
    AddCover({0, 0, 30});
    unit->SwitchTarget(); // asked again while it already waits for a zombie
    unit->SwitchTarget();
    game::PubSubManager::Publish(game::LevelClearedEvent{});
    ASSERT_NE(unit->CurrentStateInfo(), nullptr);
    // Kept to show at the end that the unit is still in this same state object.
    const game::State* gates = unit->CurrentStateInfo();
    EXPECT_EQ(dynamic_cast<const game::RunThroughGatesState*>(gates) != nullptr, true);

    RunFrames(static_cast<int>(2.1f * 60.0f)); // the delayed run to the cover would be due
    // The request must have no effect: neither it, nor a new zombie, nor heavy damage may take the
    // unit out of the run.
    unit->SetState<game::MeleeFightState>();
    Horde({0, 0, 10});
    RunFrames(2);
    EXPECT_EQ(unit->CurrentTarget(), nullptr) << "no waiting routine is left to retarget";
    unit->Damage(5000.0f);
    EXPECT_EQ(unit->CurrentStateInfo(), gates);
}

// The gates reached again with no zombie left to wait for (the debug option completing a level that
// was already cleared) tell the unit a second time that the level is cleared while it runs through.
TEST_F(UnitDecisions, ReachingTheGatesAgainKeepsTheUnitRunningThroughThem)
{
    Unit* unit = MakeUnit({0, 0, 0});
    game::PubSubManager::Publish(game::GatesReachedByEnemyEvent{});
    ASSERT_NE(dynamic_cast<const game::RunThroughGatesState*>(unit->CurrentStateInfo()), nullptr);

    game::PubSubManager::Publish(game::GatesReachedByEnemyEvent{});
    // Read again after the second event, so the later comparison holds even if that event replaced
    // the state object.
    const game::State* gates = unit->CurrentStateInfo();
    EXPECT_NE(dynamic_cast<const game::RunThroughGatesState*>(gates), nullptr);
    RunFrames(2);
    unit->SetState<game::MeleeFightState>();
    EXPECT_EQ(unit->CurrentStateInfo(), gates) << "the run through the gates is still final";

    // A third time, then the unit goes with its scene while it runs: its registration goes with it.
    game::PubSubManager::Publish(game::GatesReachedByEnemyEvent{});
    EXPECT_NE(dynamic_cast<const game::RunThroughGatesState*>(unit->CurrentStateInfo()), nullptr);
    engine::World::DestroyImmediate(&unit->GetGameObject());
    // With the unit destroyed, the event must find no handler of it left; the next check confirms
    // that no subscriber to the cleared level remains.
    game::PubSubManager::Publish(game::GatesReachedByEnemyEvent{});
    EXPECT_FALSE(game::PubSubManager::HasPlainEntry<game::LevelClearedEvent>());
}

} // namespace
