#pragma once
// The states of a squad unit: what it does on entering, every frame and on leaving each of them.
// Which state a unit is in is decided by the unit's handlers (Unit.h); RunToCoverState also switches
// on its own when the unit reaches its cover.

#include "Scripts/Game/Characters/IEnemy.h"
#include "Scripts/Helpers/State.h"

namespace game
{

class Unit;

class UnitState : public State
{
public:
    explicit UnitState(Unit& controller);

protected:
    Unit& unit;
};

// Shooting from where the unit stands, normally its cover.
class ShootState : public UnitState
{
public:
    using UnitState::UnitState;
    void OnStateEnter() override;
    void OnStateUpdate() override;
    void OnStateExit() override;
};

// Running to the assigned cover; at the cover the unit switches to ShootState.
class RunToCoverState : public UnitState
{
public:
    using UnitState::UnitState;
    void OnStateEnter() override;
    void OnStateUpdate() override;
};

// Hand to hand with the zombies in the melee detector: one blow every hitInterval seconds, always to
// the first of them. The timer is kept across leaving and re-entering.
class MeleeFightState : public UnitState
{
public:
    MeleeFightState(Unit& controller, float interval) : UnitState(controller), hitInterval(interval) {}
    void OnStateEnter() override;
    void OnStateUpdate() override;
    void OnStateExit() override;

    float Timer() const { return timer; }
    static int MeleeAttackParameter();
    static int IsMeleeCombatParameter();

private:
    float timer = 0.0f;
    float hitInterval;
    EnemyHandle targetEnemy;
};

// A dead unit: nothing leaves it.
class WaitingForReviveState : public UnitState
{
public:
    using UnitState::UnitState;
};

// No cover: the unit keeps a formation spot behind the moving battle rig and shoots from there.
class ShootNoCoverState : public UnitState
{
public:
    using UnitState::UnitState;
    void OnStateEnter() override;
    void OnStateUpdate() override;
    void OnStateExit() override;

    // Full speed from this far from the formation spot, slowing linearly to 0 on it.
    static constexpr float SlowDownDistance = 3.9f;
    static constexpr float FormationDepth = 8.0f;

private:
    float enterSpeed = 0.0f;
};

// The run forward after the level is cleared; made anew each time, never left. Once the level is
// won the run can be given a line to stop on: there the unit turns to the camera and cheers.
class RunThroughGatesState : public UnitState
{
public:
    using UnitState::UnitState;
    void OnStateEnter() override;
    void OnStateUpdate() override;

    // Ends the run at world z `z` (in the unit's lane), or where the unit is when it is past it.
    void StopAt(float z);
    bool IsCheering() const { return cheering; }

    static int IsCheeringParameter();
    // Within this much of the stop line the unit has arrived.
    static constexpr float ArrivalDistance = 0.35f;
    // Seconds of hardly getting forward (below StillSpeed, world units per second) on the way to the
    // line that also count as arriving.
    static constexpr float StillArrival = 0.3f;
    static constexpr float StillSpeed = 0.2f;
    // Degrees per second the unit turns toward the camera once it stands.
    static constexpr float TurnSpeed = 360.0f;

private:
    float stopZ = 0.0f;
    float stillSeconds = 0.0f;
    float lastZ = 0.0f;
    bool stopping = false;
    bool cheering = false;
};

// Menus: the preview model stands still.
class UnitPreviewState : public UnitState
{
public:
    using UnitState::UnitState;
};

} // namespace game
