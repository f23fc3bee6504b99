// The squad registry: placing the team on the spawner's line, losing the battle at the death of the
// last unit (never when units go with their scene), each unit's own roster entry, and the queries of
// the team screen.

#include "Corvel/Systems/GameStateSystem/GameStateManager.h"
#include "Scripts/Game/Characters/DPSCounter.h"
#include "Scripts/Game/Characters/Units/States/UnitStates.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Characters/Units/UnitSpawner.h"
#include "Scripts/Helpers/StaticManagerResetter.h"
#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/BattleFixture.h"
#include "support/CasePrinting.h"

#include <ostream>
#include <string>
#include <vector>

using game::GameState;
using game::GameStateManager;
using game::Unit;
using game::UnitManager;

namespace
{

using testing_support::PrintTo;

// Copies the registry into plain pointers, so a test can still reach its squad members after their
// deaths have taken them out of UnitManager::Units().
std::vector<Unit*> SquadUnits()
{
    std::vector<Unit*> units;
    for (const auto& unit : UnitManager::Units())
    {
        units.push_back(unit.Get());
    }
    return units;
}

// A roster of four soldiers; entries 0 and 1 share one stat record.
class Squad : public testing_support::BattleFixture
{
protected:
    // The stat records and roster entries are written before Launch, so the roster is built from
    // them. The state is set to Game last, which is the value the loss tests compare with when
    // nothing was lost.
    void SetUp() override
    {
        BattleFixture::SetUp();
        WriteStats("Units/Gunner", {100.0f, 20.0f}, {3.0f, 0.5f}, {5.0f, 1.0f}, true);
        WriteStats("Units/Sniper", {80.0f, 10.0f}, {3.0f, 0.5f}, {5.0f, 1.0f}, true);
        WriteRosterEntry("0_Gunner", "Units/Gunner");
        // The false leaves an entry locked at the start, so entry 0 alone begins unlocked, which
        // the team screen cases build on. The number in front of each name keeps path order equal
        // to index order.
        WriteRosterEntry("1_Gunner Twin", "Units/Gunner", false);
        WriteRosterEntry("2_Sniper", "Units/Sniper", false);
        WriteRosterEntry("3_Sniper Twin", "Units/Sniper", false);
        Launch();
        GameStateManager::SetCurrentState(GameState::Game);
    }

    // A wrong index ends in the exception of at() rather than a stray read. That covers negative
    // ones too, since the cast turns them into huge values.
    static game::UnitSettings* Entry(int index)
    {
        return UnitManager::UnitDataArray().at(static_cast<std::size_t>(index));
    }

    // The squad spawner of a battle scene; it places the selected team in its Start.
    static game::UnitSpawner* PlaceTeam(const std::vector<int>& team, engine::Vector3 position = {0, 0, 0},
                                        float spawnRange = 2.0f)
    {
        // Begins with an empty selection, so the flags set below are the whole team, whatever was
        // selected before.
        SelectTeam({});
        for (int index : team)
        {
            Entry(index)->isSelected = true;
        }
        engine::GameObject* object = engine::GameObject::Create("Unit Spawner");
        // Position and range must be set before the frame at the end of this function, because
        // Start reads them there and places the units just once.
        object->transform.SetPosition(position);
        auto* spawner = object->AddComponent<game::UnitSpawner>();
        spawner->spawnRange = spawnRange;
        RunFrames(1);
        return spawner;
    }
};

// --- Placing the team
// ----------------------------------------------------------------------------------------

struct PlacementCase
{
    const char* name;
    std::vector<int> team;
    engine::Vector3 spawner;
    float spawnRange;
    // Expected x of each unit in roster order. Its length is also the expected squad size.
    std::vector<float> xs;
};

class SquadPlacement : public Squad, public testing::WithParamInterface<PlacementCase>
{
};

// The line reaches spawnRange to both sides of the spawner, so n units get slots of 2 × range / n
// and unit i stands at x − range + (i + 0.5) × slot. Two units with range 3 at x = 10 have slots
// of 3 from 7 to 13, and stand at 8.5 and 11.5.
TEST_P(SquadPlacement, PutsOneUnitInTheCentreOfEachEqualSlotOfTheLineInRosterOrder)
{
    const PlacementCase& placement = GetParam();
    game::UnitSpawner* spawner = PlaceTeam(placement.team, placement.spawner, placement.spawnRange);

    std::vector<Unit*> squad = SquadUnits();
    // Ends the test on a size mismatch, because the loop indexes xs and team by squad position.
    ASSERT_EQ(squad.size(), placement.xs.size());
    for (std::size_t i = 0; i < squad.size(); ++i)
    {
        const engine::Transform& transform = squad[i]->GetTransform();
        // Holds only for teams listed in ascending order: selection is a flag on the entry, so the
        // order in PlacementCase::team never reaches the spawner.
        EXPECT_EQ(squad[i]->UnitData(), Entry(placement.team[i])) << "unit " << i;
        // Being children of the spawner is what makes the units go with it when it is destroyed,
        // as a loss test below needs.
        EXPECT_EQ(transform.Parent(), &spawner->GetTransform());
        // An absolute tolerance is used because the middle unit of three is expected at 0, where
        // the relative tolerance of EXPECT_FLOAT_EQ shrinks to almost nothing and a rounding error
        // could fail it.
        EXPECT_NEAR(transform.Position().x, placement.xs[i], 1e-5f) << "unit " << i;
        EXPECT_FLOAT_EQ(transform.Position().y, placement.spawner.y);
        EXPECT_FLOAT_EQ(transform.Position().z, placement.spawner.z);
        EXPECT_EQ(transform.Rotation(), engine::Quaternion::Identity());
        EXPECT_NEAR(squad[i]->PosX(), placement.xs[i], 1e-5f) << "its lane";
        EXPECT_TRUE(squad[i]->Agent()->IsEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SquadPlacement,
    testing::Values(
        PlacementCase{
            "three around x = 0 with range 2", {0, 2, 3}, {0, 0, 0}, 2.0f, {-4.0f / 3, 0, 4.0f / 3}},
        PlacementCase{"one stands at the spawner", {1}, {0, 0, 0}, 2.0f, {0}},
        PlacementCase{"two on a line of range 3 at x = 10", {0, 1}, {10, 1, 5}, 3.0f, {8.5f, 11.5f}},
        PlacementCase{"no team, no unit", {}, {0, 0, 0}, 2.0f, {}}));

// --- Losing the battle -------------------------------------------------------------------------------------

struct Journal
{
    // Both events go into one list, so a test can check their order as well as their number.
    std::vector<std::string> entries;
    void AllDead() { entries.push_back("all units dead"); }
    void StateChanged(GameState state)
    {
        entries.push_back(state == GameState::LevelFailed ? "LevelFailed" : "other");
    }
};

class SquadLoss : public Squad
{
protected:
    // Must stay declared before the subscriptions: members are destroyed in reverse order, so the
    // handles go while the journal they point to still exists.
    Journal journal;
    std::vector<engine::Subscription> subscriptions;
    void SetUp() override
    {
        // The base set-up changes the state to Game, so subscribing comes after it. Otherwise that
        // change could stand in the journal as "other" and break the checks for an empty one.
        Squad::SetUp();
        subscriptions.push_back(UnitManager::onAllUnitsDead().Add<&Journal::AllDead>(&journal));
        subscriptions.push_back(GameStateManager::OnGameStateChange().Add<&Journal::StateChanged>(&journal));
    }
};

TEST_F(SquadLoss, TheSecondLastDeathRaisesNothingAndTheLastLosesTheBattleOnce)
{
    PlaceTeam({0, 1, 2});
    std::vector<Unit*> squad = SquadUnits();
    ASSERT_EQ(squad.size(), 3u);
    // 1000 damage is far above the 100 and 80 health of the two stat records, so each hit kills at
    // once.
    squad[1]->Damage(1000.0f);
    squad[0]->Damage(1000.0f);
    EXPECT_TRUE(journal.entries.empty());
    EXPECT_EQ(SquadUnits(), std::vector<Unit*>{squad[2]});

    squad[2]->Damage(1000.0f);
    // Hits the dead unit again, through a pointer that outlives its registration. A second death
    // would add two more entries to the journal.
    squad[2]->Damage(1000.0f);
    // The registry's own event comes first and the change to LevelFailed follows it.
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"all units dead", "LevelFailed"}));
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::LevelFailed);
}

TEST_F(SquadLoss, UnitsDestroyedWithTheirSceneNeverLoseTheBattle)
{
    game::UnitSpawner* spawner = PlaceTeam({0, 1, 2});
    // One real death first, so the scene goes down with a squad that is already thinned. The
    // removals that follow empty the registry without counting as deaths.
    SquadUnits().front()->Damage(1000.0f);
    engine::World::DestroyImmediate(&spawner->GetGameObject()); // the squad goes with it
    EXPECT_TRUE(UnitManager::Units().empty());
    EXPECT_TRUE(journal.entries.empty());
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::Game);
}

TEST_F(SquadLoss, AfterTheResetOfANewBattleTheLastSquadNeitherCountsNorLosesIt)
{
    PlaceTeam({0, 1});
    std::vector<Unit*> old = SquadUnits();
    // Leaves the unit alive with 70 of its 100 health and gives the damage counter something to
    // lose in the reset.
    old[0]->Damage(30.0f);
    ASSERT_FLOAT_EQ(game::DPSCounter::damageDealt(), 30.0f);

    // The reset happens while the component is being added, as no frame runs before the checks.
    engine::GameObject::Create("Game State")->AddComponent<game::StaticManagerResetter>();
    EXPECT_TRUE(UnitManager::Units().empty());
    EXPECT_FLOAT_EQ(game::DPSCounter::damageDealt(), 0.0f);
    // The old units still exist as objects after the reset. Their deaths meet an already empty
    // registry, which must not be taken for the last unit falling.
    old[0]->Damage(1000.0f);
    old[1]->Damage(1000.0f);
    EXPECT_TRUE(journal.entries.empty());
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::Game);
}

// --- Roster entries of battle units
// --------------------------------------------------------------------------

TEST_F(Squad, EachUnitKeepsItsOwnEntryAlsoWhenEntriesShareAStatRecord)
{
    PlaceTeam({0, 1, 2});
    std::vector<Unit*> squad = SquadUnits();
    ASSERT_EQ(squad.size(), 3u);
    for (std::size_t i = 0; i < squad.size(); ++i)
    {
        // Entries 0 and 1 both use the Gunner stats, so a lookup by stat record would give the two
        // units the same entry. The answer has to depend on the unit itself.
        EXPECT_EQ(UnitManager::GetUnitData(squad[i]), Entry(static_cast<int>(i))) << "unit " << i;
    }

    squad[2]->Damage(1000.0f); // a dead unit keeps its entry (its upgrade button still shows it)
    // Removing the first unit must not shift the answers for the others, as a lookup by position
    // in the squad would.
    engine::World::DestroyImmediate(&squad[0]->GetGameObject());
    EXPECT_EQ(UnitManager::GetUnitData(squad[1]), Entry(1));
    EXPECT_EQ(UnitManager::GetUnitData(squad[2]), Entry(2));
}

TEST_F(Squad, APreviewUnitJoinsNothingAndHasNoBattleEntry)
{
    auto* preview = engine::Templates::Instantiate(UnitManager::unitBase())->GetComponent<Unit>();
    // The true asks for a preview: the unit takes its stats from the entry but stays out of the
    // registry, with its agent off.
    preview->Init(Entry(0), true);
    EXPECT_TRUE(UnitManager::Units().empty());
    EXPECT_FALSE(preview->Agent()->IsEnabled());
    EXPECT_FLOAT_EQ(preview->Health(), 100.0f);

    engine::Log::Capture capture;
    EXPECT_EQ(UnitManager::GetUnitData(preview), nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "is not a unit of this battle"));
}

// Set up again (another roster entry shown in the same lobby spot), a preview unit leaves the preview
// state it is in for a fresh one; the one it leaves is still current while it is left.
TEST_F(Squad, APreviewUnitSetUpAgainStandsInAFreshPreview)
{
    auto* preview = engine::Templates::Instantiate(UnitManager::unitBase())->GetComponent<Unit>();
    preview->Init(Entry(0), true);
    const game::State* first = preview->CurrentStateInfo();
    ASSERT_NE(dynamic_cast<const game::UnitPreviewState*>(first), nullptr);

    preview->Init(Entry(2), true);
    EXPECT_NE(dynamic_cast<const game::UnitPreviewState*>(preview->CurrentStateInfo()), nullptr);
    // Gives the replaced preview two frames, so that anything the second Init put off would show
    // in the checks below.
    RunFrames(2);
    EXPECT_TRUE(UnitManager::Units().empty());
    EXPECT_FALSE(preview->Agent()->IsEnabled());
}

// --- Team screen queries
// -------------------------------------------------------------------------------------

struct EntryFlags
{
    bool unlocked = false;
    bool selected = false;
    bool isNew = true;
};

struct TeamCase
{
    const char* name;
    // Entry 0 is unlocked from the start; the others only through their flag.
    std::vector<EntryFlags> entries;
    bool unlockedAvailable;
    bool newAvailable;
    int teamCount;
    // Highest index among the unlocked entries, whether selected or not.
    int bestUnlocked;
    // Highest index of a new unit, even one already in the team. Without one it is the highest
    // unlocked entry that is not selected, and 0 if there is none, so 0 can also mean that nothing
    // is free.
    int bestAvailable;
};

class TeamScreen : public Squad, public testing::WithParamInterface<TeamCase>
{
};

TEST_P(TeamScreen, AnswersOverTheRosterFlags)
{
    const TeamCase& team = GetParam();
    for (std::size_t i = 0; i < team.entries.size(); ++i)
    {
        game::UnitSettings* entry = Entry(static_cast<int>(i));
        // The flags are written directly instead of through Unlock() and Select(), which allows
        // mixes such as a selected entry whose unlock flag is clear.
        entry->isUnlocked = team.entries[i].unlocked;
        entry->isSelected = team.entries[i].selected;
        entry->isNew = team.entries[i].isNew;
    }
    EXPECT_EQ(UnitManager::unlockedUnitsAvailable(), team.unlockedAvailable);
    EXPECT_EQ(UnitManager::newUnitsAvailable(), team.newAvailable);
    EXPECT_EQ(UnitManager::teamCount(), team.teamCount);
    EXPECT_EQ(UnitManager::bestUnlockedUnitIndex(), team.bestUnlocked);
    EXPECT_EQ(UnitManager::bestAvailableUnitIndex(), team.bestAvailable);
}

// A locked entry keeps isNew set, yet does not count as new until it is unlocked.
constexpr EntryFlags Locked{};
constexpr EntryFlags Selected{true, true, false};
constexpr EntryFlags Free{true, false, false};
constexpr EntryFlags NewlyUnlocked{true, false, true};

// In the third case entries 0, 1 and 3 are unlocked, and 0 and 3 are in the team. The count is
// therefore 2, the best unlocked index is 3, and the best available is 1, the one left free.
INSTANTIATE_TEST_SUITE_P(Rosters, TeamScreen,
                         testing::Values(TeamCase{"the first run: the starting unit, selected",
                                                  {{false, true, true}, Locked, Locked, Locked},
                                                  false,
                                                  false,
                                                  1,
                                                  0,
                                                  0},
                                         TeamCase{"a newly unlocked unit is the one offered",
                                                  {Selected, Free, NewlyUnlocked, Locked},
                                                  true,
                                                  true,
                                                  1,
                                                  2,
                                                  2},
                                         TeamCase{"without a new unit the best free unlocked one is offered",
                                                  {Selected, Free, Locked, Selected},
                                                  true,
                                                  false,
                                                  2,
                                                  3,
                                                  1},
                                         TeamCase{"everything unlocked is in the team",
                                                  {Selected, Selected, Locked, Locked},
                                                  false,
                                                  false,
                                                  2,
                                                  1,
                                                  0},
                                         TeamCase{"a new unit in the team still counts as new",
                                                  {Free, {true, true, true}, Locked, Locked},
                                                  true,
                                                  true,
                                                  1,
                                                  1,
                                                  1}));

} // namespace
