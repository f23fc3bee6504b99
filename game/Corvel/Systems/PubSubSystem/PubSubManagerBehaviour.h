#pragma once
// PubSubManagerBehaviour: host component of the bus's signalled waits. A wait registered for a type
// finishes at the first check after PublishEvent for that type sets its counter to 0.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeId.h"

#include <unordered_map>

namespace game
{

class PubSubManagerBehaviour : public engine::Behaviour
{
public:
    template <class T> engine::RoutineHandle RegisterListener()
    {
        events[engine::TypeId::Of<T>()] += 1;
        return StartRoutine(WaitForEventCoroutine(engine::TypeId::Of<T>()));
    }

    template <class T> void PublishEvent()
    {
        auto found = events.find(engine::TypeId::Of<T>());
        if (found != events.end())
        {
            found->second = 0;
        }
    }

    // Pending waits per event type.
    std::unordered_map<engine::TypeId, int> events;

private:
    engine::Routine WaitForEventCoroutine(engine::TypeId type);
};

} // namespace game
