#include "Scripts/Helpers/DebugOptions.h"

#include "Corvel/Systems/CurrencySystem/GameCurrencyManager.h"
#include "Corvel/Systems/OfflineSystem/OfflineManager.h"
#include "Corvel/Systems/PubSubSystem/PubSubManager.h"
#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Generated/SceneIds.h"
#include "Scripts/Events/EndOfLevelReachedEvent.h"
#include "Scripts/Events/GatesReachedByEnemyEvent.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace game
{

namespace
{
struct DebugState
{
    int moneyAmount = 1000;
};
} // namespace

int& DebugOptions::MoneyAmount()
{
    return engine::WorldState<DebugState>::Get().moneyAmount;
}

void DebugOptions::AddMoney()
{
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
    OfflineManager::SuspendSaves(true);
    SaveManager::DeleteAll();
    SaveManager::Flush();
    engine::Application::Quit(0);
}

} // namespace game
