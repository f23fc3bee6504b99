/*
 * SetState runs exit, reassignment, enter and then the event; a null state skips the enter and
 * leaves the machine idle.
 */
#include "Scripts/Helpers/StateMachineController.h"

namespace game
{

void StateMachineController::SetState(State* state)
{
    if (currentState)
    {
        currentState->OnStateExit();
    }
    // Assigned before OnStateEnter so that a switch made inside it exits this state, not the
    // previous one.
    currentState = state;
    if (state)
    {
        state->OnStateEnter();
    }
    onStateChange.Invoke();
}

void StateMachineController::Awake()
{
    InitStateDictionary();
}

void StateMachineController::OnDestroy()
{
    // The last state still gets its exit, but onStateChange is not raised.
    if (currentState)
    {
        currentState->OnStateExit();
    }
}

} // namespace game
