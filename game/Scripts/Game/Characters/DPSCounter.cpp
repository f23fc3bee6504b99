/*
 * Keeps one running damage sum in the world's state instead of a global variable, so the tally
 * belongs to the world that is running.
 */
#include "Scripts/Game/Characters/DPSCounter.h"

#include "engine/core/World.h"

namespace game
{

namespace
{
struct DPSCounterState
{
    float damageDealt = 0.0f;
};

DPSCounterState& State()
{
    return engine::WorldState<DPSCounterState>::Get();
}
} // namespace

float DPSCounter::damageDealt()
{
    return State().damageDealt;
}

void DPSCounter::AddDamageDealt(float amount)
{
    State().damageDealt += amount;
}

void DPSCounter::ResetDamageDealt()
{
    State().damageDealt = 0.0f;
}

} // namespace game
