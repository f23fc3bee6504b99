#pragma once
// DieState: a dead zombie does nothing here until it is revived.

#include "Scripts/Helpers/State.h"

namespace game
{

class Zombie;

class DieState : public State
{
public:
    explicit DieState(Zombie& owner);
};

} // namespace game
