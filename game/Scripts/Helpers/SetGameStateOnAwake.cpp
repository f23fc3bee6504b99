/*
 * Passes gameState to the static GameStateManager on waking, including None if it was left unset.
 */
#include "Scripts/Helpers/SetGameStateOnAwake.h"

#include "Corvel/Systems/GameStateSystem/GameStateManager.h"

namespace game
{

void SetGameStateOnAwake::Awake()
{
    GameStateManager::SetCurrentState(gameState);
}

} // namespace game
