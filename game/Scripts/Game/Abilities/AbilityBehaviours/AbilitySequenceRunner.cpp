/*
 * Keeps one runner in the world state and starts each given routine on it. Run asks Current first
 * and makes a new object only when there is no usable one.
 */
#include "Scripts/Game/Abilities/AbilityBehaviours/AbilitySequenceRunner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game
{

namespace
{
struct RunnerState
{
    engine::ObjectRef<AbilitySequenceRunner> runner;
};
} // namespace

AbilitySequenceRunner* AbilitySequenceRunner::Current()
{
    AbilitySequenceRunner* runner = engine::WorldState<RunnerState>::Get().runner.Get();
    // A runner already marked for destruction counts as none, so Run makes a fresh one instead of
    // starting a routine that would soon vanish with it.
    return runner && !runner->IsDestroyRequested() && !runner->GetGameObject().IsDestroyRequested() ? runner
                                                                                                    : nullptr;
}

engine::RoutineHandle AbilitySequenceRunner::Run(engine::Routine routine)
{
    AbilitySequenceRunner* runner = Current();
    if (!runner)
    {
        engine::GameObject* object = engine::GameObject::Create(ObjectName);
        runner = object->AddComponent<AbilitySequenceRunner>();
        engine::WorldState<RunnerState>::Get().runner = runner;
    }
    return runner->StartRoutine(std::move(routine));
}

} // namespace game
