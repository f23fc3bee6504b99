/*
 * Keeps the current state and its change event together in one per-world object. A change is
 * stored and logged before the event is invoked, so a listener that reads CurrentState sees the
 * value it was passed.
 */
#include "Corvel/Systems/GameStateSystem/GameStateManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game
{

namespace
{
void Nothing(GameState) {}

struct GameStateData
{
    GameState currentState = GameState::None;
    engine::Event<GameState> onGameStateChange;
    // Declared after the event because its initializer uses it; members are also destroyed in
    // reverse, so the subscription goes before the event.
    engine::Subscription nothing = onGameStateChange.Add(GameStateChangeDelegate::Bind<&Nothing>());
};

GameStateData& Data()
{
    return engine::WorldState<GameStateData>::Get();
}
} // namespace

const char* ToString(GameState state)
{
    switch (state)
    {
    case GameState::None:
        return "None";
    case GameState::Menu:
        return "Menu";
    case GameState::Game:
        return "Game";
    case GameState::LevelComplete:
        return "LevelComplete";
    case GameState::LevelFailed:
        return "LevelFailed";
    }
    // Reached only by a value outside the enumerators, such as a cast 7.
    return "?";
}

GameState GameStateManager::CurrentState()
{
    return Data().currentState;
}

void GameStateManager::SetCurrentState(GameState state)
{
    GameStateData& data = Data();
    if (data.currentState == state)
    {
        return;
    }
    data.currentState = state;
    engine::Log::Info("game", "game state is now {}", ToString(state));
    data.onGameStateChange.Invoke(state);
}

engine::Event<GameState>& GameStateManager::OnGameStateChange()
{
    return Data().onGameStateChange;
}

} // namespace game
