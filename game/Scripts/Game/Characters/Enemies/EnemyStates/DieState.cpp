/*
 * Only constructs the state; it adds no behaviour of its own.
 */
#include "Scripts/Game/Characters/Enemies/EnemyStates/DieState.h"

#include "Scripts/Game/Characters/Enemies/Zombie.h"

namespace game
{

DieState::DieState(Zombie& owner) : State(owner) {}

} // namespace game
