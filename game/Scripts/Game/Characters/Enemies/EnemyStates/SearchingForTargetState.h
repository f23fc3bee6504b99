#pragma once
// SearchingForTargetState: the zombie walks down the track and looks for a unit. Every 0.5 s of game
// time spent in this state it retargets; a target close along the track (the two |z| within 3) is
// chased, otherwise a new random point 4 units further toward the squad is picked once the agent is
// nearly there. A target nearer than the zombie's range starts the attack.

#include "Scripts/Helpers/State.h"
#include "Scripts/Helpers/Timer.h"
#include "engine/core/Math.h"

namespace game
{

class Zombie;

class SearchingForTargetState : public State
{
public:
    static constexpr float RetargetInterval = 0.5f;
    // Half the width of the band across the track in which random points lie (world x).
    static constexpr float WanderHalfWidth = 4.0f;
    // How far down the track (toward negative z) a random point lies.
    static constexpr float WanderStep = 4.0f;
    // Targets whose |z| differs from the zombie's by less than this are chased.
    static constexpr float ChaseDepth = 3.0f;

    explicit SearchingForTargetState(Zombie& owner);

    void OnStateEnter() override;
    void OnStateUpdate() override;
    void OnStateExit() override;

    engine::Vector3 TargetPosition() const { return targetPosition; }
    const Timer& TargetPositionTimer() const { return targetPositionTimer; }

private:
    void PickRandomPosition();
    void HandleTimer();

    Zombie& zombie;
    engine::Vector3 targetPosition;
    // Keeps its accumulated time across exits.
    Timer targetPositionTimer{RetargetInterval};
    engine::Subscription retarget;
};

} // namespace game
