// Every ability in a real headless battle: who it hits, how hard (its record at the ability's upgrade
// level), how long it takes to come back, and what goes on after its unit falls.

#include "Scripts/Game/Abilities/AbilityBehaviours/AbilitySequenceRunner.h"
#include "Scripts/Game/Abilities/AbilityBehaviours/ExplosiveToyCar.h"
#include "Scripts/Game/Abilities/AbilityBehaviours/FlyingDrone.h"
#include "Scripts/Game/Abilities/AbilityBehaviours/GravityBomb.h"
#include "Scripts/Game/Abilities/AbilityEffects/AbilityEffectAreaShot.h"
#include "Scripts/Game/Abilities/AbilityFilters/AbilityFilterByCharacterType.h"
#include "Scripts/Game/Abilities/AbilitySolver.h"
#include "Scripts/Game/Cameras/CameraDynamicView.h"
#include "Scripts/UI/Gameplay/UIUpgradePanelToggler.h"
#include "engine/core/Log.h"
#include "tests/game/Scenario/AbilityBattleFixture.h"

#include <cmath>

namespace
{

using testing_support::TestZombie;

// Fixture for the ability tests, which mostly share one course. A test enters a battle with named
// roster units, takes an ability at a chosen upgrade level and waits out its recharge. Only then
// does it place zombies, because aim points and unit positions are read at that moment. It presses
// the button, runs the time the ability needs, and compares what each zombie has taken with the
// damage of the ability's record. A press counts as used only when UseCount goes up, so most tests
// assert the count before they look at any damage.
class AbilityBattle : public testing_support::AbilityBattleFixture
{
protected:
    // Fires the ability as soon as it is ready; true when it was used.
    static bool FireWhenReady(game::Ability& ability)
    {
        // Called for its effect: it runs the battle until the ability can be used. The seconds it
        // returns are not needed here.
        SecondsUntilReady(ability);
        // Comparing with the count before the press makes this work for a later use as well as the
        // first. A refused press leaves the count alone and gives false.
        int before = ability.UseCount();
        ability.OnButtonClick();
        return ability.UseCount() == before + 1;
    }

    // Drops the height, so that directions and distances are measured along the ground.
    static engine::Vector3 Flat(engine::Vector3 v) { return {v.x, 0.0f, v.z}; }
};

// --- Recharge, for every ability of the roster -----------------------------------------------------------

struct RechargeCase
{
    // Passed to EnterBattle as the whole squad, so the unit under test is the only one in the
    // battle.
    const char* roster;
    // The end of the settings path: "Area Shot" stands for "Abilities Settings/Ability Area Shot".
    const char* ability;
    // The upgrade level the cooldown is read at. The expected recharge time holds for this level
    // only.
    int level;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside RechargeCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const RechargeCase& c, std::ostream* out)
{
    *out << c.ability << " of " << c.roster;
}

class AbilityRecharge : public AbilityBattle, public testing::WithParamInterface<RechargeCase>
{
};

// Fill runs opposite to readiness: 1 is a recharge that has just begun, 0 is a button that can be
// pressed. The whole wait is the fixed CooldownDelay plus the cooldown of the record, both at the
// start of the battle and after a use.
TEST_P(AbilityRecharge, StartsTheBattleRechargingAndComesBackInItsAuthoredTime)
{
    EnterBattle({GetParam().roster});
    game::Unit& unit = *game::UnitManager::Units().front().Get();
    game::Ability& ability = AbilityOf(unit, GetParam().level);
    // Stops the case at once if the unit carries another ability, before the timing checks can
    // fail with misleading numbers.
    ASSERT_EQ(ability.Settings()->path, std::string("Abilities Settings/Ability ") + GetParam().ability);
    // Read after AbilityOf has set the level, since the cooldown depends on it.
    const float cooldown = Cooldown(ability);

    EXPECT_FALSE(ability.CanUse());
    EXPECT_FLOAT_EQ(ability.Fill(), 1.0f);
    EXPECT_NEAR(SecondsUntilReady(ability), game::Ability::CooldownDelay + cooldown, 2.5f * Step);
    EXPECT_FLOAT_EQ(ability.Fill(), 0.0f);

    ability.OnButtonClick();
    EXPECT_EQ(ability.UseCount(), 1);
    EXPECT_FALSE(ability.CanUse());
    // The second press comes in the same frame as the first, with the recharge just begun. It must
    // neither count as a use nor start the wait again.
    ability.OnButtonClick();
    EXPECT_EQ(ability.UseCount(), 1) << "a press while recharging does nothing";
    // The extra 0.05 s puts the check just after the fill drops from full to one half. The same
    // 0.05 s is taken off the remaining wait two lines below.
    RunSeconds(game::Ability::CooldownDelay + 0.05f);
    EXPECT_NEAR(ability.Fill(), 0.5f, 0.01f) << "full for 0.3 s, then from one half";
    EXPECT_NEAR(SecondsUntilReady(ability), cooldown - 0.05f, 2.5f * Step);
}

INSTANTIATE_TEST_SUITE_P(EveryAbility, AbilityRecharge,
                         testing::Values(RechargeCase{"0_Rifle", "Area Shot", 19},
                                         RechargeCase{"1_Rocketeer", "Carpet Bombing", 19},
                                         RechargeCase{"2_Sniper", "Death Shot", 19},
                                         RechargeCase{"3_Uzi", "Explosive Cars", 19},
                                         RechargeCase{"4_Lazer Gun", "Lightning Strike", 19},
                                         RechargeCase{"5_Bomber", "Gravity Bomb", 19},
                                         RechargeCase{"6_Minigun", "Flying Drone", 19},
                                         RechargeCase{"7_Shotgun", "Atomic Nuke", 0}),
                         [](const testing::TestParamInfo<RechargeCase>& param)
                         {
                             // GoogleTest allows no spaces in a test name, and names within a
                             // suite must differ. "Area Shot" becomes "AreaShot", and each ability
                             // appears once in the list, so no two names clash.
                             std::string name = param.param.ability;
                             std::erase(name, ' ');
                             return name;
                         });

// A countdown keeps the length it had when the button was pressed. A new level counts from the
// next press on.
TEST_F(AbilityBattle, AnUpgradeDuringTheCountdownShortensTheNextOneOnly)
{
    EnterBattle({"0_Rifle"});
    game::Ability& ability = AbilityOf(UnitNamed("0_Rifle"), 10);
    const float before = Cooldown(ability);
    ASSERT_TRUE(FireWhenReady(ability));
    RunSeconds(1.0f);
    ability.Settings()->UpgradeSettings()->SetCurrentLevel(19);
    const float after = Cooldown(ability);
    // The two cooldowns must lie more than a second apart, far beyond the tolerance below, or the
    // checks could not tell the old one from the new.
    ASSERT_LT(after, before - 1.0f);
    // One second of the old countdown has already run, so the old delay and cooldown less 1 s
    // remain, although the level is now 19.
    EXPECT_NEAR(SecondsUntilReady(ability), game::Ability::CooldownDelay + before - 1.0f, 2.5f * Step);
    ability.OnButtonClick();
    EXPECT_NEAR(SecondsUntilReady(ability), game::Ability::CooldownDelay + after, 2.5f * Step);
}

TEST_F(AbilityBattle, AReadyButtonGoesBackDownStillAndFullWhenItsUnitFalls)
{
    // The second soldier keeps the squad from being empty once the first one falls.
    EnterBattle({"0_Rifle", "2_Sniper"});
    game::Unit& unit = UnitNamed("0_Rifle");
    engine::GameObject* button = nullptr;
    game::Ability* ability = nullptr;
    const engine::Vector3 down{0.0f, -40.0f, 0.0f};
    const engine::Vector3 up{0.0f, 20.0f, 0.0f};
    {
        engine::ConstructionScope scope;
        engine::GameObject* holder = engine::GameObject::Create("Unit Button");
        // The button and both rest positions are children of the same holder, so their local
        // positions can be compared directly.
        button = engine::GameObject::Create("Ability Button", &holder->transform);
        engine::GameObject* cooldownPos = engine::GameObject::Create("Cooldown Pos", &holder->transform);
        cooldownPos->transform.localPosition = down;
        engine::GameObject* readyPos = engine::GameObject::Create("Ready Pos", &holder->transform);
        readyPos->transform.localPosition = up;
        ability = holder->AddComponent<game::Ability>();
        ability->abilityButton = button;
        ability->cooldownPos = cooldownPos;
        ability->readyPos = readyPos;
        ability->SetData(&unit);
    }
    // The level is set only after SetData has tied the ability to its unit.
    ability->Settings()->UpgradeSettings()->SetCurrentLevel(19);
    RunSeconds(game::Ability::ButtonMoveTime + 0.05f);
    EXPECT_EQ(button->transform.localPosition, down);

    SecondsUntilReady(*ability);
    // The 0.2 s beyond the move lets the pulse and the wobble carry scale and rotation away from
    // their rest values, which the two checks below rely on.
    RunSeconds(game::Ability::ButtonMoveTime + 0.2f);
    EXPECT_EQ(button->transform.localPosition, up);
    EXPECT_NE(button->transform.localScale, engine::Vector3::One()) << "pulsing";
    EXPECT_NE(button->transform.localRotation, engine::Quaternion::Identity()) << "wobbling";

    // Far more damage than the soldier has health. No frame runs before the next four checks, so
    // the ability has to switch off and reset scale and rotation within this call. Only the way
    // back down takes time.
    unit.Damage(1e6f);
    EXPECT_FALSE(ability->CanUse());
    EXPECT_FLOAT_EQ(ability->Fill(), 1.0f);
    EXPECT_EQ(button->transform.localScale, engine::Vector3::One());
    EXPECT_EQ(button->transform.localRotation, engine::Quaternion::Identity());
    RunSeconds(game::Ability::ButtonMoveTime + 0.05f);
    EXPECT_EQ(button->transform.localPosition, down);
    // A wobble still running would turn the button again during this second, even though the
    // rotation was reset at the fall.
    RunSeconds(1.0f);
    EXPECT_EQ(button->transform.localRotation, engine::Quaternion::Identity()) << "the wobble is over";
    EXPECT_FALSE(engine::Tween::IsTweening(button));
}

// --- Strikes -----------------------------------------------------------------------------------------------

TEST_F(AbilityBattle, TheAreaShotHitsTheConeWithinItsReach)
{
    EnterBattle({"0_Rifle"});
    game::Unit& unit = UnitNamed("0_Rifle");
    game::Ability& ability = AbilityOf(unit, 4);
    SecondsUntilReady(ability);

    // Aim and reach come from the asset itself, so the zombies below move with its values.
    const auto* shot = engine::Assets::Load<game::AbilityEffectAreaShot>(
        "Abilities Settings/Ability Effects/Ability Effect Area Shot");
    const engine::Vector3 start = Flat(unit.GetTransform().Position());
    // Only the direction matters here. Both points are flattened first, so a difference in height
    // cannot tilt or shorten it.
    const engine::Vector3 aim = (Flat(Aim(shot->screenPosition)) - start).Normalized();
    // Gives the ground point at a distance from the unit, turned by some degrees from the aim.
    // along(0, reach * 0.6) lies straight ahead at 60 % of the reach.
    auto along = [&](float degrees, float distance)
    { return start + engine::Quaternion::AngleAxis(degrees, engine::Vector3::Up()) * aim * distance; };
    const float reach = shot->radius;
    TestZombie* ahead = Zombie("Ahead", along(0.0f, reach * 0.6f));
    // Near enough that the cone's edges still lie on the road.
    TestZombie* inCone = Zombie("In the cone", along(40.0f, reach * 0.4f));
    // Same distance as the one in the cone, so the angle alone decides. With 40 degrees hit and 50
    // missed, the edge of the cone lies between the two.
    TestZombie* outside = Zombie("Outside the cone", along(50.0f, reach * 0.4f));
    // Straight ahead, so here the distance alone decides.
    TestZombie* far = Zombie("Beyond the reach", along(0.0f, reach + 0.5f));
    TestZombie* bystander = Zombie("Not of the horde", along(-10.0f, reach * 0.5f), false);
    RunFrames(2);

    ability.OnButtonClick();
    ASSERT_EQ(ability.UseCount(), 1);
    // No time runs between the press and these checks: the shot does its damage within
    // OnButtonClick.
    const float damage = Damage(ability);
    EXPECT_FLOAT_EQ(Taken(*ahead), damage);
    EXPECT_FLOAT_EQ(Taken(*inCone), damage);
    EXPECT_FLOAT_EQ(Taken(*outside), 0.0f);
    EXPECT_FLOAT_EQ(Taken(*far), 0.0f);
    EXPECT_FLOAT_EQ(Taken(*bystander), 0.0f) << "only the filter's choice is hit";
    EXPECT_FLOAT_EQ(unit.Health(), unit.Stats().MaxHealth);
}

TEST_F(AbilityBattle, TheDeathShotPiercesAsManyAsItsCleaveCountAlongItsLine)
{
    EnterBattle({"2_Sniper"});
    game::Unit& unit = UnitNamed("2_Sniper");
    game::Ability& ability = AbilityOf(unit, 6);
    SecondsUntilReady(ability);

    const engine::Vector3 position = unit.GetTransform().Position();
    // Start and aim share the height 0.5, which keeps the line level.
    const engine::Vector3 start{position.x, 0.5f, position.z};
    const engine::Vector3 aim = Aim({0.5f, 1.0f});
    const engine::Vector3 line = (engine::Vector3{aim.x, 0.5f, aim.z} - start).Normalized();
    int cleave = 0;
    const std::string bullet = "Abilities Settings/Ability Templates/Death Shot Bullet";
    // The count is read from the bullet's own template, so a changed value moves the expectation
    // with it.
    ASSERT_TRUE(engine::Assets::LoadData(bullet).value().Reader(bullet).Read("cleaveCount", cleave));
    // Bounds the row. With a count of 6 there are eight zombies, the last one 5 + 2 * 7 = 19 units
    // away.
    ASSERT_LE(cleave, 6);
    std::vector<TestZombie*> inLine;
    // Two more than the bullet can pierce. A count of 3 would put zombies at 5, 7, 9, 11 and 13
    // units, where the first three take the damage and the last two nothing.
    for (int i = 0; i < cleave + 2; ++i)
    {
        inLine.push_back(Zombie("In line " + std::to_string(i), start + line * (5.0f + 2.0f * i)));
    }
    // Level with the gap between the zombies at 7 and 9 units, but 2 units off to the side.
    TestZombie* aside = Zombie("Aside", start + line * 8.0f + engine::Vector3{2.0f, 0.0f, 0.0f});
    RunFrames(2);

    ability.OnButtonClick();
    ASSERT_EQ(ability.UseCount(), 1);
    // Unlike the area shot this is a travelling bullet, which needs time to pass down the row and
    // disappear.
    RunSeconds(1.5f);
    const float damage = Damage(ability);
    for (int i = 0; i < cleave + 2; ++i)
    {
        EXPECT_FLOAT_EQ(Taken(*inLine[static_cast<std::size_t>(i)]), i < cleave ? damage : 0.0f)
            << "zombie " << i << " in line; the bullet goes through " << cleave;
    }
    EXPECT_FLOAT_EQ(Taken(*aside), 0.0f);
    EXPECT_EQ(engine::GameObject::Find("Death Shot Bullet"), nullptr) << "the spent bullet is gone";
}

// One strike on an aim point. A landing of 0 means that the damage is done within the press
// itself.
struct BlastCase
{
    const char* roster;
    const char* effect; // the effect asset, whose screenPosition is the aim
    float landing;      // seconds from the press to the blast
};

void PrintTo(const BlastCase& c, std::ostream* out)
{
    *out << c.effect << " of " << c.roster;
}

// The authored aim of an effect asset.
engine::Vector2 ScreenPositionOf(const std::string& effect)
{
    // Reads the position from the raw data, so no effect class has to be known. With fewer than
    // two numbers at() throws, and the test fails there instead of aiming somewhere odd.
    const std::string path = "Abilities Settings/Ability Effects/" + effect;
    std::vector<float> position;
    engine::Assets::LoadData(path).value().Reader(path).Read("screenPosition", position);
    return {position.at(0), position.at(1)};
}

class AbilityBlast : public AbilityBattle, public testing::WithParamInterface<BlastCase>
{
};

// Runs for both strikes. They differ in the time to the blast but share the rule: horde zombies
// within the radius take the full damage, with no falloff towards the edge.
TEST_P(AbilityBlast, HitsTheHordeNearerThanItsRadiusOfTheAimPoint)
{
    EnterBattle({GetParam().roster});
    game::Unit& unit = *game::UnitManager::Units().front().Get();
    game::Ability& ability = AbilityOf(unit, 5);
    SecondsUntilReady(ability);

    // What the value at index 2 means depends on the ability. Here and for the gravity bomb it is
    // a radius, for the toy cars the number of cars.
    const float radius = Value(ability, 2);
    const engine::Vector3 point = Aim(ScreenPositionOf(GetParam().effect));
    TestZombie* centre = Zombie("Centre", point);
    // This zombie and the next one enclose the edge of the blast. With a radius of 3 they would
    // stand 2.8 and 3.2 units from the aim point, the first hit and the second missed.
    TestZombie* edge = Zombie("Inside the edge", point + engine::Vector3{radius - 0.2f, 0.0f, 0.0f});
    TestZombie* outside = Zombie("Outside", point + engine::Vector3{0.0f, 0.0f, radius + 0.2f});
    // Well inside the blast, so only its absence from the horde can spare it.
    TestZombie* bystander = Zombie("Not of the horde", point + engine::Vector3{0.5f, 0.0f, 0.0f}, false);
    RunFrames(2);

    ability.OnButtonClick();
    ASSERT_EQ(ability.UseCount(), 1);
    // Skipped for the strike without a delay, whose damage may already be done by now.
    if (GetParam().landing > 0.0f)
    {
        EXPECT_FLOAT_EQ(Taken(*centre), 0.0f) << "nothing before the rocket lands";
    }
    RunSeconds(GetParam().landing + 0.1f);
    const float damage = Damage(ability);
    EXPECT_FLOAT_EQ(Taken(*centre), damage);
    EXPECT_FLOAT_EQ(Taken(*edge), damage);
    EXPECT_FLOAT_EQ(Taken(*outside), 0.0f);
    EXPECT_FLOAT_EQ(Taken(*bystander), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Strikes, AbilityBlast,
                         testing::Values(BlastCase{"7_Shotgun", "Ability Effect Explosion", 0.5f},
                                         BlastCase{"4_Lazer Gun", "Ability Effect Lightning Strike", 0.0f}),
                         [](const testing::TestParamInfo<BlastCase>& param) {
                             // The landing time tells the two cases apart: 0.5 gives "AtomicNuke",
                             // 0 gives "LightningStrike". A third case would repeat one of these
                             // names, which GoogleTest does not accept.
                             return param.param.landing > 0.0f ? std::string("AtomicNuke")
                                                               : "LightningStrike";
                         });

TEST_F(AbilityBattle, WithTheDrawerOpenTheStrikeLandsHalfAViewHigher)
{
    EnterBattle({"4_Lazer Gun"});
    game::Ability& ability = AbilityOf(UnitNamed("4_Lazer Gun"), 19);
    // Raises the drawer's own event, so no panel has to be clicked.
    game::UIUpgradePanelToggler::onToggle().Invoke(true);
    SecondsUntilReady(ability);
    // Gives the camera time to finish its move. The two asserts below make sure that it has, since
    // halfway positions would shift the aim.
    RunSeconds(3.0f);
    ASSERT_FLOAT_EQ(game::CameraDynamicView::IsBack(), 1.0f);
    ASSERT_FLOAT_EQ(game::AbilityEffectBase::Offset(), 0.5f);

    const engine::Vector2 aim = ScreenPositionOf("Ability Effect Lightning Strike");
    engine::Vector3 normal;
    ASSERT_TRUE(game::AbilityEffectBase::GroundAim(aim, normal));
    engine::Vector3 raised;
    // Screen positions are fractions of the view, so adding 0.5 means half its height.
    ASSERT_TRUE(game::AbilityEffectBase::GroundAim({aim.x, aim.y + 0.5f}, raised));
    // More than two radii apart, so no single strike can reach both zombies and the result shows
    // which aim was used.
    ASSERT_GT(engine::Vector3::Distance(normal, raised), 2.0f * Value(ability, 2));
    TestZombie* atTheNormalAim = Zombie("At the normal aim", normal);
    TestZombie* atTheRaisedAim = Zombie("At the raised aim", raised);
    RunFrames(2);
    ability.OnButtonClick();
    ASSERT_EQ(ability.UseCount(), 1);
    EXPECT_FLOAT_EQ(Taken(*atTheNormalAim), 0.0f);
    EXPECT_FLOAT_EQ(Taken(*atTheRaisedAim), Damage(ability));
}

TEST_F(AbilityBattle, WithoutAMainCameraTheAreaShotIsNotUsedAndStaysReady)
{
    EnterBattle({"0_Rifle"});
    game::Ability& ability = AbilityOf(UnitNamed("0_Rifle"), 19);
    SecondsUntilReady(ability);
    // With the camera object off, the effect has nothing to aim through. The press has to be
    // refused without costing a recharge.
    engine::GameObject::Find("Main Camera")->SetActive(false);
    // Has to exist before the press to catch the error it logs.
    engine::Log::Capture capture;
    ability.OnButtonClick();
    EXPECT_EQ(ability.UseCount(), 0);
    EXPECT_TRUE(ability.CanUse());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Main Camera is missing!"));
}

TEST_F(AbilityBattle, TheCarpetBombingHitsOnlyTheHordeOfThePressInWholeDrops)
{
    EnterBattle({"1_Rocketeer"});
    game::Unit& unit = UnitNamed("1_Rocketeer");
    game::Ability& ability = AbilityOf(unit, 3);
    SecondsUntilReady(ability);

    std::vector<TestZombie*> horde;
    for (int row = 0; row < 4; ++row)
    {
        for (float x : {-3.0f, 0.0f, 3.0f})
        {
            // Twelve zombies spread over the view: x of -3, 0 and 3 becomes 0.25, 0.5 and 0.75 of
            // its width, and the rows lie at 0.5, 0.63, 0.76 and 0.89 of its height.
            horde.push_back(Zombie("Horde", Aim({0.5f + x / 12.0f, 0.5f + 0.13f * static_cast<float>(row)})));
        }
    }
    TestZombie* bystander = Zombie("Not of the horde", Aim({0.5f, 0.7f}), false);
    RunFrames(2);

    ability.OnButtonClick();
    ASSERT_EQ(ability.UseCount(), 1);
    // Placed after the press but before the drops have had any time to fall, in the middle of the
    // bombed area.
    TestZombie* late = Zombie("Came during the bombing", Aim({0.5f, 0.8f}));
    RunSeconds(4.0f);

    const float damage = Damage(ability);
    int hit = 0;
    for (TestZombie* zombie : horde)
    {
        // Drops add up on a zombie. With a damage of 20, a loss of 60 means three drops, and a
        // fraction would mean a partial hit.
        const float drops = Taken(*zombie) / damage;
        EXPECT_NEAR(drops, std::round(drops), 0.02f) << "whole drops only";
        hit += drops > 0.5f ? 1 : 0;
    }
    EXPECT_GE(hit, 6) << "200 drops over the view reach most of the horde";
    EXPECT_FLOAT_EQ(Taken(*bystander), 0.0f);
    EXPECT_FLOAT_EQ(Taken(*late), 0.0f) << "the list is the one of the press";
    EXPECT_FLOAT_EQ(unit.Health(), unit.Stats().MaxHealth);
}

// --- Devices ---------------------------------------------------------------------------------------------

TEST_F(AbilityBattle, ToyCarsBlowUpTheEnemyListNearThemAndKeepComingAfterTheirUnitFalls)
{
    EnterBattle({"3_Uzi", "0_Rifle"});
    HoldTheRig();
    game::Unit& unit = UnitNamed("3_Uzi");
    game::Ability& ability = AbilityOf(unit, 3);
    // The value may be fractional and is rounded up, so 2.4 would mean three cars.
    const int cars = static_cast<int>(std::ceil(Value(ability, 2)));
    ASSERT_EQ(cars, 3);
    SecondsUntilReady(ability);

    const engine::Vector3 spot = unit.GetTransform().Position() + engine::Vector3{0.0f, 0.0f, 9.0f};
    TestZombie* target = Zombie("Target", spot);
    // Absent from the filter's list, so no car picks it as a target, yet the blast must reach it
    // 1.5 units away. The strikes above spare such a zombie.
    TestZombie* nearby =
        Zombie("Near the target, not of the horde", spot + engine::Vector3{1.5f, 0.0f, 0.0f}, false);
    TestZombie* far = Zombie("Far, not of the horde", spot + engine::Vector3{0.0f, 0.0f, 9.0f}, false);
    RunFrames(2);

    ability.OnButtonClick();
    ASSERT_EQ(ability.UseCount(), 1);
    // Long enough for the first car and too short for the second, so the unit falls with two of
    // the three cars still to come.
    RunSeconds(0.35f);
    EXPECT_EQ(CountAlive<game::ExplosiveToyCar>(), 1) << "the first car comes one interval after the press";
    unit.Damage(1e6f);
    EXPECT_TRUE(ability.IsDeactivated());
    EXPECT_FALSE(ability.CanUse());
    EXPECT_FLOAT_EQ(ability.Fill(), 1.0f);

    RunSeconds(5.5f);
    const float damage = Damage(ability);
    // Each car does the damage once, so the three blasts add up to three times the record's value.
    EXPECT_FLOAT_EQ(Taken(*target), cars * damage) << "every car came and blew up at its target";
    EXPECT_FLOAT_EQ(Taken(*nearby), cars * damage) << "the blast takes the enemy list near it";
    EXPECT_FLOAT_EQ(Taken(*far), 0.0f);
    EXPECT_FLOAT_EQ(UnitNamed("0_Rifle").Health(), UnitNamed("0_Rifle").Stats().MaxHealth);
    EXPECT_EQ(CountAlive<game::ExplosiveToyCar>(), 0);
    RunSeconds(30.0f);
    EXPECT_FALSE(ability.CanUse()) << "a fallen unit's ability stays off";
    ability.OnButtonClick();
    EXPECT_EQ(ability.UseCount(), 1) << "a press on a dead button does nothing";
}

TEST_F(AbilityBattle, AToyCarWithNoTargetDrivesForwardAndGoesOffOnItsFuse)
{
    EnterBattle({"3_Uzi"});
    game::Unit& unit = UnitNamed("3_Uzi");
    game::Ability& ability = AbilityOf(unit, 0);
    ASSERT_TRUE(FireWhenReady(ability)) << "an empty list of the horde is no error";
    RunSeconds(0.35f);
    // Exactly one car alive, so the search by name below can only find that one.
    ASSERT_EQ(CountAlive<game::ExplosiveToyCar>(), 1);
    game::ExplosiveToyCar* car =
        engine::GameObject::Find("Explosive Toy Car")->GetComponent<game::ExplosiveToyCar>();
    EXPECT_EQ(car->Target(), nullptr);
    const float startZ = car->GetTransform().Position().z;
    RunSeconds(2.0f);
    EXPECT_GT(car->GetTransform().Position().z, startZ + 2.0f);
    // 5.85 s after the press in all. With no target to reach, only the fuse can have ended the
    // car.
    RunSeconds(3.5f);
    EXPECT_EQ(CountAlive<game::ExplosiveToyCar>(), 0) << "gone on its fuse";
}

TEST_F(AbilityBattle, TheDroneShootsTheFirstZombieOfTheListAndLivesOutItsTimeAfterItsUnitFalls)
{
    EnterBattle({"6_Minigun", "0_Rifle"});
    HoldTheRig();
    game::Unit& unit = UnitNamed("6_Minigun");
    game::Ability& ability = AbilityOf(unit, 2);
    SecondsUntilReady(ability);

    const engine::Vector3 position = unit.GetTransform().Position();
    // About 16.3 units from the unit, against 6.7 for the one placed later. A drone that chose by
    // distance would shoot the other one.
    TestZombie* first = Zombie("First in the area", position + engine::Vector3{3.0f, 0.0f, 16.0f});
    // Lets the first zombie get into the enemy list before the second exists. The assert below
    // confirms the order.
    RunFrames(2);
    TestZombie* nearer = Zombie("Nearer, later", position + engine::Vector3{-3.0f, 0.0f, 6.0f});
    RunFrames(2);
    ASSERT_EQ(game::EnemyManager::EnemyList().front().Get(), first);

    ability.OnButtonClick();
    ASSERT_EQ(ability.UseCount(), 1);
    RunSeconds(1.0f);
    unit.Damage(1e6f);
    RunSeconds(13.0f);
    ASSERT_EQ(CountAlive<game::FlyingDrone>(), 1) << "still flying 14 s after the press";
    const float damage = Damage(ability);
    EXPECT_GT(Taken(*first), 10.0f * damage);
    const float shots = Taken(*first) / damage;
    EXPECT_NEAR(shots, std::round(shots), 0.02f) << "whole shots (health keeps float sums)";
    EXPECT_FLOAT_EQ(Taken(*nearer), 0.0f);
    // This reaches 15.5 s after the press, past the drone's 15 s, and then adds its climb and a
    // small margin.
    RunSeconds(1.5f + game::FlyingDrone::LeaveTime + 0.2f);
    EXPECT_EQ(CountAlive<game::FlyingDrone>(), 0) << "gone after its 15 s and its climb";
}

TEST_F(AbilityBattle, TheGravityBombPullsTheEnemyCharactersAroundItAndBlowsThemUp)
{
    EnterBattle({"5_Bomber"});
    game::Unit& unit = UnitNamed("5_Bomber");
    game::Ability& ability = AbilityOf(unit, 3);
    SecondsUntilReady(ability);

    const float radius = Value(ability, 2);
    const engine::Vector3 aim = Aim({0.5f, 0.75f});
    TestZombie* left = Zombie("Left of the aim", aim + engine::Vector3{-1.5f, 0.0f, 0.0f});
    // Not of the horde, yet it takes the damage: the bomb looks for characters around itself and
    // does not use the filter's list.
    TestZombie* right = Zombie("Right of the aim", aim + engine::Vector3{1.5f, 0.0f, 0.5f}, false);
    TestZombie* far = Zombie("Far", aim + engine::Vector3{radius + 3.0f, 0.0f, 0.0f});
    RunFrames(2);

    ability.OnButtonClick();
    ASSERT_EQ(ability.UseCount(), 1);
    ASSERT_EQ(CountAlive<game::GravityBomb>(), 1);
    game::GravityBomb* bomb = engine::GameObject::Find("Gravity Bomb")->GetComponent<game::GravityBomb>();
    double thrown = engine::Time::GameClock();
    // Steps frame by frame because the moment of landing is not known beforehand. The limit of 5 s
    // turns a bomb that never lands into a failed assert instead of an endless loop.
    while (!bomb->Triggered() && engine::Time::GameClock() - thrown < 5.0)
    {
        RunFrames(1);
    }
    ASSERT_TRUE(bomb->Triggered()) << "the bomb lands on the ground";
    RunSeconds(game::GravityBomb::LieTime + 0.2f);
    // Copied now, because the bomb is gone after the next wait and its pointer must not be used
    // then.
    const engine::Vector3 centre = bomb->GetTransform().Position();
    EXPECT_FLOAT_EQ(Taken(*left), 0.0f) << "pulled first, hit at the end";
    RunSeconds(game::GravityBomb::PullTime);
    EXPECT_EQ(CountAlive<game::GravityBomb>(), 0);
    const float damage = Damage(ability);
    EXPECT_FLOAT_EQ(Taken(*left), damage);
    EXPECT_FLOAT_EQ(Taken(*right), damage) << "the overlap's Enemy-tagged characters, not the filter's list";
    EXPECT_FLOAT_EQ(Taken(*far), 0.0f);
    // Compared on the ground only, as bomb and zombie may rest at different heights. The zombie
    // began 1.5 units from the aim.
    EXPECT_LT(engine::Vector3::Distance(Flat(left->GetTransform().Position()), Flat(centre)), 0.3f)
        << "pulled into the centre";
}

// --- Faults ---------------------------------------------------------------------------------------------

TEST_F(AbilityBattle, AFilterOfAnUnknownKindLogsAndLeavesTheAbilityReady)
{
    EnterBattle({"4_Lazer Gun"});
    game::Ability& ability = AbilityOf(UnitNamed("4_Lazer Gun"), 0);
    SecondsUntilReady(ability);
    auto* filter = engine::Assets::Load<game::AbilityFilterByCharacterType>(
        "Abilities Settings/Ability Filters/Enemy Filter Settings");
    // A value that the filter does not handle. The ability uses this same loaded asset, so the
    // change reaches its next press too.
    filter->characterType = static_cast<game::CharacterType>(7);
    engine::Log::Capture capture;

    game::FilteredCharacters filtered = filter->FilterOutCharacters();
    // An invalid result is not the same as an empty one. The toy cars fire with an empty list,
    // while an invalid list stops the use.
    EXPECT_FALSE(filtered.valid);
    EXPECT_TRUE(filtered.characters.empty());
    ability.OnButtonClick();
    EXPECT_EQ(ability.UseCount(), 0);
    EXPECT_TRUE(ability.CanUse()) << "no cooldown for an ability that did not fire";
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Characters of type 7 was not found!"));
}

TEST_F(AbilityBattle, AFilterOfTheBaseKindListsTheSquadFirstThenTheHorde)
{
    EnterBattle({"0_Rifle", "2_Sniper"});
    TestZombie* zombie = Zombie("Horde", {0.0f, 0.0f, 30.0f});
    game::AbilityFilterByCharacterType filter;
    filter.characterType = game::CharacterType::Base;
    game::FilteredCharacters all = filter.FilterOutCharacters();
    // Two soldiers and one zombie. It is an assert because the lines below index the list.
    ASSERT_EQ(all.characters.size(), 3u);
    EXPECT_EQ(all.characters[0].Get(), game::UnitManager::Units()[0].Get());
    EXPECT_EQ(all.characters[1].Get(), game::UnitManager::Units()[1].Get());
    EXPECT_EQ(all.characters[2].Get(), zombie);
    filter.characterType = game::CharacterType::Unit;
    EXPECT_EQ(filter.FilterOutCharacters().characters.size(), 2u);
}

TEST_F(AbilityBattle, SequencesUnderWayStopWithTheBattleTheyBelongTo)
{
    EnterBattle({"1_Rocketeer", "3_Uzi"});
    game::Ability& bombing = AbilityOf(UnitNamed("1_Rocketeer"), 19);
    game::Ability& cars = AbilityOf(UnitNamed("3_Uzi"), 19);
    SecondsUntilReady(bombing);
    SecondsUntilReady(cars);
    bombing.OnButtonClick();
    cars.OnButtonClick();
    // One press each can add at most one use, so a sum of 2 means that both fired.
    ASSERT_EQ(bombing.UseCount() + cars.UseCount(), 2);
    RunSeconds(0.4f);
    ASSERT_NE(game::AbilitySequenceRunner::Current(), nullptr);

    engine::Log::Capture capture;
    // Leaves the battle with both sequences unfinished. The six seconds in the menu give a
    // leftover step time to create a car or log an error.
    game::LevelManager::LoadScene(game::SceneType::Menu);
    RunSeconds(6.0f);
    ASSERT_EQ(engine::SceneManager::ActiveScene().name, "Main Menu");
    EXPECT_EQ(game::AbilitySequenceRunner::Current(), nullptr);
    EXPECT_EQ(CountAlive<game::ExplosiveToyCar>(), 0) << "no car comes into the menu";
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
}

} // namespace
