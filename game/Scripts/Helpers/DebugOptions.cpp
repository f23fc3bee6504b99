/*
 * Puts a money amount and three actions into the debug console. The console receives the static
 * methods themselves; MoneyAmount returns a reference, so the value edited there is the one
 * AddMoney reads.
 */
#include "Scripts/Helpers/DebugOptions.h"

#include "Corvel/Systems/CurrencySystem/GameCurrencyManager.h"
#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Generated/SceneIds.h"
#include "Scripts/Events/EndOfLevelReachedEvent.h"
#include "Scripts/Events/GatesReachedByEnemyEvent.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/debug/DebugConsole.h"

namespace game
{

namespace
{
// Kept through WorldState, so the amount belongs to the world and not to a global variable.
struct DebugState
{
    int moneyAmount = 1000;
};

// What one press of - or + changes MoneyAmount by, and how far it goes.
constexpr int MoneyStep = 1000;
constexpr int MoneyLimit = 1000000;
} // namespace

void DebugOptions::Register()
{
    // The step equals the starting 1000, so one press of - reaches the lower limit 0, and AddMoney
    // then passes 0.
    engine::DebugConsole::AddInteger("Money Amount", &DebugOptions::MoneyAmount, MoneyStep, 0, MoneyLimit);
    engine::DebugConsole::AddAction("Add Money", &DebugOptions::AddMoney, "Money Amount");
    engine::DebugConsole::AddAction("Complete Level", &DebugOptions::CompleteLevel);
    engine::DebugConsole::AddAction("Reset Game", &DebugOptions::ResetGame);
}

int& DebugOptions::MoneyAmount()
{
    return engine::WorldState<DebugState>::Get().moneyAmount;
}

void DebugOptions::AddMoney()
{
    // Whole numbers up to the limit of 1000000 fit a float exactly, so the cast loses nothing.
    GameCurrencyManager::AddCurrency(static_cast<float>(MoneyAmount()), CurrencyGain::Gift);
}

void DebugOptions::CompleteLevel()
{
    if (engine::SceneManager::ActiveScene().name != SceneIds::Gameplay)
    {
        return;
    }
    PubSubManager::Publish(GatesReachedByEnemyEvent{});
    PubSubManager::Publish(EndOfLevelReachedEvent{});
}

void DebugOptions::ResetGame()
{
    engine::Log::Warning("debug", "deleting all saved data and quitting");
    SaveManager::DeleteAllUntilQuit();
    SaveManager::Flush();
    engine::Application::Quit(0);
}

} // namespace game
