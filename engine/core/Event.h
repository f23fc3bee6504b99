#pragma once
// Action and Event: the game's multicast notifications.
//
// An Action is a listener: a target object and a routine. Two Actions made separately for the same
// target and routine compare equal, so code can unsubscribe with a freshly made Action. When the
// target is an engine Object, the Action keeps the object's handle (slot and generation) and calls
// the routine only while that object is alive: a listener whose object is gone is never called.
//
// An Event holds listeners in the order they were added. Add returns a Subscription: the listener
// stays registered until that handle is reset or destroyed (or Remove takes it out). Invoke walks the
// list as it was when the call began: a listener added or removed during a delivery takes effect
// from the next delivery on (a nested delivery begun after the change sees it), and neither a
// delivery nor a removal allocates.

#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine
{

template <class... Args> class Action
{
public:
    constexpr Action() = default;

    // A member routine of `target`: Action<int>::Bind<&Player::HandleScore>(player).
    template <auto Method, class T> static Action Bind(T* target)
    {
        void* raw = const_cast<void*>(static_cast<const void*>(target));
        if constexpr (std::is_base_of_v<Object, std::remove_cv_t<T>>)
        {
            // An object outside any world (slot 0: built by hand in a test) has no handle to check.
            if (target && target->InstanceId() != 0)
            {
                Action action(raw, &Tag<Method>::key,
                              [](const Action& self, Args... args)
                              {
                                  if (ResolveObject(self.slot, self.generation))
                                  {
                                      (static_cast<T*>(self.target)->*Method)(args...);
                                  }
                              });
                action.slot = target->InstanceId();
                action.generation = target->Generation();
                return action;
            }
        }
        return Action(raw, &Tag<Method>::key,
                      [](const Action& self, Args... args)
                      { (static_cast<T*>(self.target)->*Method)(args...); });
    }
    // A free or static routine.
    template <auto Function> static Action Bind()
    {
        return Action(nullptr, &Tag<Function>::key, [](const Action&, Args... args) { Function(args...); });
    }

    void operator()(Args... args) const
    {
        if (invoke)
        {
            invoke(*this, args...);
        }
    }
    explicit operator bool() const { return invoke != nullptr; }
    const void* Target() const { return target; }

    bool operator==(const Action& other) const { return target == other.target && key == other.key; }

private:
    template <auto> struct Tag
    {
        static constexpr char key = 0;
    };
    using Invoker = void (*)(const Action&, Args...);
    Action(void* t, const void* k, Invoker i) : target(t), key(k), invoke(i) {}

    void* target = nullptr;
    const void* key = nullptr;
    Invoker invoke = nullptr;
    // The target object's handle; slot 0 when the target is not an engine object.
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
};

template <class... Args> class Event
{
public:
    using Listener = Action<Args...>;

    Event() = default;
    // Registrations belong to their handles, so an event is not copied. Moving it keeps them: the
    // handles follow its list block.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    Subscription Add(const Listener& listener)
    {
        if (!block)
        {
            block = std::make_shared<Block>();
        }
        Block& list = *block;
        const std::uint64_t id = ++list.lastId;
        // Stamped with the latest delivery, so that one in progress passes it by.
        list.entries.push_back(Registration{listener, id, list.deliveries, Live});
        ++list.live;
        return Subscription(block, &Block::RemoveById, id);
    }
    template <auto Method, class T> Subscription Add(T* target)
    {
        return Add(Listener::template Bind<Method>(target));
    }

    // Removes the last registration equal to `listener`; does nothing when there is none. Its
    // handle, if it still has one, is then left with nothing to remove.
    void Remove(const Listener& listener)
    {
        if (block)
        {
            block->EraseLast([&](const Registration& entry) { return entry.listener == listener; });
        }
    }
    template <auto Method, class T> void Remove(T* target)
    {
        Remove(Listener::template Bind<Method>(target));
    }

    void Invoke(Args... args) const
    {
        if (!block || block->live == 0)
        {
            return;
        }
        // Held, so that a listener that drops this event (or its owner) does not pull the list away.
        std::shared_ptr<Block> list = block;
        const std::uint64_t delivery = ++list->deliveries;
        ++list->depth;
        struct Leave
        {
            Block& list;
            ~Leave()
            {
                if (--list.depth == 0)
                {
                    list.Compact();
                }
            }
        } leave{*list};
        // By index: a listener may add registrations, which moves the entries.
        for (std::size_t i = 0; i < list->entries.size(); ++i)
        {
            const Registration& entry = list->entries[i];
            if (entry.added < delivery && entry.removed >= delivery)
            {
                const Listener listener = entry.listener;
                listener(args...);
            }
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    bool Empty() const { return Count() == 0; }
    std::size_t Count() const { return block ? block->live : 0; }
    // Drops every registration; their handles are left with nothing to remove.
    void Clear() { block.reset(); }

private:
    static constexpr std::uint64_t Live = ~std::uint64_t{0};

    struct Registration
    {
        Listener listener;
        std::uint64_t id;
        // The delivery count when it was added and when it was removed (Live while it stays): a
        // delivery hears the registrations that stood when it began, as they stood then.
        std::uint64_t added;
        std::uint64_t removed;
    };

    // What handles hold (weakly) to find their registration. A raw pointer to the event would dangle
    // once the event moves or goes, so this small block is the anchor: one allocation per event, made
    // at its first Add. Removals during a delivery only mark their entry; the last delivery to finish
    // compacts the list, so adding and removing listeners costs no allocation in steady play.
    struct Block
    {
        std::vector<Registration> entries;
        std::size_t live = 0;
        std::uint64_t lastId = 0;
        std::uint64_t deliveries = 0;
        int depth = 0;

        template <class Match> void EraseLast(Match match)
        {
            for (std::size_t i = entries.size(); i-- > 0;)
            {
                Registration& entry = entries[i];
                if (entry.removed == Live && match(entry))
                {
                    --live;
                    if (depth > 0)
                    {
                        entry.removed = deliveries;
                    }
                    else
                    {
                        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
                    }
                    return;
                }
            }
        }

        void Compact()
        {
            entries.erase(std::remove_if(entries.begin(), entries.end(),
                                         [](const Registration& entry) { return entry.removed != Live; }),
                          entries.end());
        }

        static void RemoveById(void* block, std::uint64_t id)
        {
            static_cast<Block*>(block)->EraseLast([id](const Registration& entry) { return entry.id == id; });
        }
    };

    std::shared_ptr<Block> block;
};

} // namespace engine
