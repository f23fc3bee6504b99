#pragma once
// GameStateManager: the one global game state with its change notification. Setting the state it
// already has does nothing; otherwise the listeners of OnGameStateChange run synchronously, in the
// order they were added, with the new state.

#include "Corvel/Systems/GameStateSystem/GameState.h"
#include "engine/core/Event.h"

namespace game
{

using GameStateChangeDelegate = engine::Action<GameState>;

class GameStateManager
{
public:
    static GameState CurrentState();
    static void SetCurrentState(GameState state);

    // Starts with one listener that does nothing, so it is never empty.
    static engine::Event<GameState>& OnGameStateChange();
};

} // namespace game
