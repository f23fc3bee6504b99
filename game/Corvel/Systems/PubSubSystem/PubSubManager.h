#pragma once
// PubSubManager: the game's typed publish/subscribe bus. An event is a small record identified by its
// type; Publish calls, synchronously and before it returns, every listener registered for exactly that
// type: first the listeners that take the record, then the plain ones, each in registration order.
//
// Each list is taken as it is when its phase begins: registering or unregistering during a delivery
// changes the next delivery, except that a change to the plain listeners made during the payload
// phase applies to the plain phase of the same publish. Publishing allocates nothing.
//
// RegisterListener returns the registration's handle (engine::Subscription): a listener keeps it as a
// member, and resetting or destroying it unregisters. A listener whose engine object is gone is not
// called even while it is still registered (see engine::Action).
//
// A second facility, the signalled waits, lets a routine wait until a type is signalled; it lives on
// the host component PubSubManagerBehaviour. The game itself does not use it.

#include "Corvel/Systems/PubSubSystem/PubSubManagerBehaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "engine/core/TypeId.h"
#include "engine/core/World.h"

#include <cstdint>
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

    // Appends `action` to the listeners of T; it stays registered until the returned handle is reset
    // or destroyed, or UnregisterListener takes it out.
    template <class T> static engine::Subscription RegisterListener(const ParameterizedAction<T>& action)
    {
        return Append<&Bus::parameterized, T>(action);
    }
    template <class T> static engine::Subscription RegisterListener(const Action& action)
    {
        return Append<&Bus::plain, T>(action);
    }
    // Removes the last registration equal to `action`; its handle is then left with nothing to remove.
    template <class T> static void UnregisterListener(const ParameterizedAction<T>& action)
    {
        Bus& bus = *State().bus;
        RemoveLast<ParameterizedAction<T>>(bus.parameterized, engine::TypeId::Of<T>(),
                                           [&](const Registration<ParameterizedAction<T>>& entry)
                                           { return entry.listener == action; });
    }
    template <class T> static void UnregisterListener(const Action& action)
    {
        Bus& bus = *State().bus;
        RemoveLast<Action>(bus.plain, engine::TypeId::Of<T>(),
                           [&](const Registration<Action>& entry) { return entry.listener == action; });
    }

    template <class T> static void Publish(const T& eventToPublish)
    {
        const engine::TypeId type = engine::TypeId::Of<T>();
        {
            auto& map = State().bus->parameterized;
            auto found = map.find(type);
            if (found != map.end())
            {
                auto list = std::static_pointer_cast<const List<ParameterizedAction<T>>>(found->second);
                for (const Registration<ParameterizedAction<T>>& entry : *list)
                {
                    entry.listener(eventToPublish);
                }
            }
        }
        {
            // Looked up only now: the payload listeners may have changed the plain list.
            auto& map = State().bus->plain;
            auto found = map.find(type);
            if (found != map.end())
            {
                auto list = std::static_pointer_cast<const List<Action>>(found->second);
                for (const Registration<Action>& entry : *list)
                {
                    entry.listener();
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
        return State().bus->parameterized.count(engine::TypeId::Of<T>()) > 0;
    }
    template <class T> static bool HasPlainEntry()
    {
        return State().bus->plain.count(engine::TypeId::Of<T>()) > 0;
    }

private:
    template <class Listener> struct Registration
    {
        Listener listener;
        std::uint64_t id;
    };
    template <class Listener> using List = std::vector<Registration<Listener>>;
    // Each list is immutable once built, so a delivery can walk it while listeners change the map.
    using ListMap = std::unordered_map<engine::TypeId, std::shared_ptr<const void>>;

    struct Bus
    {
        ListMap parameterized;
        ListMap plain;
        std::uint64_t lastId = 0;
    };
    struct PubSubState
    {
        // Handles hold the bus weakly: one that outlives the world (and so the bus) removes nothing.
        std::shared_ptr<Bus> bus = std::make_shared<Bus>();
        engine::ObjectRef<PubSubManagerBehaviour> coroutinesManager;
    };
    static PubSubState& State() { return engine::WorldState<PubSubState>::Get(); }

    template <ListMap Bus::*Kind, class T, class Listener>
    static engine::Subscription Append(const Listener& action)
    {
        const std::shared_ptr<Bus>& bus = State().bus;
        ListMap& map = (*bus).*Kind;
        const engine::TypeId type = engine::TypeId::Of<T>();
        auto next = std::make_shared<List<Listener>>();
        auto found = map.find(type);
        if (found != map.end())
        {
            *next = *std::static_pointer_cast<const List<Listener>>(found->second);
        }
        const std::uint64_t id = ++bus->lastId;
        next->push_back(Registration<Listener>{action, id});
        map[type] = std::move(next);
        return engine::Subscription(bus, &RemoveById<Kind, T, Listener>, id);
    }

    template <ListMap Bus::*Kind, class T, class Listener> static void RemoveById(void* bus, std::uint64_t id)
    {
        RemoveLast<Listener>(static_cast<Bus*>(bus)->*Kind, engine::TypeId::Of<T>(),
                             [id](const Registration<Listener>& entry) { return entry.id == id; });
    }

    // Removes the last registration that matches; an emptied list takes its entry with it.
    template <class Listener, class Match>
    static void RemoveLast(ListMap& map, engine::TypeId type, Match match)
    {
        auto found = map.find(type);
        if (found == map.end())
        {
            return;
        }
        const auto& current = *std::static_pointer_cast<const List<Listener>>(found->second);
        for (std::size_t i = current.size(); i-- > 0;)
        {
            if (match(current[i]))
            {
                auto next = std::make_shared<List<Listener>>(current);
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
