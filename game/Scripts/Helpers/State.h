#pragma once
// State: one state of a character's state machine. A controller owns one instance of each of its
// state classes; a state overrides only the life events it needs.

namespace game
{

class StateMachineController;

class State
{
public:
    explicit State(StateMachineController& controller) : controllerReference(controller) {}
    virtual ~State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    virtual void OnStateEnter() {}
    virtual void OnStateUpdate() {}
    virtual void OnStateExit() {}

protected:
    StateMachineController& Controller() const { return controllerReference; }

private:
    StateMachineController& controllerReference;
};

} // namespace game
