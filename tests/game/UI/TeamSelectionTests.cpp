// The menu's team page played with a finger on a 540x960 screen: the viewer, the team slots, the
// automatic opening and the refusal of a battle without a team. Each test writes the saved roster
// it needs, then launches the game.

#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Corvel/Systems/UpgradesSystem/UpgradeSettings.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Characters/Units/UnitUpgradeSettings.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/Helpers/GameInitializer.h"
#include "Scripts/Helpers/PlayerPreferences.h"
#include "Scripts/UI/Main_Menu/Team_Selection/SelectionManager.h"
#include "Scripts/UI/Main_Menu/Team_Selection/TeamChecker.h"
#include "Scripts/UI/Main_Menu/Team_Selection/UITeamUnitIcon.h"
#include "Scripts/UI/Main_Menu/Team_Selection/UnitRotation.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderTexture.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RawImage.h"
#include "support/CasePrinting.h"
#include "support/MenuFixture.h"

#include <fmt/format.h>
#include <set>
#include <string>
#include <vector>

namespace
{

using game::UnitManager;
using game::UnitSettings;
using testing_support::PrintTo;

// How a roster entry stands in the save store before launch.
struct Saved
{
    // The prefix of the unit's three save keys. The tests also count on "0_Rifle" standing at
    // roster index 0, "1_Rocketeer" at 1 and so on, since they compare against those indices.
    const char* entry;
    // The flags default to false, so {"1_Rocketeer", true} reads as unlocked, not in the team and
    // already seen.
    bool unlocked = false;
    bool selected = false;
    bool isNew = false;
};

class TeamSelection : public testing_support::MenuFixture
{
protected:
    // Each test launches once it has written its saved roster.
    void SetUp() override { GameFixture::SetUp(); }

    // A player past the first run, whose roster stands as `entries` (the rest: locked, unselected).
    static void LaunchWith(const std::vector<Saved>& entries)
    {
        // The saves are written before Launch, so that the menu already finds this roster when it
        // is made and picks its opening page.
        game::SaveManager::Save<int>(game::GameInitializer::GameIsInitialized, 1);
        for (const Saved& saved : entries)
        {
            const std::string name = saved.entry;
            game::SaveManager::Save<bool>(name + std::string(UnitSettings::UnlockedKeySuffix),
                                          saved.unlocked);
            game::SaveManager::Save<bool>(name + std::string(UnitSettings::SelectedKeySuffix),
                                          saved.selected);
            game::SaveManager::Save<bool>(name + std::string(UnitSettings::NewKeySuffix), saved.isNew);
        }
        Launch();
        // The page strip's first slide, if the menu opened on another page.
        Seconds(0.5f);
    }

    static UnitSettings* Entry(int index)
    {
        // Throws on an index outside the roster rather than handing back a stray pointer.
        return UnitManager::UnitDataArray().at(static_cast<std::size_t>(index));
    }
    // The team according to the units' own selected flags. SlotIndices gives the same team as the
    // row shows it, so a test that compares both catches a row that has drifted from the roster.
    static std::set<int> Team()
    {
        std::set<int> team;
        const auto& roster = UnitManager::UnitDataArray();
        for (std::size_t i = 0; i < roster.size(); ++i)
        {
            if (roster[i]->IsSelected())
            {
                team.insert(static_cast<int>(i));
            }
        }
        return team;
    }

    // Inactive slots are included, so the row can be read while the team page is hidden. Without a
    // menu screen the result is empty.
    static std::vector<game::UITeamUnitIcon*> Slots()
    {
        std::vector<game::UITeamUnitIcon*> slots;
        if (engine::GameObject* screen = engine::GameObject::Find("Menu Screen"))
        {
            screen->GetComponentsInChildren(slots, true);
        }
        return slots;
    }
    // The roster index each slot holds, -1 for an empty one.
    static std::vector<int> SlotIndices()
    {
        std::vector<int> indices;
        for (const game::UITeamUnitIcon* slot : Slots())
        {
            indices.push_back(slot->SelectedUnitIndex());
        }
        return indices;
    }

    // The viewed unit's name stands for the whole page: the page counts as shown while that text
    // is visible.
    static bool TeamPageShown() { return Visible("Unit Name Text"); }
    // Opened by the menu itself when a unit waits for it (and then not pressed again, which would
    // pick the shown unit anew).
    static void OpenTeamPage()
    {
        if (TeamPageShown())
        {
            return;
        }
        Tap("Team Selection Button");
        Seconds(0.4f);
        // A failed assertion here leaves this helper but not the test that called it, so the test
        // runs on with the failure recorded.
        ASSERT_TRUE(TeamPageShown());
    }
    // Unlike OpenTeamPage this taps whatever page is shown, so a test can call it without knowing
    // where the menu opened.
    static void OpenMainPage()
    {
        Tap("Main Screen Button");
        Seconds(0.4f);
        ASSERT_FALSE(TeamPageShown());
    }
    static std::string ShownName() { return TextOf("Unit Name Text"); }
};

// The refusal runs on a timer, so the checks follow the clock: the message at once, still the old
// page at 0.3 seconds, the team page by 0.9, and no message left by 2.4.
TEST_F(TeamSelection, PlayingWithoutATeamFloatsTheMessageAtTheFingerAndOpensTeamSelectionHalfASecondLater)
{
    LaunchWith({});
    OpenMainPage();
    ASSERT_FALSE(Visible("No Team Text"));

    // A finger asks for a battle (as a level spot does) while no unit is selected.
    const float fingerX = 300.0f;
    const float fingerY = 600.0f;
    // The finger goes down a frame before the battle is asked for, because the message is expected
    // to appear at that finger.
    engine::Input::TouchDown(1, ToInput(fingerX, fingerY));
    Frame();
    // Calling the loader directly stands in for the level spot and tests the refusal itself,
    // wherever a request for a battle comes from.
    game::LevelManager::LoadScene(game::SceneType::Game);
    Frame();
    const std::optional<ScriptElement> message = Find("No Team Text");
    ASSERT_TRUE(message) << "the message shows at once";
    // The centres are compared, so the check does not depend on how long the message is.
    EXPECT_NEAR(message->x + message->width * 0.5f, fingerX, 4.0f);
    EXPECT_NEAR(message->y + message->height * 0.5f, fingerY, 6.0f);
    engine::Input::TouchUp(1, ToInput(fingerX, fingerY));
    Frame();

    Seconds(0.3f);
    EXPECT_FALSE(TeamPageShown()) << "not before half a second";
    const std::optional<ScriptElement> risen = Find("No Team Text");
    ASSERT_TRUE(risen);
    // Screen y grows downwards, so a smaller y is higher up.
    EXPECT_LT(risen->y, message->y) << "the message floats up";

    Seconds(0.6f);
    EXPECT_TRUE(TeamPageShown());
    // The refused request must leave the menu scene in place, not merely delay the change.
    EXPECT_EQ(engine::SceneManager::ActiveScene().name, "Main Menu");
    EXPECT_FALSE(game::LevelManager::IsLoading()) << "no battle is loading";

    Seconds(1.5f);
    EXPECT_FALSE(Visible("No Team Text")) << "gone once it has faded";

    // From a finger at the screen's edge the message moves in far enough to be read whole.
    engine::Input::TouchDown(1, ToInput(Width - 4.0f, fingerY));
    Frame();
    game::LevelManager::LoadScene(game::SceneType::Game);
    Frame();
    const std::optional<ScriptElement> atEdge = Find("No Team Text");
    ASSERT_TRUE(atEdge);
    EXPECT_GE(atEdge->x, 0.0f);
    EXPECT_LE(atEdge->x + atEdge->width, static_cast<float>(Width) + 0.5f);
    engine::Input::TouchUp(1, ToInput(Width - 4.0f, fingerY));
    Frame();
}

TEST_F(TeamSelection, ASavedTeamLargerThanTheRowKeepsItsFirstMembersInRosterOrder)
{
    // Six selected members meet a row of four: indices 0 to 3 keep their slots, while 4 and 5 lose
    // their selected flag.
    LaunchWith({{"0_Rifle", true, true},
                {"1_Rocketeer", true, true},
                {"2_Sniper", true, true},
                {"3_Uzi", true, true},
                {"4_Lazer Gun", true, true},
                {"5_Bomber", true, true}});
    ASSERT_EQ(game::SelectionManager::SlotCount(), 4);
    EXPECT_EQ(SlotIndices(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Team(), (std::set<int>{0, 1, 2, 3}));
    // The fallback given to Load is true, so an absent key would fail this check too. It passes on
    // a stored false alone.
    EXPECT_FALSE(
        game::SaveManager::Load<bool>("5_Bomber" + std::string(UnitSettings::SelectedKeySuffix), true))
        << "the deselection is saved";

    OpenTeamPage();
    for (int slot = 1; slot <= 4; ++slot)
    {
        EXPECT_TRUE(Visible(fmt::format("Team Slot {}/Unit Button", slot))) << slot;
        // The add button belongs to an empty slot, and with four members in four slots there is
        // none.
        EXPECT_FALSE(Visible(fmt::format("Team Slot {}/Add Button", slot))) << "a full row offers no add";
    }
}

TEST_F(TeamSelection, ATeamChangedElsewhereShowsInTheRowAtOnce)
{
    LaunchWith({{"0_Rifle", true, true}, {"1_Rocketeer", true}, {"2_Sniper", true}});
    EXPECT_EQ(SlotIndices(), (std::vector<int>{0, -1, -1, -1}));

    // As another screen of the menu would.
    Entry(2)->Select();
    EXPECT_EQ(SlotIndices(), (std::vector<int>{0, 2, -1, -1}));
    // Removing the first member closes the gap: unit 2 moves from the second slot to the first and
    // the empty slots stay at the end.
    Entry(0)->Deselect();
    EXPECT_EQ(SlotIndices(), (std::vector<int>{2, -1, -1, -1}));
}

struct AddCase
{
    const char* name;
    std::vector<Saved> saved;
    // The slot (from 1) whose add is pressed: its add button when it shows one, else its add straight
    // away (a filled slot hides the button).
    int slot;
    // The expected team as a set of roster indices; the field after it gives the same result slot
    // by slot, with -1 for an empty one.
    std::set<int> team;
    std::vector<int> slots;
};

// TeamSelection is already a test fixture, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second testing::Test base.
class TeamSlotAdd : public TeamSelection, public testing::WithParamInterface<AddCase>
{
};

TEST_P(TeamSlotAdd, AnAddJoinsAUnitLeftOutAndNeverOneAlreadyInTheTeam)
{
    const AddCase& c = GetParam();
    LaunchWith(c.saved);
    OpenTeamPage();
    const std::string addButton = fmt::format("Team Slot {}/Add Button", c.slot);
    if (Visible(addButton))
    {
        Tap(addButton);
    }
    else
    {
        // The cases count slots from 1 and the vector from 0. This relies on the slots being
        // collected in the order of the row.
        Slots().at(static_cast<std::size_t>(c.slot - 1))->AddUnit();
        Frame();
    }
    // Both views are checked, because a unit could join the team without appearing in the row, or
    // appear in a slot without being selected.
    EXPECT_EQ(Team(), c.team);
    EXPECT_EQ(SlotIndices(), c.slots);
}

// The row is kept in roster order, not in the order of joining. In the second case units 0, 2 and
// 3 fill three slots and the add is pressed on slot 4, yet unit 1 ends up in the second slot. In
// the third case the unlocked fifth unit stays out, since four members leave no room.
INSTANTIATE_TEST_SUITE_P(
    Cases, TeamSlotAdd,
    testing::Values(
        // The viewer opens on the Rocketeer (the best unit left out); the Rifleman's slot keeps him.
        AddCase{"OnAFilledSlotGoesToTheRow",
                {{"0_Rifle", true, true}, {"1_Rocketeer", true}},
                1,
                {0, 1},
                {0, 1, -1, -1}},
        // The viewer shows the Uzi gunner, in the team; the sniper is still new but in the team too, so
        // the Rocketeer joins.
        AddCase{"PassesOverANewUnitAlreadyInTheTeam",
                {{"0_Rifle", true, true},
                 {"1_Rocketeer", true},
                 {"2_Sniper", true, true, true},
                 {"3_Uzi", true, true, true}},
                4,
                {0, 1, 2, 3},
                {0, 1, 2, 3}},
        AddCase{"OnAFullRowDoesNothing",
                {{"0_Rifle", true, true},
                 {"1_Rocketeer", true, true},
                 {"2_Sniper", true, true},
                 {"3_Uzi", true, true},
                 {"4_Lazer Gun", true}},
                2,
                {0, 1, 2, 3},
                {0, 1, 2, 3}}),
    [](const testing::TestParamInfo<AddCase>& test) { return std::string(test.param.name); });

TEST_F(TeamSelection, PagingStopsAtBothEndsOfTheRosterAndShowsLockedUnitsAsSilhouettes)
{
    LaunchWith({{"0_Rifle", true, true}, {"1_Rocketeer", true}});
    OpenTeamPage();
    const int last = static_cast<int>(UnitManager::UnitDataArray().size()) - 1;
    // At least three entries are needed: entry 1 must have a neighbour on each side for both
    // buttons to work there, and the last entry must be one of the locked ones, as just 0 and 1
    // are unlocked.
    ASSERT_GT(last, 1);
    auto* preview = engine::GameObject::Find("Unit Preview")->GetComponent<engine::RawImage>();
    ASSERT_TRUE(preview);

    // Back to the first entry, and once more against the end.
    for (int step = 0; step <= last; ++step)
    {
        Tap("Previous Button");
    }
    EXPECT_EQ(ShownName(), Entry(0)->UnitName());
    EXPECT_EQ(InteractableOf("Previous Button"), "no");
    EXPECT_EQ(InteractableOf("Next Button"), "yes");
    // White leaves the preview's picture untinted, as this unit is unlocked. The locked one at the
    // far end is tinted black.
    EXPECT_EQ(preview->color, engine::Color::White());

    Tap("Next Button");
    EXPECT_EQ(ShownName(), Entry(1)->UnitName());
    EXPECT_EQ(InteractableOf("Previous Button"), "yes");

    for (int step = 0; step <= last; ++step)
    {
        Tap("Next Button");
    }
    EXPECT_EQ(ShownName(), Entry(last)->UnitName());
    EXPECT_EQ(InteractableOf("Next Button"), "no");
    EXPECT_EQ(InteractableOf("Previous Button"), "yes");
    EXPECT_EQ(preview->color, engine::Color::Black()) << "a locked unit is a silhouette";
}

TEST_F(TeamSelection, TheAddIconsPulseOnlyWhileTheViewerShowsAnUnlockedUnitLeftOut)
{
    LaunchWith({{"0_Rifle", true, true}, {"1_Rocketeer", true}});
    OpenTeamPage();
    engine::GameObject* icon = engine::GameObject::Find("Add Icon");
    ASSERT_TRUE(icon);
    // The page opens on the Rocketeer, the best unit left out.
    ASSERT_EQ(ShownName(), Entry(1)->UnitName());
    // Asked through the tween system, so the check is on the animation running and not on the
    // icon's size at one moment.
    EXPECT_TRUE(engine::Tween::IsTweening(icon));
    struct Press
    {
        const char* button;
        int shown;
        bool pulses;
    };
    // The presses build on each other, starting from the Rocketeer at index 1. Previous shows the
    // Rifleman, who is in the team; Next returns to the Rocketeer, who is left out; Next again
    // shows the sniper, who is locked. Reordering the rows would change what each press shows.
    for (const Press step :
         {Press{"Previous Button", 0, false}, Press{"Next Button", 1, true}, Press{"Next Button", 2, false}})
    {
        Tap(step.button);
        // An assertion rather than an expectation, because the pulse says nothing once the viewer
        // shows another unit than the row names.
        ASSERT_EQ(ShownName(), Entry(step.shown)->UnitName());
        EXPECT_EQ(engine::Tween::IsTweening(icon), step.pulses) << ShownName();
    }
}

TEST_F(TeamSelection, RemovingTheLastMemberHidesThePlayButton)
{
    LaunchWith({{"0_Rifle", true, true}});
    const game::TeamChecker* checker =
        engine::GameObject::Find("Menu Screen")->GetComponentInChildren<game::TeamChecker>(true);
    ASSERT_TRUE(checker);
    // Checked by itself so that an unset reference is reported as such, and not as a button that
    // merely stays visible further down.
    ASSERT_TRUE(checker->playButton) << "the guard names the main page's play button";
    EXPECT_TRUE(Visible("Play Button"));
    OpenTeamPage();
    // The Rifleman is the single member, so this one press takes the team from one to none.
    Tap("Team Slot 1/Unit Button/Remove Button");
    EXPECT_TRUE(Team().empty());
    EXPECT_TRUE(Visible("Team Slot 1/Add Button"));
    OpenMainPage();
    EXPECT_FALSE(Visible("Play Button"));

    OpenTeamPage();
    // He is also the single unlocked unit, so the add can bring back nobody else, and a team of
    // one is enough for the button to return.
    Tap("Team Slot 1/Add Button");
    OpenMainPage();
    EXPECT_TRUE(Visible("Play Button"));
}

TEST_F(TeamSelection, ThePreviewCameraDrawsOnlyWhileTheTeamPageIsOnTheScreen)
{
    LaunchWith({});
    engine::GameObject* eye = engine::GameObject::Find("Team Preview Camera");
    ASSERT_NE(eye, nullptr);
    const auto* target = eye->GetComponent<engine::CameraTarget>();
    ASSERT_NE(target, nullptr);
    // The main page is opened explicitly, so the test holds whichever page the menu chose at
    // launch.
    OpenMainPage();
    EXPECT_FALSE(target->IsEnabled()) << "the map page is shown";
    OpenTeamPage();
    EXPECT_TRUE(target->IsEnabled());
}

class TeamPageScale : public TeamSelection, public testing::WithParamInterface<int>
{
};

TEST_P(TeamPageScale, EveryControlOfTheTeamPageStaysOnTheScreenAndTakesTaps)
{
    // The scale is saved before the launch, so that the menu is laid out with it from the start.
    game::SaveManager::Save<int>(game::PlayerPreferences::InterfaceScaleKey, GetParam());
    LaunchWith({{"0_Rifle", true, true},
                {"1_Rocketeer", true, true},
                {"2_Sniper", true, true},
                {"3_Uzi", true, true}});
    OpenTeamPage();
    // Without this check a scale that was ignored would go unnoticed: the three runs would measure
    // the same layout and pass.
    ASSERT_EQ(game::PlayerPreferences::InterfaceScalePercent(), GetParam());
    std::vector<std::string> controls{"Previous Button", "Next Button", "Health/Value Text",
                                      "Accuracy/Value Text"};
    for (int slot = 1; slot <= 4; ++slot)
    {
        controls.push_back(fmt::format("Team Slot {}/Unit Button", slot));
        controls.push_back(fmt::format("Team Slot {}/Unit Button/Remove Button", slot));
    }
    for (const std::string& name : controls)
    {
        const std::optional<ScriptElement> element = Find(name);
        ASSERT_TRUE(element) << name;
        // Only the horizontal fit is measured for each control. The vertical fit follows from the
        // order of the panels checked below.
        EXPECT_GE(element->x, 0.0f) << name;
        EXPECT_LE(element->x + element->width, static_cast<float>(Width)) << name;
    }
    // Nothing of the page lies on another part of it, nor under the bottom bar.
    const std::optional<ScriptElement> stats = Find("Stats Panel");
    const std::optional<ScriptElement> row = Find("Team Row");
    const std::optional<ScriptElement> preview = Find("Unit Preview");
    const std::optional<ScriptElement> bar = Find("Bottom Bar");
    // All four must have been found before the lines below read through them.
    ASSERT_TRUE(stats && row && preview && bar);
    // The page is a column, so comparing neighbours is enough: the preview ends above the stats,
    // the stats above the row, and the row above the bar. The half unit allows for rounding.
    EXPECT_LE(preview->y + preview->height, stats->y + 0.5f);
    EXPECT_LE(stats->y + stats->height, row->y + 0.5f);
    EXPECT_LE(row->y + row->height, bar->y + 0.5f);

    const std::string shown = ShownName();
    // Back once and forward twice ends one entry further on. Should the page open on the first
    // entry, Previous does nothing and the two Next presses end on the third. Only a start on the
    // last entry would lead back to the same name.
    Tap("Previous Button");
    Tap("Next Button");
    Tap("Next Button");
    EXPECT_NE(ShownName(), shown) << "paging reaches the roster";
    // The fourth slot holds unit 3, so the other three must remain. The tap also shows that the
    // small button on the slot can still be hit at this scale.
    Tap("Team Slot 4/Unit Button/Remove Button");
    EXPECT_EQ(Team(), (std::set<int>{0, 1, 2}));
}

// Percentages of the interface scale, from the plain size upwards. The larger ones are where
// controls would first be pushed off the screen or onto each other.
INSTANTIATE_TEST_SUITE_P(InterfaceScales, TeamPageScale, testing::Values(100, 115, 130));

struct OpeningCase
{
    const char* name;
    std::vector<Saved> saved;
    bool opensTeamPage;
};

class TeamPageOpening : public TeamSelection, public testing::WithParamInterface<OpeningCase>
{
};

TEST_P(TeamPageOpening, TheMenuOpensOnTheTeamPageWhileAUnitWaitsForIt)
{
    const OpeningCase& c = GetParam();
    LaunchWith(c.saved);
    EXPECT_EQ(TeamPageShown(), c.opensTeamPage);
    // Checked just for the cases that open the page, because it is the showing that marks new
    // units as seen.
    if (c.opensTeamPage)
    {
        // Whatever waited has been seen once the page shows it.
        EXPECT_FALSE(UnitManager::newUnitsAvailable());
        EXPECT_FALSE(Visible("New Units Mark"));
    }
}

// Two things open the page: a new unit, even when the team is full, or room in the team together
// with an unlocked unit outside it. The last two cases each have half of the second reason: four
// members leave no room for the Lazer Gun, and a lone Rifleman has three free slots but nobody to
// fill them.
INSTANTIATE_TEST_SUITE_P(
    Cases, TeamPageOpening,
    testing::Values(OpeningCase{"ANewUnitWaits",
                                {{"0_Rifle", true, true},
                                 {"1_Rocketeer", true, true},
                                 {"2_Sniper", true, true},
                                 {"3_Uzi", true, true},
                                 {"4_Lazer Gun", true, false, true}},
                                true},
                    OpeningCase{"TheTeamHasRoomAndAUnitIsLeftOut",
                                {{"0_Rifle", true, true}, {"1_Rocketeer", true}},
                                true},
                    OpeningCase{"FourMembersAndNoNewUnit",
                                {{"0_Rifle", true, true},
                                 {"1_Rocketeer", true, true},
                                 {"2_Sniper", true, true},
                                 {"3_Uzi", true, true},
                                 {"4_Lazer Gun", true}},
                                false},
                    OpeningCase{"EveryUnlockedUnitIsInTheTeam", {{"0_Rifle", true, true}}, false}),
    [](const testing::TestParamInfo<OpeningCase>& test) { return std::string(test.param.name); });

TEST_F(TeamSelection, TheStatLinesShowTheShownUnitsCurrentValuesWithTwoDecimals)
{
    LaunchWith({{"0_Rifle", true, true}, {"1_Rocketeer", true}});
    OpenTeamPage();
    struct Line
    {
        const char* title;
        // A pointer to the getter of the record behind the line, so that one loop can compare each
        // title with its own record.
        game::UpgradeSettings* (game::UnitUpgradeSettings::*record)() const;
    };
    // The title is used twice: as the name of the line's object in the screen and as the text that
    // the line must show.
    const Line lines[] = {{"Health", &game::UnitUpgradeSettings::HealthSettings},
                          {"Damage", &game::UnitUpgradeSettings::WeaponDamageSettings},
                          {"Fire Rate", &game::UnitUpgradeSettings::FireRateSettings},
                          {"Reload", &game::UnitUpgradeSettings::ReloadTimeSettings},
                          {"Accuracy", &game::UnitUpgradeSettings::AccuracySettings}};
    // The Rocketeer comes first because the page opens on him. One press of Previous then reaches
    // the Rifleman.
    for (const int index : {1, 0})
    {
        if (index == 0)
        {
            Tap("Previous Button");
        }
        ASSERT_EQ(ShownName(), Entry(index)->UnitName());
        const game::UnitUpgradeSettings* stats = Entry(index)->Stats();
        ASSERT_TRUE(stats);
        for (const Line& line : lines)
        {
            const game::UpgradeSettings* record = (stats->*line.record)();
            ASSERT_TRUE(record) << line.title;
            EXPECT_EQ(TextOf(fmt::format("{}/Title Text", line.title)), line.title);
            // The expected text is formatted from the record itself, so rebalancing a unit does
            // not break the test. Two decimals are kept for whole numbers as well: 5 shows as
            // 5.00.
            EXPECT_EQ(TextOf(fmt::format("{}/Value Text", line.title)),
                      fmt::format("{:.2f}", record->Value(0)))
                << Entry(index)->UnitName() << " " << line.title;
        }
    }
}

TEST_F(TeamSelection, AFingerSpinsThePreviewWhichThenKeepsTurningSlowlyTheSameWay)
{
    LaunchWith({{"0_Rifle", true, true}, {"1_Rocketeer", true}});
    OpenTeamPage();
    const std::optional<ScriptElement> area = Find("Unit Preview");
    ASSERT_TRUE(area);
    auto* rotation = engine::GameObject::Find("Unit Preview")->GetComponent<game::UnitRotation>();
    // The finger moves over the preview image, but what turns is the holder, so its rotation is
    // what the test compares.
    ASSERT_TRUE(rotation && rotation->unitPreviewHolder);
    engine::Transform& holder = rotation->unitPreviewHolder.Get()->transform;
    const float y = area->y + area->height * 0.5f;
    // The drag runs from 20 to 80 percent of the width at mid height, so that it begins and ends
    // inside the preview.
    const float left = area->x + area->width * 0.2f;
    const float right = area->x + area->width * 0.8f;

    // The speeds are multiplied by the direction, so one set of checks serves both ways: a speed
    // of -40 after a drag to the left counts as 40. The second pass starts while the preview is
    // still turning the first way, so it also shows that a new drag reverses the spin.
    for (const float direction : {1.0f, -1.0f})
    {
        const engine::Quaternion before = holder.localRotation;
        if (direction > 0.0f)
        {
            Drag(left, y, right, y, 0.3f);
        }
        else
        {
            Drag(right, y, left, y, 0.3f);
        }
        // Read straight after the release, before the spin has had time to slow down. The later
        // readings are compared with it.
        const float released = rotation->RotationX();
        EXPECT_GT(released * direction, 10.0f) << "a quick drag spins fast";
        EXPECT_FALSE(holder.localRotation == before);
        Seconds(1.0f);
        EXPECT_GT(rotation->RotationX() * direction, 1.0f);
        EXPECT_LT(rotation->RotationX() * direction, released * direction) << "released, it slows down";
        Seconds(12.0f);
        // The speed settles at 1 or -1 and not at 0, so thirteen seconds after the release the
        // preview must still be turning the way it was dragged.
        EXPECT_NEAR(rotation->RotationX(), direction, 0.05f) << "and keeps turning at a degree a second";
    }
}

} // namespace
