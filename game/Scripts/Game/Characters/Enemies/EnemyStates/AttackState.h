#pragma once
// AttackState: the zombie stands and swings at its target while the target is nearer than its range,
// turning toward it. The blows themselves come from the animation's hit frame (Zombie::Attack).

#include "Scripts/Helpers/State.h"

namespace game
{

class Zombie;

class AttackState : public State
{
public:
    // The swing variants "Attack Index" picks from: 0 to this, exclusive.
    static constexpr int AttackVariants = 5;
    // Factor of the frame time for turning toward the target.
    static constexpr float TurnRate = 4.0f;

    explicit AttackState(Zombie& owner);

    void OnStateEnter() override;
    void OnStateUpdate() override;
    void OnStateExit() override;

private:
    Zombie& zombie;
};

} // namespace game
