// The debug console in the launched game, headless on a phone-sized screen and driven through
// Input as a player's fingers and keyboard drive it: absent unless enabled, and when enabled its
// options do what they say over the menu and the battle, with nothing under the panel pressed.

#include "Corvel/Systems/CurrencySystem/GameCurrencyManager.h"
#include "Corvel/Systems/GameStateSystem/GameStateManager.h"
#include "Game.h"
#include "InterfaceTargets.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/UI/Gameplay/UIUpgradePanelToggler.h"
#include "Simulation/BattleSimulation.h"
#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/debug/DebugConsole.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/save/SaveStorage.h"
#include "engine/ui/Canvas.h"
#include "support/GameFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>

namespace
{

using game::GameCurrencyManager;
using roadsquad::ScriptElement;

// A store whose keys can be counted, to see that a reset leaves none.
class CountedStore final : public engine::SaveStore
{
public:
    explicit CountedStore(std::size_t* keyCount) : count(keyCount) {}
    void Save(std::string_view key, const engine::SaveValue& value) override
    {
        values[std::string(key)] = value;
        *count = values.size();
    }
    std::optional<engine::SaveValue> Load(std::string_view key) override
    {
        auto found = values.find(std::string(key));
        return found == values.end() ? std::nullopt : std::optional<engine::SaveValue>(found->second);
    }
    bool Exists(std::string_view key) override { return values.count(std::string(key)) > 0; }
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
    void Flush() override {}

private:
    std::map<std::string, engine::SaveValue> values;
    std::size_t* count;
};

class DebugConsolePlay : public testing_support::GameFixture
{
protected:
    static constexpr float Step = 1.0f / 60.0f;
    static constexpr int Width = 540;
    static constexpr int Height = 960;

    void SetUp() override
    {
        GameFixture::SetUp();
        engine::SaveStorage::Use(std::make_unique<CountedStore>(&storedKeys));
        engine::Screen::SetSize(Width, Height);
    }
    void TearDown() override
    {
        engine::Screen::SetSize(engine::Screen::DefaultWidth, engine::Screen::DefaultHeight);
        GameFixture::TearDown();
    }

    // The game as `roadsquad` starts it, with or without --debug, run to the menu.
    static void Launch(bool debug)
    {
        game::Game::Launch();
        engine::DebugConsole::SetEnabled(debug);
        RunUntil("Main Menu", 300);
        Seconds(0.5f);
    }
    static void EnterLevel(int number)
    {
        std::string problem;
        ASSERT_TRUE(game::BattleSimulation::StartLevel(game::BattleSimulation::LevelPath(number), problem))
            << problem;
        RunUntil("Gameplay", 300);
        ASSERT_EQ(engine::SceneManager::ActiveScene().name, "Gameplay");
        Frames(3);
    }

    static void Frame()
    {
        engine::World::Frame(Step);
        engine::Input::BeginFrame();
    }
    static void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Frame();
        }
    }
    static void Seconds(float seconds) { Frames(static_cast<int>(std::ceil(seconds / Step))); }
    static void RunUntil(const char* scene, int frames)
    {
        for (int i = 0; i < frames && (engine::SceneManager::ActiveScene().name != scene ||
                                       game::LevelManager::IsLoading());
             ++i)
        {
            Frame();
        }
    }

    static std::optional<ScriptElement> Find(const std::string& name)
    {
        return roadsquad::FindScriptElement(roadsquad::InterfaceTargets().VisibleElements(), name);
    }
    static bool Visible(const std::string& name) { return Find(name).has_value(); }
    static std::string TextOf(const std::string& name)
    {
        const std::optional<ScriptElement> element = Find(name);
        return !element ? "(absent)" : element->text.value_or("(none)");
    }
    // Script pixels (origin top-left) to Input's (origin bottom-left).
    static engine::Vector2 ToInput(float x, float y) { return {x, static_cast<float>(Height) - y}; }
    static void TapAt(float x, float y)
    {
        engine::Input::TouchDown(1, ToInput(x, y));
        Frame();
        engine::Input::TouchUp(1, ToInput(x, y));
        Frame();
    }
    static void Tap(const std::string& name)
    {
        const std::optional<ScriptElement> element = Find(name);
        ASSERT_TRUE(element) << "no visible \"" << name << "\"";
        TapAt(element->x + element->width * 0.5f, element->y + element->height * 0.5f);
    }
    static void Drag(float x, float y1, float y2)
    {
        engine::Input::TouchDown(1, ToInput(x, y1));
        Frame();
        for (int i = 1; i <= 12; ++i)
        {
            engine::Input::TouchMove(1, ToInput(x, y1 + (y2 - y1) * static_cast<float>(i) / 12.0f));
            Frame();
        }
        engine::Input::TouchUp(1, ToInput(x, y2));
        Frame();
    }
    static void PressF1()
    {
        engine::Input::KeyDown(engine::KeyCode::F1);
        Frame();
        engine::Input::KeyUp(engine::KeyCode::F1);
        Frame();
    }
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

    const float coins = GameCurrencyManager::CurrencyAmount();
    const float session = GameCurrencyManager::SessionCurrencyAmount();
    Tap("Money Amount/Plus Button");
    EXPECT_EQ(TextOf("Add Money/Label"), "Add Money (2000)");
    Tap("Add Money");
    EXPECT_EQ(GameCurrencyManager::CurrencyAmount(), coins + 2000.0f);
    EXPECT_EQ(GameCurrencyManager::SessionCurrencyAmount(), session) << "a gift is no battle earning";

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
    PressF1();
    EnterLevel(1);
    ASSERT_TRUE(Visible("Debug Console")) << "the panel outlives the scene load";
    EXPECT_EQ(engine::Canvas::Enabled().back()->GetGameObject().name, "Debug Console Canvas")
        << "and stays in front of the battle screen made after it";

    // A tap and a drag up where the drawer's strip lies under the console reach neither.
    const std::optional<ScriptElement> strip = Find("Upgrade Screen");
    ASSERT_TRUE(strip);
    const float x = strip->x + strip->width * 0.5f;
    const float y = strip->y + 10.0f;
    TapAt(x, y);
    Drag(x, y, y - 400.0f);
    Seconds(0.5f);
    EXPECT_FALSE(game::UIUpgradePanelToggler::IsOpen());

    const float session = GameCurrencyManager::SessionCurrencyAmount();
    Tap("Add Money");
    EXPECT_EQ(GameCurrencyManager::SessionCurrencyAmount(), session);
    Tap("Complete Level");
    Seconds(0.5f);
    EXPECT_EQ(game::GameStateManager::CurrentState(), game::GameState::LevelComplete);
    PressF1();
    ASSERT_TRUE(Visible("Win Screen"));
    EXPECT_EQ(TextOf("Win Panel/Reward Row/Reward Text"),
              GameCurrencyManager::GetDisplayString(std::floor(session)));
}

TEST_F(DebugConsolePlay, ResetGameDeletesEverySavedValueAndQuitsWithZero)
{
    Launch(true);
    ASSERT_GT(storedKeys, 0u) << "the first launch saved its set-up";
    PressF1();
    Tap("Reset Game");
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    EXPECT_EQ(engine::Application::ExitCode(), 0);
    engine::Platform::EndRun(); // the run's end: focus loss, quit, flush
    EXPECT_EQ(storedKeys, 0u);
}

} // namespace
