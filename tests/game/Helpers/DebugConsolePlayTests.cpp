// The debug console in the launched game, headless on a phone-sized screen and driven through
// Input as a player's fingers and keyboard drive it: absent unless enabled, and when enabled its
// options do what they say over the menu and the battle, with nothing under the panel pressed.

#include "Corvel/Systems/CurrencySystem/GameCurrencyManager.h"
#include "Corvel/Systems/GameStateSystem/GameStateManager.h"
#include "Scripts/Game/Level_Generation/LevelSettings.h"
#include "Scripts/Game/Level_Generation/LocationManager.h"
#include "Scripts/Game/Level_Generation/LocationSettings.h"
#include "Scripts/UI/Gameplay/UIUpgradePanelToggler.h"
#include "Scripts/UI/Main_Menu/Map_Screen/LocationsScreenManager.h"
#include "Scripts/UI/Main_Menu/Map_Screen/MapReward.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/debug/DebugConsole.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/save/SaveStorage.h"
#include "engine/ui/Canvas.h"
#include "support/MenuFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>

namespace
{

using game::GameCurrencyManager;

// A store whose keys can be counted, to see that a reset leaves none.
class CountedStore final : public engine::SaveStore
{
public:
    // The counter is borrowed and must live as long as the store writes to it. It is left
    // untouched here, so its owner starts it at 0 to match the empty map.
    explicit CountedStore(std::size_t* keyCount) : count(keyCount) {}
    // The count is taken from the map's size, so saving under an existing key replaces the value
    // and leaves the count as it was.
    void Save(std::string_view key, const engine::SaveValue& value) override
    {
        values[std::string(key)] = value;
        *count = values.size();
    }
    std::optional<engine::SaveValue> Load(std::string_view key) override
    {
        // The map compares std::string keys only, so the view is copied into one for the lookup.
        auto found = values.find(std::string(key));
        return found == values.end() ? std::nullopt : std::optional<engine::SaveValue>(found->second);
    }
    bool Exists(std::string_view key) override { return values.count(std::string(key)) > 0; }
    // Erasing a key that is not there changes nothing, and the count stays right because it is
    // read from the map again.
    void Delete(std::string_view key) override
    {
        values.erase(std::string(key));
        *count = values.size();
    }
    void DeleteAll() override
    {
        values.clear();
        *count = 0;
    }
    // Values are in the map as soon as Save returns, so nothing waits to be written.
    void Flush() override {}

private:
    std::map<std::string, engine::SaveValue> values;
    std::size_t* count;
};

// Launches the game with a store that counts its keys, so a test can tell a reset that leaves
// nothing from one that something saved after. The helpers feed Input and run frames; they do not
// call the console directly, apart from enabling it.
class DebugConsolePlay : public testing_support::MenuFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Put in place before any test calls Launch, so what the first launch saves is counted.
        // The store belongs to SaveStorage from here on and reports through the pointer to
        // storedKeys.
        engine::SaveStorage::Use(std::make_unique<CountedStore>(&storedKeys));
    }
    void TearDown() override
    {
        // The screen size is static state that outlives the test, so the default is put back for
        // whatever runs next.
        engine::Screen::SetSize(engine::Screen::DefaultWidth, engine::Screen::DefaultHeight);
        MenuFixture::TearDown();
    }

    // The game as `roadsquad` starts it, with or without --debug, run to the menu.
    static void Launch(bool debug)
    {
        MenuFixture::Launch();
        // The switch is set on the launched game, and the half second that follows lets the menu
        // settle before a test touches it.
        engine::DebugConsole::SetEnabled(debug);
        Seconds(0.5f);
    }
    // A finger up from (x, y1) to (x, y2) over a fifth of a second.
    static void DragUp(float x, float y1, float y2) { Drag(x, y1, x, y2, 0.2f); }
    // A frame runs between press and release, so the game sees the key go down before it comes up.
    // The same key opens the panel and closes it again.
    static void PressF1()
    {
        engine::Input::KeyDown(engine::KeyCode::F1);
        Frame();
        engine::Input::KeyUp(engine::KeyCode::F1);
        Frame();
    }
    // All three fingers go down before the frame runs, at x 100, 200 and 300, so that one frame
    // sees them together. They are lifted the same way, which leaves no touch behind for the next
    // step.
    static void ThreeFingerTap()
    {
        for (int finger = 1; finger <= 3; ++finger)
        {
            engine::Input::TouchDown(finger, ToInput(100.0f * static_cast<float>(finger), 500.0f));
        }
        Frame();
        for (int finger = 1; finger <= 3; ++finger)
        {
            engine::Input::TouchUp(finger, ToInput(100.0f * static_cast<float>(finger), 500.0f));
        }
        Frame();
    }
    // Counts every object whose name contains the text, the canvas included, whether or not it can
    // be seen.
    static int ConsoleObjects()
    {
        int count = 0;
        for (engine::GameObject* object : engine::World::AllGameObjects())
        {
            count += object->name.find("Debug Console") != std::string::npos ? 1 : 0;
        }
        return count;
    }

    std::size_t storedKeys = 0;
};

// Three separate questions: the console is not open, no object was made for it even hidden, and
// nothing of it shows.
TEST_F(DebugConsolePlay, WithoutTheFlagNeitherF1NorThreeFingersMakeAnything)
{
    Launch(false);
    PressF1();
    ThreeFingerTap();
    EXPECT_FALSE(engine::DebugConsole::IsOpen());
    EXPECT_EQ(ConsoleObjects(), 0);
    EXPECT_FALSE(Visible("Debug Console"));
}

TEST_F(DebugConsolePlay, AddMoneyIsAGiftOfTheShownAmountAndCompleteLevelDoesNothingInTheMenu)
{
    Launch(true);
    ThreeFingerTap();
    ASSERT_TRUE(Visible("Debug Console"));
    EXPECT_EQ(TextOf("Add Money/Label"), "Add Money (1000)");

    // Both amounts are read before the gift, so the checks hold whatever the launch has paid out.
    const float coins = GameCurrencyManager::CurrencyAmount();
    const float session = GameCurrencyManager::SessionCurrencyAmount();
    // One step up turns 1000 into 2000. The label has to follow, and the gift below must be the
    // 2000 shown, not the first amount.
    Tap("Money Amount/Plus Button");
    EXPECT_EQ(TextOf("Add Money/Label"), "Add Money (2000)");
    Tap("Add Money");
    EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), coins + 2000.0f);
    EXPECT_EQ(GameCurrencyManager::SessionCurrencyAmount(), session) << "a gift is no battle earning";

    // The menu has no battle to win, so after half a second both scene and state must be what they
    // were.
    const game::GameState state = game::GameStateManager::CurrentState();
    Tap("Complete Level");
    Seconds(0.5f);
    EXPECT_EQ(engine::SceneManager::ActiveScene().name, "Main Menu");
    EXPECT_EQ(game::GameStateManager::CurrentState(), state);

    Tap("Close Console");
    EXPECT_FALSE(Visible("Debug Console"));
}

TEST_F(DebugConsolePlay, OpenOverABattleItTakesTheFingerAndCompleteLevelWinsWithoutPayingTheGiftAgain)
{
    Launch(true);
    // Opened in the menu, before the level is entered, because the test needs a panel that has
    // lived through a scene load.
    PressF1();
    EnterLevel(1);
    ASSERT_TRUE(Visible("Debug Console")) << "the panel outlives the scene load";
    EXPECT_EQ(engine::Canvas::Enabled().back()->GetGameObject().name, "Debug Console Canvas")
        << "and stays in front of the battle screen made after it";

    // A tap and a drag up where the drawer's strip lies under the console reach neither.
    const std::optional<ScriptElement> strip = Find("Upgrade Screen");
    ASSERT_TRUE(strip);
    // The middle of the strip, 10 units below its top edge: y grows downwards, which is why the
    // drag up ends at y - 400.
    const float x = strip->x + strip->width * 0.5f;
    const float y = strip->y + 10.0f;
    TapAt(x, y);
    DragUp(x, y, y - 400.0f);
    Seconds(0.5f);
    EXPECT_FALSE(game::UIUpgradePanelToggler::IsOpen());
    // The back key belongs to the open console: the battle stays.
    engine::Input::KeyDown(engine::KeyCode::Escape);
    Frame();
    engine::Input::KeyUp(engine::KeyCode::Escape);
    Seconds(0.5f);
    EXPECT_EQ(engine::SceneManager::ActiveScene().name, "Gameplay");

    // Read before the gift: the reward on the win screen has to equal this amount rounded down, so
    // a gift counted as earnings would show there.
    const float session = GameCurrencyManager::SessionCurrencyAmount();
    Tap("Add Money");
    EXPECT_EQ(GameCurrencyManager::SessionCurrencyAmount(), session);
    Tap("Complete Level");
    Seconds(0.5f);
    EXPECT_EQ(game::GameStateManager::CurrentState(), game::GameState::LevelComplete);
    // The second F1 closes the panel, which leaves the win screen to be looked at.
    PressF1();
    ASSERT_TRUE(Visible("Win Screen"));
    EXPECT_EQ(TextOf("Win Panel/Reward Row/Reward Text"),
              GameCurrencyManager::GetDisplayString(std::floor(session)));
}

TEST_F(DebugConsolePlay, ResetGameDeletesEverySavedValueAndQuitsWithZero)
{
    Launch(true);
    // Without a saved key at this point, the zero at the end would prove nothing.
    ASSERT_GT(storedKeys, 0u) << "the first launch saved its set-up";
    PressF1();
    Tap("Reset Game");
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    EXPECT_EQ(engine::Application::ExitCode(), 0);
    // The keys are counted only after this, so a value saved on the way out would be noticed.
    engine::Platform::EndRun(); // the run's end: focus loss, quit, flush
    EXPECT_EQ(storedKeys, 0u);
}

TEST_F(DebugConsolePlay, ResetGameWithTheMapsCoinsInTheAirLeavesNothingSaved)
{
    Launch(true);
    // A first win of level 1 left unclaimed: the map shows it and pays its coins.
    game::LevelSettings& first = *game::LocationManager::LocationSettings()[0]->LevelSettings()[0];
    first.CompleteLevel();
    // The session is emptied first, so that the 37 added next do not come on top of earlier
    // earnings.
    GameCurrencyManager::ResetSessionCurrencyAmount();
    GameCurrencyManager::AddCurrency(37.0f);
    auto* locations = engine::GameObject::Find("Main Page")->GetComponent<game::LocationsScreenManager>();
    locations->CheckForNewCompleteLevels();
    // Long enough for the payout to be set up, short enough for coins to be still outstanding; the
    // assertion below stops the test if that no longer holds.
    Seconds(1.1f);
    ASSERT_GT(engine::GameObject::Find("Main Page")->GetComponent<game::MapReward>()->UnpaidAmount(), 0.0f)
        << "coins still to pay when the reset comes";
    PressF1();
    Tap("Reset Game");
    ASSERT_TRUE(engine::Application::IsQuitRequested());
    engine::Platform::EndRun();
    EXPECT_EQ(storedKeys, 0u) << "a reset game starts from nothing, not with the coins of the shower";
}

} // namespace
