// Zombies: the blow at the hit frame of the attack animation, the reward and the way back to the
// pool, and the choice of target as units fall.

#include "Corvel/Systems/CurrencySystem/GameCurrencyManager.h"
#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Scripts/Events/GatesReachedByEnemyEvent.h"
#include "Scripts/Events/LevelClearedEvent.h"
#include "Scripts/Game/Characters/Enemies/EnemyManager.h"
#include "Scripts/Game/Characters/Enemies/EnemyStates/AttackState.h"
#include "Scripts/Game/Characters/Enemies/EnemyStates/DieState.h"
#include "Scripts/Game/Characters/Enemies/EnemyStates/SearchingForTargetState.h"
#include "support/CasePrinting.h"
#include "tests/game/Zombies/HordeFixture.h"

#include <cmath>
#include <string>
#include <vector>

using game::AttackState;
using game::DieState;
using game::SearchingForTargetState;

namespace
{

using testing_support::PrintTo;

// Places zombies and units in a launched world, then either waits for the zombie's own state
// changes or calls Damage and Attack directly, and reads the outcome from health, currency, the
// horde list and the current state. Stat records are written before Launch, and in tests with a
// squad the units are placed before the zombie so that it has someone to find. Listeners are
// attached before the calls they should hear.
class ZombieLife : public testing_support::HordeFixture
{
protected:
    // Runs frames until the zombie is in State, at most `seconds`; whether it got there.
    template <class State> static bool RunUntilIn(const game::Zombie& zombie, float seconds)
    {
        // The state is tested before every frame, so a zombie already there costs no frame, and
        // once more after the loop, so arrival on the last frame counts. One second allows 60
        // frames.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f) && !IsIn<State>(zombie); ++frame)
        {
            RunFrames(1);
        }
        return IsIn<State>(zombie);
    }
};

TEST_F(ZombieLife, AZombieBesideAUnitStrikesItOnlyAtTheHitFrameOfItsAttack)
{
    // A stat line is a base and a gain per level: at level 1 a blow deals 7 + 1 = 8.
    WriteZombie({20.0f, 10.0f}, {7.0f, 1.0f});
    Launch();
    game::Unit* unit = MakeUnit({0.0f, 0.0f, 0.0f});
    game::Zombie* zombie = SpawnZombie({0.0f, 0.0f, 1.0f}, 1);

    ASSERT_TRUE(RunUntilIn<AttackState>(*zombie, 1.0f)) << "the first retarget finds the unit within reach";
    EXPECT_EQ(zombie->Target(), unit);
    EXPECT_TRUE(zombie->Animator()->GetBool("Is Attacking"));
    EXPECT_FLOAT_EQ(unit->Health(), 100.0f) << "nothing lands before the swing reaches its hit frame";

    // Every swing variant is at most 1.4 s long with its hit frame at half of it.
    RunFrames(60);
    // The number of blows is left open, so the loss need only be a multiple of 8. Zero is one too,
    // hence the separate check that something was lost.
    const float lost = 100.0f - unit->Health();
    ASSERT_GT(lost, 0.0f);
    EXPECT_FLOAT_EQ(std::fmod(lost, 8.0f), 0.0f) << "each blow deals the melee damage of level 1";
    EXPECT_TRUE(IsIn<AttackState>(*zombie)) << "it keeps swinging while the unit stays in reach";
}

struct BlowCase
{
    const char* name;
    float distance;
    bool zombieDead;
    bool hits;
};

class ZombieBlow : public ZombieLife, public ::testing::WithParamInterface<BlowCase>
{
};

TEST_P(ZombieBlow, LandsOnlyWithinReachAndNeverFromADeadZombie)
{
    const BlowCase& blow = GetParam();
    WriteZombie({20.0f, 0.0f}, {7.0f, 0.0f});
    Launch();
    game::Unit* unit = MakeUnit({0.0f, 0.0f, 0.0f});
    game::Zombie* zombie = SpawnZombie({0.0f, 0.0f, blow.distance});
    // The two living cases differ by 0.01 in distance, while a zombie walking at speed 3 covers
    // 0.05 in a frame. The target is therefore set after this frame, with no frame between it and
    // the blow.
    RunFrames(1);
    zombie->SetTarget(unit);
    if (blow.zombieDead)
    {
        // 100 exceeds its 20 health. The unit is 1.0 away, well inside the range of 1.5, so the
        // death alone accounts for the missing blow.
        zombie->Damage(100.0f);
    }

    zombie->Attack(); // the hit frame

    EXPECT_FLOAT_EQ(unit->Health(), blow.hits ? 93.0f : 100.0f);
    if (!blow.zombieDead && !blow.hits)
    {
        EXPECT_TRUE(IsIn<SearchingForTargetState>(*zombie)) << "a unit out of reach sends it searching";
    }
    if (blow.zombieDead)
    {
        EXPECT_TRUE(IsIn<DieState>(*zombie));
    }
}

INSTANTIATE_TEST_SUITE_P(Zombies, ZombieBlow,
                         ::testing::Values(BlowCase{"AtExactlyItsRange", 1.5f, false, true},
                                           BlowCase{"JustBeyondItsRange", 1.51f, false, false},
                                           BlowCase{"WhileDead", 1.0f, true, false}),
                         [](const ::testing::TestParamInfo<BlowCase>& blowCase)
                         { return blowCase.param.name; });

TEST_F(ZombieLife, DyingPaysTheBountyOnceLeavesTheHordeAndReturnsToThePoolTwoSecondsLater)
{
    WriteZombie({20.0f, 10.0f});
    Launch();
    game::Zombie* zombie = SpawnZombie({0.0f, 0.0f, 10.0f});
    RunFrames(2);
    const float earnedBefore = game::GameCurrencyManager::SessionCurrencyAmount();

    zombie->Damage(100.0f);
    zombie->Damage(100.0f); // a hit on the body pays nothing more

    EXPECT_FLOAT_EQ(game::GameCurrencyManager::SessionCurrencyAmount() - earnedBefore, Bounty);
    EXPECT_TRUE(game::EnemyManager::EnemySpawned().empty());
    EXPECT_TRUE(IsIn<DieState>(*zombie));
    EXPECT_FALSE(zombie->IsAlive());
    ASSERT_EQ(game::PoolingManager::PooledCount(game::ZombieTemplates::DeathEffect), 1);

    // 110 and then 125 frames are about 1.83 s and 2.08 s, one on each side of the two seconds.
    RunFrames(110);
    EXPECT_TRUE(zombie->GetGameObject().ActiveSelf()) << "the body lies for 2 s";
    RunFrames(15);
    EXPECT_FALSE(zombie->GetGameObject().ActiveSelf()) << "then it is back in its pool";

    // Placed again at level 2, the way the spawner does it.
    game::EnemyManager::AddEnemySpawned(zombie);
    // Follows the order in SpawnZombie. Level 2 gives 20 + 2 × 10 = 40 health.
    zombie->UpdateStats(2);
    zombie->ReInit();
    zombie->GetGameObject().SetActive(true);
    EXPECT_FLOAT_EQ(zombie->Health(), 40.0f);
    EXPECT_TRUE(zombie->IsAlive());
    EXPECT_TRUE(IsIn<SearchingForTargetState>(*zombie));
    const float scale = zombie->GetTransform().localScale.x;
    EXPECT_GE(scale, 0.9f);
    EXPECT_LE(scale, 1.1f);

    zombie->Damage(100.0f);
    EXPECT_FLOAT_EQ(game::GameCurrencyManager::SessionCurrencyAmount() - earnedBefore, 2.0f * Bounty)
        << "each life pays once";
}

struct DeathCount
{
    int heard = 0;
    void Died() { ++heard; }
};

TEST_F(ZombieLife, EveryDeathIsAnnouncedToTheWorldOnceHitsOnTheBodyAreNot)
{
    WriteZombie({20.0f, 0.0f});
    Launch();
    game::Zombie* first = SpawnZombie({0.0f, 0.0f, 10.0f});
    game::Zombie* second = SpawnZombie({2.0f, 0.0f, 10.0f});
    RunFrames(1);
    DeathCount deaths;
    // One subscription serves both zombies, since the event belongs to the class and not to an
    // instance.
    const engine::Subscription counting = game::Zombie::onAnyDie().Add<&DeathCount::Died>(&deaths);

    first->Damage(5.0f);
    EXPECT_EQ(deaths.heard, 0);
    first->Damage(100.0f);
    first->Damage(100.0f);
    second->Damage(100.0f);

    EXPECT_EQ(deaths.heard, 2);
}

TEST_F(ZombieLife, ABlowThatKillsItsTargetTurnsItToTheNearestRemainingUnitAndWithNoneItHasNoTarget)
{
    WriteZombie({20.0f, 0.0f}, {7.0f, 0.0f});
    Launch();
    // Made first, so that a zombie taking the first unit of the squad would choose wrongly: this
    // one is about 3.2 away, the other 1.2.
    game::Unit* farther = MakeUnit({3.0f, 0.0f, 0.0f});
    game::Unit* nearest = MakeUnit({0.0f, 0.0f, 0.0f});
    game::Zombie* zombie = SpawnZombie({0.0f, 0.0f, 1.2f});

    ASSERT_TRUE(RunUntilIn<AttackState>(*zombie, 1.0f));
    EXPECT_EQ(zombie->Target(), nearest) << "the nearest unit, not the first in the squad";

    // Leaves 5 health, less than the 7 of one blow. The other unit is beyond the range of 1.5, so
    // the zombie has to search again instead of swinging on.
    nearest->Damage(95.0f); // the next blow kills it
    ASSERT_TRUE(RunUntilIn<SearchingForTargetState>(*zombie, 2.0f));
    EXPECT_TRUE(nearest->IsDead());
    EXPECT_EQ(zombie->Target(), farther);

    farther->Damage(1000.0f);
    // This unit dies by a direct call and not by the zombie's blow, so the test allows just over
    // half a second for the zombie to notice.
    RunFrames(35); // one retarget
    EXPECT_EQ(zombie->Target(), nullptr);
    EXPECT_TRUE(IsIn<SearchingForTargetState>(*zombie));
}

// Both handlers write to one list, which is what makes their order comparable.
struct HeardOrder
{
    std::vector<std::string> heard;
    void Cleared() { heard.emplace_back("cleared"); }
    void Died() { heard.emplace_back("died"); }
};

TEST_F(ZombieLife, TheLastZombieAfterTheGatesClearsTheLevelBeforeItsDeathIsHeard)
{
    WriteZombie({20.0f, 0.0f});
    Launch();
    game::Zombie* zombie = SpawnZombie({0.0f, 0.0f, 10.0f});
    RunFrames(1);
    // Published before the kill, so the horde empties with the gates already reached. Both
    // listeners join afterwards, in time for what the death sets off.
    game::PubSubManager::Publish(game::GatesReachedByEnemyEvent{});
    HeardOrder order;
    engine::Subscription clearing = game::PubSubManager::RegisterListener<game::LevelClearedEvent>(
        game::Action::Bind<&HeardOrder::Cleared>(&order));
    engine::Subscription dying = zombie->onDie().Add<&HeardOrder::Died>(&order);

    zombie->Damage(100.0f);

    EXPECT_EQ(order.heard, (std::vector<std::string>{"cleared", "died"}));
}

} // namespace
