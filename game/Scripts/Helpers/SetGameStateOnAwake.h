#pragma once
// SetGameStateOnAwake: sets the game state the scene stands for when its object is created
// (the menu scene Menu, the battle scene Game).

#include "Corvel/Systems/GameStateSystem/GameState.h"
#include "engine/core/Component.h"

namespace game
{

class SetGameStateOnAwake : public engine::Behaviour
{
public:
    GameState gameState = GameState::None;

protected:
    void Awake() override;
};

} // namespace game
