#pragma once
// PubSubManager: the game's typed publish/subscribe bus. An event is a small record identified by its
// type; Publish calls, synchronously and before it returns, every listener registered for exactly that
// type: first the listeners that take the record, then the plain ones, each in registration order.
//
// Each list is taken as it is when its phase begins: registering or unregistering during a delivery
// changes the next delivery, except that a change to the plain listeners made during the payload
// phase applies to the plain phase of the same publish. Publishing allocates nothing.
//
// A second facility, the signalled waits, lets a routine wait until a type is signalled; it lives on
// the host component PubSubManagerBehaviour. The game itself does not use it.

#include "Corvel/Systems/PubSubSystem/PubSubManagerBehaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeId.h"
#include "engine/core/World.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace game
{

template <class T> using ParameterizedAction = engine::Action<const T&>;
using Action = engine::Action<>;

class PubSubManager
{
public:
    // Launch initializer: creates the host component of the signalled waits.
    static void Initialize();

    template <class T> static void RegisterListener(const ParameterizedAction<T>& action)
    {
        Append(State().parameterizedSubscribers, engine::TypeId::Of<T>(), action);
    }
    template <class T> static void RegisterListener(const Action& action)
    {
        Append(State().nonParameterizedSubscribers, engine::TypeId::Of<T>(), action);
    }
    template <class T> static void UnregisterListener(const ParameterizedAction<T>& action)
    {
        RemoveLast(State().parameterizedSubscribers, engine::TypeId::Of<T>(), action);
    }
    template <class T> static void UnregisterListener(const Action& action)
    {
        RemoveLast(State().nonParameterizedSubscribers, engine::TypeId::Of<T>(), action);
    }

    template <class T> static void Publish(const T& eventToPublish)
    {
        const engine::TypeId type = engine::TypeId::Of<T>();
        {
            auto& map = State().parameterizedSubscribers;
            auto found = map.find(type);
            if (found != map.end())
            {
                auto list = std::static_pointer_cast<const std::vector<ParameterizedAction<T>>>(found->second);
                for (const ParameterizedAction<T>& listener : *list)
                {
                    listener(eventToPublish);
                }
            }
        }
        {
            // Looked up only now: the payload listeners may have changed the plain list.
            auto& map = State().nonParameterizedSubscribers;
            auto found = map.find(type);
            if (found != map.end())
            {
                auto list = std::static_pointer_cast<const std::vector<Action>>(found->second);
                for (const Action& listener : *list)
                {
                    listener();
                }
            }
        }
    }

    // A wait that completes once T is signalled by PublishCoroutineEvent (after this call).
    template <class T> static engine::RoutineHandle RegisterCoroutineListener()
    {
        PubSubManagerBehaviour* host = State().coroutinesManager.Get();
        return host ? host->RegisterListener<T>() : engine::RoutineHandle();
    }
    template <class T> static void PublishCoroutineEvent()
    {
        if (PubSubManagerBehaviour* host = State().coroutinesManager.Get())
        {
            host->PublishEvent<T>();
        }
    }

    // For tests and diagnostics: whether the bus holds an entry for T of either kind.
    template <class T> static bool HasParameterizedEntry()
    {
        return State().parameterizedSubscribers.count(engine::TypeId::Of<T>()) > 0;
    }
    template <class T> static bool HasPlainEntry()
    {
        return State().nonParameterizedSubscribers.count(engine::TypeId::Of<T>()) > 0;
    }

private:
    // Each list is immutable once built, so a delivery can walk it while listeners change the map.
    using ListMap = std::unordered_map<engine::TypeId, std::shared_ptr<const void>>;

    struct PubSubState
    {
        ListMap parameterizedSubscribers;
        ListMap nonParameterizedSubscribers;
        engine::ObjectRef<PubSubManagerBehaviour> coroutinesManager;
    };
    static PubSubState& State() { return engine::WorldState<PubSubState>::Get(); }

    template <class Listener> static void Append(ListMap& map, engine::TypeId type, const Listener& action)
    {
        auto next = std::make_shared<std::vector<Listener>>();
        auto found = map.find(type);
        if (found != map.end())
        {
            *next = *std::static_pointer_cast<const std::vector<Listener>>(found->second);
        }
        next->push_back(action);
        map[type] = std::move(next);
    }

    template <class Listener> static void RemoveLast(ListMap& map, engine::TypeId type, const Listener& action)
    {
        auto found = map.find(type);
        if (found == map.end())
        {
            return;
        }
        const auto& current = *std::static_pointer_cast<const std::vector<Listener>>(found->second);
        for (std::size_t i = current.size(); i-- > 0;)
        {
            if (current[i] == action)
            {
                auto next = std::make_shared<std::vector<Listener>>(current);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                if (next->empty())
                {
                    map.erase(found);
                }
                else
                {
                    found->second = std::move(next);
                }
                return;
            }
        }
    }
};

} // namespace game
