// Characters: damage and death with the battle's damage tally, revival of pooled zombies, stats from
// settings records (a wounded unit keeps its health fraction across an upgrade), the per-frame state
// update, and the random animation variant of a model.

#include "Corvel/Systems/UpgradesSystem/UpgradeSettings.h"
#include "Scripts/Game/Characters/AnimatorVariants.h"
#include "Scripts/Game/Characters/Character.h"
#include "Scripts/Game/Characters/DPSCounter.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/Templates.h"
#include "engine/core/Log.h"
#include "support/BattleFixture.h"
#include "support/CasePrinting.h"
#include "support/TestZombie.h"

#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <vector>

using testing_support::MakeTestZombie;
using testing_support::TestZombie;

namespace
{

using testing_support::PrintTo;

// Target for event subscriptions, which call Count through a pointer to this object. It has to
// outlive them, so tests declare the counter first and the subscription after it.
struct Counter
{
    int calls = 0;
    void Count() { ++calls; }
};

// --- Damage -------------------------------------------------------------------------------------------

struct DamageCase
{
    // A full sentence for the failure output. The suite below passes no name generator, so these
    // names do not have to be valid test names; the cases are numbered instead.
    const char* name;
    float health;
    std::vector<float> hits;
    float healthAfter;
    float tally;
    int takeDamage;
    int deaths;
};

class CharacterDamage : public testing_support::BattleFixture, public testing::WithParamInterface<DamageCase>
{
};

TEST_P(CharacterDamage, TakesHealthCountsOnlyWhatItAbsorbedAndDiesOnce)
{
    const DamageCase& damage = GetParam();
    TestZombie* zombie = MakeTestZombie("Zombie", {0, 0, 0}, damage.health);
    Counter hits;
    Counter deaths;
    // Held in locals declared after the counters, so they are destroyed before the objects they
    // point at.
    engine::Subscription hitting = zombie->onTakeDamage.Add<&Counter::Count>(&hits);
    engine::Subscription dying = zombie->onDie().Add<&Counter::Count>(&deaths);

    for (float hit : damage.hits)
    {
        zombie->Damage(hit);
    }
    EXPECT_FLOAT_EQ(zombie->Health(), damage.healthAfter);
    EXPECT_FLOAT_EQ(game::DPSCounter::damageDealt(), damage.tally);
    EXPECT_EQ(hits.calls, damage.takeDamage);
    EXPECT_EQ(deaths.calls, damage.deaths);
    EXPECT_EQ(zombie->IsDead(), damage.deaths > 0);
}

// A hit of 25 on 10 health adds 10 to the tally, not 25. Hits of 4 and 6 add up to exactly 10 and
// kill on the second. A hit on a dead zombie still raises onTakeDamage, hence two calls for {25,
// 5}, but leaves tally and deaths unchanged.
INSTANTIATE_TEST_SUITE_P(
    Hits, CharacterDamage,
    testing::Values(DamageCase{"an overkill counts only the health that was left", 10, {25}, 0, 10, 1, 1},
                    DamageCase{"a hit of exactly the health left kills", 10, {4, 6}, 0, 10, 2, 1},
                    DamageCase{
                        "a hit after death counts nothing and does not kill again", 10, {25, 5}, 0, 10, 2, 1},
                    DamageCase{"a wound leaves the rest", 10, {4}, 6, 4, 1, 0}));

// --- Death and revival ----------------------------------------------------------------------------------

class CharacterLife : public testing_support::BattleFixture
{
protected:
    // A pooled zombie as the spawner finds it: an inactive copy whose creation steps have not run,
    // with its agent and its record authored on the template.
    TestZombie* MakePooledZombie()
    {
        // Each pair is a base value and a step per level, for health, movement speed and melee
        // damage. Health is 20 at level 0, 30 at level 1 and 50 at level 3. The record is written
        // before it is loaded on the next line.
        WriteStats("Zombies/Small", {20.0f, 10.0f}, {2.0f, 0.5f}, {3.0f, 1.0f});
        auto* settings = engine::Assets::Load<game::CharacterSettings>("Character Settings/Zombies/Small");
        // The lambda keeps its own copy of the `settings` pointer, because it runs when the
        // template is instantiated, after this function's locals may be gone.
        engine::Templates::Register(
            "Test Zombie",
            [settings]
            {
                TestZombie* zombie = MakeTestZombie("Zombie", {0, 0, 0});
                auto* agent = zombie->GetGameObject().AddComponent<engine::NavMeshAgent>();
                zombie->agent = agent;
                zombie->characterSettings = settings;
                zombie->SetAnimator(zombie->GetGameObject().AddComponent<engine::Animator>());
                return &zombie->GetGameObject();
            });
        return engine::Templates::InstantiateInactive("Test Zombie")->GetComponent<TestZombie>();
    }
};

TEST_F(CharacterLife, DyingStopsTheAgentSetsTheDeathFlagAndReviveUndoesItWithoutHealing)
{
    TestZombie* zombie = MakePooledZombie();
    zombie->GetGameObject().SetActive(true);
    // Level 0 gives 20 health, so the 25 damage that follows is certain to kill.
    zombie->UpdateStats(0);
    zombie->Damage(25.0f);
    ASSERT_TRUE(zombie->IsDead());
    EXPECT_FALSE(zombie->Agent()->IsEnabled());
    EXPECT_TRUE(zombie->Animator()->GetBool(game::Character::IsDeadParameter()));

    // Undoes the three effects of death: the dead state, the disabled agent and the animator flag.
    // Health stays at 0, so a revived zombie also needs UpdateStats with a level before it can
    // take a hit again.
    zombie->ReInit();
    EXPECT_FALSE(zombie->IsDead());
    EXPECT_TRUE(zombie->Agent()->IsEnabled());
    EXPECT_FALSE(zombie->Animator()->GetBool("IsDead"));
    EXPECT_FLOAT_EQ(zombie->Health(), 0.0f) << "health comes back with UpdateStats(level)";
}

TEST_F(CharacterLife, StatsOfALevelRefillAWoundedPooledZombieBeforeItsCreationStepsRan)
{
    TestZombie* zombie = MakePooledZombie();
    // The copy has not been activated, so this has to work from the authored record and agent
    // alone. Level 1 gives 20 + 10 = 30 health, and 12 damage leaves 18.
    zombie->UpdateStats(1);
    zombie->Damage(12.0f);
    ASSERT_FLOAT_EQ(zombie->Health(), 18.0f);

    zombie->UpdateStats(3); // the spawner places it again, stronger
    // Full health for level 3, 20 + 3 * 10 = 50. The wounded fraction 18 / 30 is not carried over,
    // unlike an upgrade of a unit. Speed is 2 + 3 * 0.5 = 3.5 and has to reach the agent too, and
    // melee damage is 3 + 3 * 1 = 6.
    EXPECT_FLOAT_EQ(zombie->Health(), 50.0f);
    EXPECT_FLOAT_EQ(zombie->Stats().MaxHealth, 50.0f);
    EXPECT_FLOAT_EQ(zombie->Stats().MovementSpeed, 3.5f);
    EXPECT_FLOAT_EQ(zombie->Stats().MeleeDamage, 6.0f);
    EXPECT_FLOAT_EQ(zombie->Agent()->speed, 3.5f);
}

// --- Stats of a unit across upgrades ---------------------------------------------------------------------

class UnitStats : public testing_support::BattleFixture
{
protected:
    void SetUp() override
    {
        BattleFixture::SetUp();
        // The stats and the roster entry that points to them are written before Launch, so the
        // game starts with this unit in its roster.
        WriteStats("Units/Gunner", {100.0f, 20.0f}, {3.0f, 0.5f}, {5.0f, 1.0f}, true);
        WriteRosterEntry("0_Gunner", "Units/Gunner");
        Launch();
    }
    // Each unit made here is set up from the same first roster entry, so one upgrade of that
    // record concerns all of them.
    static game::Unit* MakeUnit()
    {
        auto* unit =
            engine::Templates::Instantiate(game::UnitManager::unitBase())->GetComponent<game::Unit>();
        unit->Init(game::UnitManager::UnitDataArray().front(), false);
        return unit;
    }
    // The tests upgrade the record returned here and expect living units to follow. That works
    // only if Load hands out the same shared record the units listen to, not a fresh copy.
    static game::UpgradeSettings* Upgrade(const std::string& key)
    {
        return engine::Assets::Load<game::UpgradeSettings>(UpgradePath(key));
    }
};

TEST_F(UnitStats, AWoundedUnitKeepsItsFractionOfHealthWhenItsHealthIsUpgraded)
{
    game::Unit* unit = MakeUnit();
    ASSERT_FLOAT_EQ(unit->Health(), 100.0f);
    unit->Damage(50.0f);

    Upgrade("Units/Gunner Health")->IncrementUpgrade(false); // 100 -> 120
    // The unit was at 50 of 100, a fraction of one half, and half of the new 120 is 60.
    EXPECT_FLOAT_EQ(unit->Health(), 60.0f);
    EXPECT_FLOAT_EQ(unit->Stats().MaxHealth, 120.0f);

    Upgrade("Units/Gunner Speed")->IncrementUpgrade(false); // any upgrade of the record refreshes all
    EXPECT_FLOAT_EQ(unit->Stats().MovementSpeed, 3.5f);
    EXPECT_FLOAT_EQ(unit->Agent()->speed, 3.5f);
    // The refresh after the speed upgrade covers health too. With the fraction kept at one half it
    // stays at 60, so an upgrade of another stat does not heal.
    EXPECT_FLOAT_EQ(unit->Health(), 60.0f);
}

TEST_F(UnitStats, AnUpgradeRefreshesADeadUnitThatStaysDeadAndNoLongerReachesADestroyedOne)
{
    game::Unit* dead = MakeUnit();
    game::Unit* destroyed = MakeUnit();
    dead->Damage(500.0f);
    // Destroyed at once rather than at the end of a frame, so the upgrade below runs when the unit
    // is already gone.
    engine::World::DestroyImmediate(&destroyed->GetGameObject());

    Upgrade("Units/Gunner Health")->IncrementUpgrade(false); // would touch a freed unit if it still listened
    EXPECT_TRUE(dead->IsDead());
    EXPECT_FLOAT_EQ(dead->Stats().MaxHealth, 120.0f);
    EXPECT_FLOAT_EQ(dead->Health(), 120.0f) << "the stats refresh, but the unit stays dead";
}

// --- The current state's update
// ------------------------------------------------------------------------------

struct Ticking : game::State
{
    using State::State;
    // Public, so the test can read how often the character ran this state.
    int updates = 0;
    void OnStateUpdate() override { ++updates; }
};

// Registers Ticking as its only state but does not enter it, so the character starts without a
// current state.
struct TickingCharacter : game::Character
{
    void InitStateDictionary() override { AddState<Ticking>(*this); }
};

TEST_F(CharacterLife, EveryFrameRunsTheCurrentStatesUpdateAndNothingWithoutAState)
{
    auto* character = engine::GameObject::Create("Ticker")->AddComponent<TickingCharacter>();
    // Frames without a state have to pass without touching a null state.
    RunFrames(2); // no state yet
    character->SetState<Ticking>();
    RunFrames(3);
    // Exactly 3: neither the two earlier frames nor SetState itself runs an update.
    EXPECT_EQ(character->GetState<Ticking>()->updates, 3);
}

// --- Animator variants -------------------------------------------------------------------------------------

TEST_F(CharacterLife, EachCopyOfAModelPlaysOneOfItsVariantsAndStartsFromItsDefaults)
{
    // Registers the asset type before the first Load, so that the files written below, marked
    // "AnimatorController", can be read as controllers.
    engine::AnimatorController::Register();
    std::vector<const engine::AnimatorController*> variants;
    for (const char* name : {"Walk A", "Walk B", "Walk C"})
    {
        Write(
            std::string("Animation/") + name,
            nlohmann::json{{"type", "AnimatorController"},
                           {"parameters", {{{"name", "Forward Speed"}, {"type", "float"}, {"default", 0.0}}}},
                           {"states", {{{"name", "Walk"}, {"clip", name}, {"length", 1.0}, {"loop", true}}}}}
                .dump());
        variants.push_back(
            engine::Assets::Load<engine::AnimatorController>(std::string("Animation/") + name));
        ASSERT_TRUE(variants.back());
    }
    // Builds one copy of the model inside a construction scope. The chooser's fields are filled
    // only after AddComponent, so its choice has to wait for them. The scope ends with the lambda,
    // and the caller checks the result at once, without running a frame.
    auto makeCopy = [&variants]
    {
        engine::ConstructionScope scope;
        engine::GameObject* model = engine::GameObject::Create("Model");
        auto* animator = model->AddComponent<engine::Animator>();
        // Differs from the controllers' default of 0, so the check in the loop can tell a rebound
        // animator from one that kept its old values.
        animator->SetFloat("Forward Speed", 4.0f);
        auto* chooser = model->AddComponent<game::AnimatorVariants>();
        chooser->animator = animator;
        chooser->variants = variants;
        return animator;
    };
    std::set<const engine::AnimatorController*> played;
    // With an even choice among three, the chance that some variant does not turn up in 30 copies
    // is about 3 * (2/3)^30, or 1 in 64,000.
    for (int copy = 0; copy < 30; ++copy)
    {
        engine::Animator* animator = makeCopy();
        played.insert(animator->RuntimeAnimatorController());
        EXPECT_FLOAT_EQ(animator->GetFloat("Forward Speed"), 0.0f) << "rebound to the controller's defaults";
    }
    // Equality of the sets checks both directions: each variant was played, and nothing else was,
    // a null controller included.
    EXPECT_EQ(played, std::set<const engine::AnimatorController*>(variants.begin(), variants.end()));
}

} // namespace
