#pragma once
// The game launched on a phone-sized screen and run to the menu, played as a player plays it:
// headless, every action a finger on the screen (presses, drags and releases fed to Input at the
// elements' places as the script's view of the interface lists them).

#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Game.h"
#include "InterfaceTargets.h"
#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/Helpers/SaveKeys.h"
#include "Simulation/BattleSimulation.h"
#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "support/GameFixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace testing_support
{

class MenuFixture : public GameFixture
{
protected:
    using ScriptElement = roadsquad::ScriptElement;

    static constexpr float Step = 1.0f / 60.0f;
    static constexpr int Width = 540;
    static constexpr int Height = 960;

    void SetUp() override
    {
        GameFixture::SetUp();
        Launch();
    }
    void TearDown() override
    {
        GameFixture::TearDown();
        seedsTutorials = true;
    }

    // Tests about something else play as a player past the tutorials (their keys saved before every
    // launch); a test of the tutorials clears this before SetUp.
    static inline bool seedsTutorials = true;

    // The game from its launch to the menu, laid out and taking taps (also a relaunch on the same
    // saved data after NewWorld).
    static void Launch()
    {
        if (seedsTutorials)
        {
            for (std::string_view key :
                 {game::SaveKeys::MapTutorialIsComplete, game::SaveKeys::FirstUnitTutorialIsComplete,
                  game::SaveKeys::FirstUpgradeTutorialIsComplete})
            {
                game::SaveManager::Save<int>(key, 1);
            }
        }
        engine::Screen::SetSize(Width, Height);
        game::Game::Launch();
        RunUntil("Main Menu", 300);
        Frames(3);
    }

    void EnterLevel(int number)
    {
        std::string problem;
        ASSERT_TRUE(game::BattleSimulation::StartLevel(game::BattleSimulation::LevelPath(number), problem))
            << problem;
        RunUntil("Gameplay", 300);
        ASSERT_EQ(engine::SceneManager::ActiveScene().name, "Gameplay");
        Frames(3);
    }

    // One frame with a fresh input frame before it, as the window's loop runs them.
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
    // What the element shows and whether it takes taps, "(none)" / "(absent)" when it has nothing.
    static std::string TextOf(const std::string& name)
    {
        const std::optional<ScriptElement> element = Find(name);
        return !element ? "(absent)" : element->text.value_or("(none)");
    }
    static std::string InteractableOf(const std::string& name)
    {
        const std::optional<ScriptElement> element = Find(name);
        return !element                 ? "(absent)"
               : !element->interactable ? "(none)"
               : *element->interactable ? "yes"
                                        : "no";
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
    // A finger from one point to another over `seconds`, lifted at the end.
    static void Drag(float x1, float y1, float x2, float y2, float seconds)
    {
        engine::Input::TouchDown(1, ToInput(x1, y1));
        Frame();
        const int steps = std::max(1, static_cast<int>(seconds / Step));
        for (int i = 1; i <= steps; ++i)
        {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            engine::Input::TouchMove(1, ToInput(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t));
            Frame();
        }
        engine::Input::TouchUp(1, ToInput(x2, y2));
        Frame();
    }
};

} // namespace testing_support
