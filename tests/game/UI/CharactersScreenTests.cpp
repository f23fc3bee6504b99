// The characters screen: the camera's arithmetic over the row, and the screen played with a finger
// on a 540x960 screen (swipes along the row, icons lifted up to the team row, dragged about and out
// of it), with the team it edits shared with the team page.

#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Scripts/Events/CameraIsActiveEvent.h"
#include "Scripts/Events/TeamChangeEvent.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/Characters/Units/UnitSettings.h"
#include "Scripts/Game/Characters/Units/UnitUpgradeSettings.h"
#include "Scripts/Helpers/GameInitializer.h"
#include "Scripts/Helpers/PlayerPreferences.h"
#include "Scripts/UI/Characters_Screen/CameraController.h"
#include "Scripts/UI/Characters_Screen/CharacterPreview.h"
#include "Scripts/UI/Characters_Screen/CharactersScreenManager.h"
#include "Scripts/UI/Main_Menu/Team_Selection/SelectionManager.h"
#include "Scripts/UI/Main_Menu/Team_Selection/UITeamUnitIcon.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/MenuFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using game::CameraController;
using game::CharactersScreenManager;
using game::UnitManager;
using game::UnitSettings;

// --- The camera's arithmetic ---------------------------------------------------------------------------

struct FocusCase
{
    // Camera x along the row, in the same units as the spacing between characters, so character n
    // stands at 3n here.
    float localX;
    int focus;
};

class CameraFocus : public testing::TestWithParam<FocusCase>
{
};

// The last argument is the highest index, 8, not the count of nine. Dividing x by the spacing
// gives a place in steps, which is then rounded.
TEST_P(CameraFocus, TheNearestCharacterIsInFocusHalfwayGoingToTheEvenOneAndNeverOutsideTheRoster)
{
    // A row of nine, three units apart.
    EXPECT_EQ(CameraController::FocusIndex(GetParam().localX, 3.0f, 8), GetParam().focus);
}

// Halfway places go to the even neighbour: 1.5 / 3 = 0.5 gives 0, 4.5 / 3 = 1.5 gives 2, 7.5 / 3 =
// 2.5 gives 2 and 10.5 / 3 = 3.5 gives 4. The values -1 and 25 lie outside the row and give its
// two ends.
INSTANTIATE_TEST_SUITE_P(Row, CameraFocus,
                         testing::Values(FocusCase{0.0f, 0}, FocusCase{1.4f, 0}, FocusCase{1.5f, 0},
                                         FocusCase{1.6f, 1}, FocusCase{4.5f, 2}, FocusCase{7.5f, 2},
                                         FocusCase{10.5f, 4}, FocusCase{-1.0f, 0}, FocusCase{25.0f, 8}));

struct FlickCase
{
    // Signed share of the screen's width that the finger covered; negative is a finger going left,
    // which moves on to higher indices.
    float dirX;
    // A count this time, where FocusIndex and DraggedX take the last index.
    int rosterLength;
    int moved;
};

class CameraFlick : public testing::TestWithParam<FlickCase>
{
};

TEST_P(CameraFlick, AFlickMovesItsShareOfTheScreenTimesTheRosterRoundedToEven)
{
    EXPECT_EQ(CameraController::FlickCount(GetParam().dirX, GetParam().rosterLength), GetParam().moved);
}

INSTANTIATE_TEST_SUITE_P(Flicks, CameraFlick,
                         testing::Values(FlickCase{-0.5f, 9, 4}, FlickCase{0.5f, 9, -4},
                                         FlickCase{-1.0f, 9, 8},
                                         // Halfway values: 0.5 and 1.5 and 2.5 characters.
                                         FlickCase{-0.0625f, 9, 0}, FlickCase{-0.1875f, 9, 2},
                                         FlickCase{-0.3125f, 9, 2}, FlickCase{0.1875f, 9, -2},
                                         FlickCase{-0.5f, 1, 0}));

TEST(CameraDrag, TheCameraFollowsTheFingerAndStopsGoingBeyondLimitPastEitherEnd)
{
    // Row of nine three apart (last at 24), dragged from x = 6 with power 2.
    EXPECT_FLOAT_EQ(CameraController::DraggedX(6.0f, -0.25f, 2.0f, 3.0f, 8, 1.0f), 6.5f);
    // The finger's share is multiplied by the power and subtracted: 6 - 0.25 * 2 = 5.5.
    EXPECT_FLOAT_EQ(CameraController::DraggedX(6.0f, 0.25f, 2.0f, 3.0f, 8, 1.0f), 5.5f);
    // Unclamped this would be 0 - 0.9 * 2 = -1.8; the limit of 1 before the first character holds
    // it at -1.
    EXPECT_FLOAT_EQ(CameraController::DraggedX(0.0f, 0.9f, 2.0f, 3.0f, 8, 1.0f), -1.0f);
    // 24 + 1.8 = 25.8 is held at 25, the last character's 24 plus the limit; with a limit of 0.5
    // the same drag ends at 24.5.
    EXPECT_FLOAT_EQ(CameraController::DraggedX(24.0f, -0.9f, 2.0f, 3.0f, 8, 1.0f), 25.0f);
    EXPECT_FLOAT_EQ(CameraController::DraggedX(24.0f, -0.9f, 2.0f, 3.0f, 8, 0.5f), 24.5f);
}

// --- The screen in the menu ----------------------------------------------------------------------------

struct Saved
{
    // Start of the entry's save keys. The tests rely on its leading number being the roster index
    // they pass to Entry, IconAt and FocusOn.
    const char* entry;
    bool unlocked = false;
    // An entry written as {"1_Rocketeer", true} leaves this false: unlocked but not in the team,
    // which the indicator shows as yellow.
    bool selected = false;
};

// What the screen's camera published, in order.
std::vector<bool>& Published()
{
    // A static outlives the single test, so SetUp empties it; otherwise back() could return an
    // event from an earlier test.
    static std::vector<bool> published;
    return published;
}
void RecordCameraIsActive(const game::CameraIsActiveEvent& event)
{
    Published().push_back(event.IsActive);
}
// The largest team any team change showed.
int& LargestTeam()
{
    // The fixture does not reset this one; a test that measures sets it to 0 first.
    static int largest = 0;
    return largest;
}
void MeasureTeam()
{
    // The maximum is kept rather than the latest count, so a member who is let in and taken out
    // again still leaves a trace.
    LargestTeam() = std::max(LargestTeam(), UnitManager::teamCount());
}

class CharactersScreen : public testing_support::MenuFixture
{
protected:
    void SetUp() override
    {
        // Calls GameFixture's SetUp and leaves out MenuFixture's, because OpenWith must write the
        // saves before it launches the game itself.
        GameFixture::SetUp();
        Published().clear();
    }
    void TearDown() override
    {
        // The subscription is a member and would otherwise last until the fixture is destroyed,
        // which comes after TearDown; it is let go while the world it listens to still stands.
        cameraEvents.Reset();
        MenuFixture::TearDown();
    }

    // A player past the first run whose roster stands as `entries` (the rest locked, out of the team),
    // on the characters screen opened from the team page.
    void OpenWith(const std::vector<Saved>& entries)
    {
        // This and the roster keys below have to be stored before Launch, so that the game starts
        // from them.
        game::SaveManager::Save<int>(game::GameInitializer::GameIsInitialized, 1);
        for (const Saved& saved : entries)
        {
            const std::string name = saved.entry;
            game::SaveManager::Save<bool>(name + std::string(UnitSettings::UnlockedKeySuffix),
                                          saved.unlocked);
            game::SaveManager::Save<bool>(name + std::string(UnitSettings::SelectedKeySuffix),
                                          saved.selected);
            game::SaveManager::Save<bool>(name + std::string(UnitSettings::NewKeySuffix), false);
        }
        Launch();
        Seconds(0.5f);
        OpenTeamPage();
        OpenCharacters();
        // Listening starts once the screen is open, so nothing published while opening is recorded
        // and Published() stays empty until the test moves the camera.
        cameraEvents = game::PubSubManager::RegisterListener<game::CameraIsActiveEvent>(
            engine::Action<const game::CameraIsActiveEvent&>::Bind<&RecordCameraIsActive>());
    }
    static void OpenTeamPage()
    {
        // The team page may already be showing, in which case its button is not pressed again.
        if (!Visible("Unit Name Text"))
        {
            Tap("Team Selection Button");
            Seconds(0.4f);
        }
        // A failed ASSERT returns from this helper alone; the calling test carries on after it.
        ASSERT_TRUE(Visible("Characters Button"));
    }
    static void OpenCharacters()
    {
        Tap("Characters Button");
        Frames(2);
        ASSERT_TRUE(Visible("Info Panel/Name Text"));
    }

    // Gives null when there is no menu object; the helpers below use the result unchecked, so they
    // need a launched menu. The screen is also looked up while closed, as when Row() is read from
    // the team page.
    static CharactersScreenManager* Screen()
    {
        engine::GameObject* menu = engine::GameObject::Find("Menu Screen");
        return menu ? menu->GetComponentInChildren<CharactersScreenManager>(true) : nullptr;
    }
    static CameraController* Camera() { return Screen()->GetCameraController(); }
    static float CameraX() { return Camera()->GetTransform().localPosition.x; }
    static UnitSettings* Entry(int index)
    {
        // A wrong index, negative ones included, makes at() throw instead of reading past the
        // roster.
        return UnitManager::UnitDataArray().at(static_cast<std::size_t>(index));
    }
    static int TeamSize() { return UnitManager::teamCount(); }

    // The roster indices of the team icons, in row order.
    static std::vector<int> Row()
    {
        std::vector<int> row;
        for (const auto& held : Screen()->PreviewIcons())
        {
            // An empty handle becomes -1, so it shows up in a comparison of rows instead of
            // shortening the result.
            row.push_back(held ? held.Get()->Index() : -1);
        }
        return row;
    }
    // A team icon's centre in script pixels (origin top-left).
    static engine::Vector2 IconAt(int rosterIndex)
    {
        for (const auto& held : Screen()->PreviewIcons())
        {
            if (held && held.Get()->Index() == rosterIndex)
            {
                const engine::Vector2 p = CharactersScreenManager::IconPosition(held.Get()->GetGameObject());
                // IconPosition counts y from the bottom while the finger's pixels count from the
                // top, hence the flip: 900 on a 960 pixel screen becomes 60.
                return {p.x, static_cast<float>(Height) - p.y};
            }
        }
        // The failure is not fatal: the test goes on with the point (0, 0).
        ADD_FAILURE() << "no team icon for " << rosterIndex;
        return {};
    }
    static float RowY()
    {
        // Measured from the row as it is laid out now, so it stays right at other interface
        // scales; 0 when the row is not visible.
        const std::optional<ScriptElement> row = Find("Top Panel/Team Row");
        return row ? row->y + row->height * 0.5f : 0.0f;
    }

    static std::string Indicator()
    {
        const engine::Color c = Screen()->indicatorImage.Get()->color;
        // Compares the three colour channels exactly and leaves alpha out.
        const auto is = [&c](engine::Color e) { return c.r == e.r && c.g == e.g && c.b == e.b; };
        return is(CharactersScreenManager::LockedColor)      ? "red"
               : is(CharactersScreenManager::AvailableColor) ? "yellow"
               : is(CharactersScreenManager::InTeamColor)    ? "green"
                                                             : "other";
    }

    // The camera flown to a character, as a tap on a team icon would.
    static void FocusOn(int index)
    {
        Camera()->MoveToTarget(index);
        // Target() is already the destination while the camera is still under way, so the check
        // below does not prove arrival; this wait is what lets the flight finish.
        Seconds(0.7f);
        ASSERT_EQ(Camera()->Target(), index);
    }

    // A finger held down and moved in straight steps, one per frame.
    static void Press(float x, float y)
    {
        // The position is remembered so that MoveTo can start from it and Release can lift the
        // finger where it last was.
        finger = {x, y};
        engine::Input::TouchDown(1, ToInput(x, y));
        Frame();
    }
    static void MoveTo(float x, float y, int frames)
    {
        // Copied before the loop, since finger is overwritten at each step and the interpolation
        // needs the fixed starting point.
        const engine::Vector2 from = finger;
        for (int i = 1; i <= frames; ++i)
        {
            // Runs from 1 / frames to 1, so the last step lands on the goal: from y = 606 to 300
            // in 12 frames is 25.5 pixels a frame.
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            finger = {from.x + (x - from.x) * t, from.y + (y - from.y) * t};
            engine::Input::TouchMove(1, ToInput(finger.x, finger.y));
            Frame();
        }
    }
    static void Release()
    {
        engine::Input::TouchUp(1, ToInput(finger.x, finger.y));
        Frame();
    }
    // A swipe up from the character in focus, dropped at (x, y).
    static void LiftTo(float x, float y)
    {
        Press(270.0f, 620.0f);
        // A short upward step first, enough to turn the press into a drag whose direction is up,
        // before the long way.
        MoveTo(270.0f, 606.0f, 1);
        MoveTo(270.0f, 300.0f, 12);
        MoveTo(x, y, 12);
        // The finger rests for two frames so that the row can settle around the icon before the
        // drop is judged.
        Frames(2);
        Release();
        Frames(2);
    }

    // Static because the helpers are static; a value left from an earlier test does no harm, as
    // Press sets it before MoveTo or Release read it.
    static inline engine::Vector2 finger;
    engine::Subscription cameraEvents;
};

TEST_F(CharactersScreen, OpensFromTheTeamPageShowingTheFocusAndClosesBackWithItsRowAsleep)
{
    OpenWith({{"0_Rifle", true, true}});
    const UnitSettings* rifle = Entry(0);
    const game::UnitUpgradeSettings* stats = rifle->Stats();
    ASSERT_TRUE(stats);
    EXPECT_EQ(TextOf("Info Panel/Name Text"), "Name: " + stats->name);
    EXPECT_EQ(TextOf("Info Panel/Health Text"),
              CharactersScreenManager::StatLine("Health: ", stats->Health()));
    EXPECT_EQ(TextOf("Info Panel/Fire Rate Text"),
              CharactersScreenManager::StatLine("FireRate: ", stats->FireRate()));
    EXPECT_EQ(Indicator(), "green");
    EXPECT_EQ(Row(), (std::vector<int>{0}));
    // Fetched while the screen is open and kept, so the same object can be checked for sleep after
    // closing.
    engine::GameObject* stage = Screen()->stage.Get();
    ASSERT_TRUE(stage);
    EXPECT_TRUE(stage->ActiveInHierarchy());
    // The row holds one child for each roster entry, locked ones included, although a single
    // character is unlocked here.
    EXPECT_EQ(stage->transform.Find("Character Row")->ChildCount(),
              static_cast<int>(UnitManager::UnitDataArray().size()));

    Tap("Close Button");
    Frames(2);
    EXPECT_FALSE(Visible("Info Panel/Name Text"));
    EXPECT_TRUE(Visible("Characters Button")) << "back on the team page";
    EXPECT_FALSE(stage->ActiveInHierarchy()) << "the row sleeps while the screen is closed";
}

// The parameter is the interface scale in percent.
class CharactersScreenScale : public CharactersScreen, public testing::WithParamInterface<int>
{
};

TEST_P(CharactersScreenScale, AFullTeamRowTheTextsAndTheCloseButtonStayOnTheScreen)
{
    // Stored before OpenWith launches, so the menu is laid out at this scale from the start.
    game::SaveManager::Save<int>(game::PlayerPreferences::InterfaceScaleKey, GetParam());
    OpenWith({{"0_Rifle", true, true},
              {"1_Rocketeer", true, true},
              {"2_Sniper", true, true},
              {"3_Uzi", true, true}});
    // The icon checks below mean little unless all four members are in the row.
    ASSERT_EQ(Row().size(), 4u);
    for (const std::string& name :
         {std::string("Close Button"), std::string("Top Panel/Team Row"), std::string("Info Panel/Name Text"),
          std::string("Info Panel/Indicator"), std::string("Info Panel/Fire Rate Text")})
    {
        const std::optional<ScriptElement> element = Find(name);
        ASSERT_TRUE(element) << name;
        EXPECT_GE(element->x, 0.0f) << name;
        // Half a pixel is allowed for rounding in the scaled layout.
        EXPECT_LE(element->x + element->width, static_cast<float>(Width) + 0.5f) << name;
        EXPECT_GE(element->y, 0.0f) << name;
        EXPECT_LE(element->y + element->height, static_cast<float>(Height) + 0.5f) << name;
    }
    // The first and the last icon are the outermost ones, so the two between them need no check.
    for (const int index : {0, 3})
    {
        const engine::Vector2 icon = IconAt(index);
        EXPECT_GT(icon.x, 0.0f) << index;
        EXPECT_LT(icon.x, static_cast<float>(Width)) << index;
    }
    Tap("Close Button");
    Frames(2);
    EXPECT_FALSE(Visible("Info Panel/Name Text"));
}

INSTANTIATE_TEST_SUITE_P(InterfaceScales, CharactersScreenScale, testing::Values(100, 115, 130));

TEST_F(CharactersScreen, StatNumbersAreWrittenInGeneralDecimalForm)
{
    // Whole numbers carry no decimal point, and 0.35f, which a float holds as about 0.34999999, is
    // still written as 0.35.
    EXPECT_EQ(CharactersScreenManager::StatLine("Health: ", 100.0f), "Health: 100");
    EXPECT_EQ(CharactersScreenManager::StatLine("FireRate: ", 0.35f), "FireRate: 0.35");
    EXPECT_EQ(CharactersScreenManager::StatLine("Movement Speed: ", 3.5f), "Movement Speed: 3.5");
}

TEST_F(CharactersScreen, ATapSnapsTheCameraToTheNearestCharacterHalfwayGoingToTheEvenOne)
{
    OpenWith({{"0_Rifle", true, true}});
    const struct
    {
        // Camera position counted in character spacings: 1.5 becomes x = 4.5, halfway between
        // characters 1 and 2, and must snap to 2. The case of 6.6 needs a roster of at least
        // eight.
        float atSteps;
        int focus;
    } cases[] = {{1.5f, 2}, {2.5f, 2}, {0.5f, 0}, {3.4f, 3}, {-0.3f, 0}, {6.6f, 7}};
    for (const auto& c : cases)
    {
        engine::Transform& eye = Camera()->GetTransform();
        // The camera is placed directly, without a flight, so the tap that follows is the sole
        // cause of the snap.
        eye.localPosition.x = 3.0f * c.atSteps;
        TapAt(270.0f, 480.0f);
        Seconds(0.7f);
        EXPECT_EQ(Camera()->Target(), c.focus) << c.atSteps;
        EXPECT_NEAR(CameraX(), 3.0f * static_cast<float>(c.focus), 1e-4f) << c.atSteps;
    }
}

TEST_F(CharactersScreen, DraggingPastEitherEndStopsGoingBeyondLimitAndASlowReleaseSnapsBack)
{
    OpenWith({{"0_Rifle", true, true}});
    // Read from the component, so the test holds for whatever limit is set there.
    const float limit = Camera()->goingBeyondLimit;
    // Finger to the right: the camera goes left of the first character.
    Press(60.0f, 480.0f);
    // 440 pixels to the right, far more than the limit allows, so the camera rests on the limit
    // itself.
    MoveTo(500.0f, 480.0f, 30);
    EXPECT_FLOAT_EQ(CameraX(), -limit);
    EXPECT_EQ(Camera()->Target(), 0);
    // Holding still before letting go makes this a slow release; let go in motion, it could count
    // as a flick and move on by several characters.
    Frames(3);
    Release();
    Seconds(0.7f);
    EXPECT_NEAR(CameraX(), 0.0f, 1e-4f);

    const int last = static_cast<int>(UnitManager::UnitDataArray().size()) - 1;
    FocusOn(last);
    Press(500.0f, 480.0f);
    MoveTo(40.0f, 480.0f, 30);
    // The same limit applies beyond the last character, who stands at 3 * last.
    EXPECT_FLOAT_EQ(CameraX(), 3.0f * static_cast<float>(last) + limit);
    Frames(3);
    Release();
    Seconds(0.7f);
    EXPECT_NEAR(CameraX(), 3.0f * static_cast<float>(last), 1e-4f);
}

TEST_F(CharactersScreen, AFlickOfHalfTheScreenToTheLeftMovesHalfTheRosterOn)
{
    OpenWith({{"0_Rifle", true, true}});
    const int rosterLength = static_cast<int>(UnitManager::UnitDataArray().size());
    // The drag begins past the press's threshold, at x = 405; it ends 270 pixels (half the width) left.
    Press(417.0f, 480.0f);
    // Twelve pixels are enough to turn the press into a drag, and the flick is measured from here:
    // (135 - 405) / 540 = -0.5.
    MoveTo(405.0f, 480.0f, 1);
    MoveTo(135.0f, 480.0f, 6);
    // Released straight after the last movement, with no resting frames, so that it counts as a
    // flick.
    Release();
    const int expected = CameraController::FlickCount(-0.5f, rosterLength);
    // The target is set at the release, before the camera has got there.
    EXPECT_EQ(Camera()->Target(), expected);
    ASSERT_FALSE(Published().empty());
    EXPECT_TRUE(Published().back()) << "the camera flies";
    Seconds(0.7f);
    EXPECT_NEAR(CameraX(), 3.0f * static_cast<float>(expected), 1e-4f);
    EXPECT_FALSE(Published().back()) << "and lands";
}

TEST_F(CharactersScreen, APressDuringAFlightStopsTheCameraWhereItIs)
{
    // The character at index 5 stands at x = 15, far enough away for the camera to be caught on
    // its way.
    OpenWith({{"0_Rifle", true, true}, {"5_Bomber", true, true}});
    const engine::Vector2 icon = IconAt(5);
    TapAt(icon.x, icon.y);
    ASSERT_FALSE(Published().empty());
    EXPECT_TRUE(Published().back()) << "a tap on a team icon flies there";
    Seconds(0.15f);
    const float before = CameraX();
    // These two guard the test itself: the press must fall between the start at 0 and the goal at
    // 15, or there is no flight to stop.
    ASSERT_GT(before, 0.0f);
    ASSERT_LT(before, 15.0f);

    Press(270.0f, 480.0f);
    EXPECT_FALSE(Published().back()) << "the camera says it stopped";
    const float stopped = CameraX();
    Frames(20);
    EXPECT_FLOAT_EQ(CameraX(), stopped) << "and stays while the finger is down";
    Release();
    Seconds(0.7f);
    EXPECT_NEAR(CameraX(), 3.0f * static_cast<float>(Camera()->Target()), 1e-4f) << "a release snaps";
}

TEST_F(CharactersScreen, ClosingDuringAFlightLeavesACameraThatFollowsTheNextSwipe)
{
    OpenWith({{"0_Rifle", true, true}, {"5_Bomber", true, true}});
    const engine::Vector2 icon = IconAt(5);
    TapAt(icon.x, icon.y);
    // Long enough to be flying, too short to arrive, so the screen closes with the flight
    // unfinished.
    Seconds(0.1f);
    Tap("Close Button");
    Frames(2);
    OpenCharacters();
    // The last event must be a stop although the camera never landed; a true left standing would
    // mean that it still counts as flying.
    EXPECT_FALSE(Published().back());
    const float before = CameraX();
    // The swipe starts away from the team icons and runs 100 pixels to the left, so x has to grow.
    Press(300.0f, 480.0f);
    MoveTo(200.0f, 480.0f, 10);
    EXPECT_GT(CameraX(), before + 0.1f) << "the drag moves the camera";
    Release();
}

struct DropCase
{
    // Used as the test's name suffix, so it may hold letters and digits but no spaces.
    const char* name;
    // Pixels from the team icon of this roster index (the icons make room for the placeholder as the
    // finger comes, so the drop is judged against the row as it stands then).
    int beside;
    // Negative is to the left of that icon.
    float offset;
    std::vector<int> row;
};

class CharactersDrop : public CharactersScreen, public testing::WithParamInterface<DropCase>
{
};

TEST_P(CharactersDrop, ASwipeUpDropsTheCharacterBeforeOrAfterTheNearestIconAndTurnsItGreen)
{
    const DropCase& c = GetParam();
    OpenWith({{"0_Rifle", true, true}, {"1_Rocketeer", true}, {"2_Sniper", true, true}});
    FocusOn(1);
    EXPECT_EQ(Indicator(), "yellow");
    // Read before the lift, while the row still holds two icons and no placeholder.
    const engine::Vector2 icon = IconAt(c.beside);
    LiftTo(icon.x + c.offset, RowY());
    EXPECT_TRUE(Entry(1)->IsSelected());
    EXPECT_EQ(Row(), c.row);
    EXPECT_EQ(Indicator(), "green");
    EXPECT_FALSE(Screen()->HasPlaceholder());
    EXPECT_EQ(Screen()->dimmingPanel.Get()->color.a, 0.0f) << "the screen brightens again";
}

// The two middle cases aim at the same gap from either side, 30 pixels right of icon 0 and 30 left
// of icon 2, and must give the same row.
INSTANTIATE_TEST_SUITE_P(Places, CharactersDrop,
                         testing::Values(DropCase{"LeftOfTheFirst", 0, -150.0f, {1, 0, 2}},
                                         DropCase{"RightOfTheFirst", 0, 30.0f, {0, 1, 2}},
                                         DropCase{"LeftOfTheLast", 2, -30.0f, {0, 1, 2}},
                                         DropCase{"RightOfTheLast", 2, 150.0f, {0, 2, 1}}),
                         [](const testing::TestParamInfo<DropCase>& param) { return param.param.name; });

TEST_F(CharactersScreen, AnIconLiftedButDroppedBelowTheRowAddsNothing)
{
    OpenWith({{"0_Rifle", true, true}, {"1_Rocketeer", true}});
    FocusOn(1);
    // The finger goes up to y = 300 first and then back down to 420, so the icon is really lifted
    // before it is dropped short of the row.
    LiftTo(270.0f, 420.0f);
    EXPECT_FALSE(Entry(1)->IsSelected());
    EXPECT_EQ(Row(), (std::vector<int>{0}));
    EXPECT_EQ(Indicator(), "yellow");
}

TEST_F(CharactersScreen, ASwipeUpAfterDraggingToAnotherCharacterLiftsTheOneInFocus)
{
    OpenWith({{"0_Rifle", true, true}, {"1_Rocketeer", true}});
    FocusOn(0);
    // One drag: along the row to the next character, then up from it.
    Press(500.0f, 620.0f);
    MoveTo(488.0f, 620.0f, 1);
    MoveTo(60.0f, 620.0f, 12);
    // Checked before turning upwards, since from here the lift must take character 1 and not the
    // one in focus when the finger went down.
    ASSERT_EQ(Indicator(), "yellow") << "the available character is in focus";
    MoveTo(60.0f, 300.0f, 12);
    MoveTo(270.0f, RowY(), 12);
    Frames(2);
    Release();
    Frames(2);
    EXPECT_TRUE(Entry(1)->IsSelected());
    EXPECT_EQ(TeamSize(), 2);
    // Only the size is checked; on which side of the first icon the newcomer lands is left open.
    EXPECT_EQ(Row().size(), 2u);
    EXPECT_EQ(Indicator(), "green");
}

TEST_F(CharactersScreen, SwipesUpOnALockedCharacterOrATeamMemberLiftNothing)
{
    OpenWith({{"0_Rifle", true, true}});
    // Index 0 is already in the team and index 3, not listed above, is locked.
    for (const int focus : {0, 3})
    {
        FocusOn(focus);
        LiftTo(270.0f, RowY());
        EXPECT_EQ(Row(), (std::vector<int>{0})) << focus;
        EXPECT_EQ(TeamSize(), 1) << focus;
    }
    // The loop ended on the locked character.
    EXPECT_EQ(Indicator(), "red");
}

TEST_F(CharactersScreen, DraggingATeamIconOutRemovesTheCharacterAndAlongTheRowReordersIt)
{
    OpenWith({{"0_Rifle", true, true}, {"2_Sniper", true, true}, {"3_Uzi", true, true}});
    // Character 2 stays in focus for the whole test, so its indicator can turn from green to
    // yellow when its icon is taken out below.
    FocusOn(2);
    EXPECT_EQ(Indicator(), "green");

    // Along the row, past the last icon: the same team in a new order.
    engine::Vector2 icon = IconAt(0);
    // Both positions are read before the press, because the icons shift once one is lifted.
    const engine::Vector2 last = IconAt(3);
    Press(icon.x, icon.y);
    MoveTo(last.x + 40.0f, icon.y, 16);
    Frames(2);
    Release();
    Frames(2);
    EXPECT_EQ(Row(), (std::vector<int>{2, 3, 0}));
    EXPECT_EQ(TeamSize(), 3);

    // Down out of the row.
    icon = IconAt(2);
    // The position was looked up again after the reorder, as icon 2 now stands first.
    Press(icon.x, icon.y);
    MoveTo(icon.x, 600.0f, 16);
    Release();
    Frames(2);
    EXPECT_FALSE(Entry(2)->IsSelected());
    EXPECT_EQ(Row(), (std::vector<int>{3, 0}));
    // Out of the team but still unlocked, hence yellow and not red.
    EXPECT_EQ(Indicator(), "yellow");
    EXPECT_FALSE(Screen()->HasPlaceholder());
}

TEST_F(CharactersScreen, ATeamIconDroppedJustOnTheRowStaysAfterTheInterfaceScaleChanged)
{
    game::SaveManager::Save<int>(game::PlayerPreferences::InterfaceScaleKey, 100);
    OpenWith({{"0_Rifle", true, true}, {"1_Rocketeer", true, true}});
    Tap("Close Button");
    Frames(2);
    // Changed while the screen exists but is closed, so a row limit remembered from its first
    // opening would no longer fit the larger layout.
    game::PlayerPreferences::SetInterfaceScalePercent(130);
    Frames(2);
    OpenCharacters();
    Frames(2);
    // Just above the row's limit as it stands now; the drag begins 20 pixels down from the icon.
    const engine::Vector2 icon = IconAt(1);
    // RowLimit() counts from the bottom, so 4 pixels are added to be above it before the flip: a
    // limit of 700 would give 960 - 704 = 256.
    const float onTheRow = static_cast<float>(Height) - (Screen()->RowLimit() + 4.0f);
    Press(icon.x, icon.y);
    MoveTo(icon.x, icon.y + 20.0f, 1);
    // The 20 pixels used up in starting the drag are added here too, so they cancel out and the
    // icon itself comes to the chosen height.
    MoveTo(icon.x, onTheRow + 20.0f, 10);
    ASSERT_TRUE(Screen()->HasPlaceholder()) << "the row makes room for it";
    Release();
    Frames(2);
    EXPECT_TRUE(Entry(1)->IsSelected());
    EXPECT_EQ(Row().size(), 2u);
}

TEST_F(CharactersScreen, TheRowFollowsATeamChangedElsewhereAndNeverHoldsMoreThanTheSlots)
{
    OpenWith({{"0_Rifle", true, true},
              {"1_Rocketeer", true},
              {"2_Sniper", true},
              {"3_Uzi", true},
              {"4_Lazer Gun", true},
              {"5_Bomber", true}});
    EXPECT_EQ(Row(), (std::vector<int>{0}));

    // On the team page, while the characters screen exists.
    Tap("Close Button");
    Frames(2);
    // Takes out the one member, so the row also has to cope with an empty team.
    Tap("Team Slot 1/Unit Button/Remove Button");
    Frames(2);
    EXPECT_EQ(Row(), (std::vector<int>{})) << "rebuilt at once, not only when reopened";
    // Selected directly on the roster entry, bypassing both pages; the row has to follow all the
    // same.
    Entry(2)->Select();
    Entry(4)->Select();
    EXPECT_EQ(Row(), (std::vector<int>{2, 4}));
    OpenCharacters();
    EXPECT_EQ(Row(), (std::vector<int>{2, 4}));

    // Filled up to the slots here, a further lift is refused.
    const int slots = game::SelectionManager::SlotCount();
    // The team starts at two, so lifts of 1 and 3 fill the four slots and 5 finds none free.
    for (const int index : {1, 3, 5})
    {
        FocusOn(index);
        // Copied for each lift, because the last icon changes as the team grows.
        const std::vector<int> row = Row();
        LiftTo(IconAt(row.back()).x + 30.0f, RowY());
        EXPECT_LE(TeamSize(), slots);
        EXPECT_LE(static_cast<int>(Row().size()), slots);
    }
    EXPECT_EQ(TeamSize(), slots);
    EXPECT_FALSE(Entry(5)->IsSelected()) << "no room for the fifth";
    EXPECT_EQ(Indicator(), "yellow");
}

TEST_F(CharactersScreen, TheTeamPagesSlotCountIsTheLimitHereToo)
{
    OpenWith({{"0_Rifle", true, true}, {"1_Rocketeer", true}, {"2_Sniper", true}});
    // Heard before the row below, which would take a third member back out at once.
    LargestTeam() = 0;
    // Must stay in scope to the end of the test, or the team changes below go unmeasured.
    const engine::Subscription measuring =
        game::PubSubManager::RegisterListener<game::TeamChangeEvent>(engine::Action<>::Bind<&MeasureTeam>());
    // A team row of two slots built after the menu's (as a menu authored with two would have).
    engine::GameObject* narrow = engine::GameObject::Create("Narrow Team Row", nullptr, false);
    for (int i = 0; i < 2; ++i)
    {
        engine::GameObject::Create("Slot", &narrow->transform)->AddComponent<game::UITeamUnitIcon>();
    }
    // Added after its two slots and while the object is inactive, so the slots are in place when
    // the manager wakes on SetActive.
    narrow->AddComponent<game::SelectionManager>();
    narrow->SetActive(true);
    // The count now comes from the newer row; without this the refusal below would prove nothing
    // about two slots.
    ASSERT_EQ(game::SelectionManager::SlotCount(), 2);

    FocusOn(1);
    // This lift takes the second and last slot, which shows that the limit itself can still be
    // reached.
    LiftTo(IconAt(0).x + 60.0f, RowY());
    EXPECT_EQ(Row(), (std::vector<int>{0, 1}));
    FocusOn(2);
    LiftTo(IconAt(1).x + 60.0f, RowY());
    EXPECT_FALSE(Entry(2)->IsSelected()) << "no room past the slots";
    EXPECT_LE(LargestTeam(), 2) << "refused before the team grows, not taken back by the team page";
    EXPECT_EQ(Row(), (std::vector<int>{0, 1}));
    EXPECT_EQ(TeamSize(), 2);
}

} // namespace
