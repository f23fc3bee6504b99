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
// from the next delivery on, and a delivery itself allocates nothing.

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
        if (!list.Editable())
        {
            list.listeners = list.Copy(list.listeners ? list.listeners->size() + 1 : 1);
        }
        const std::uint64_t id = ++list.lastId;
        list.listeners->push_back(Registration{listener, id});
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
        if (!block)
        {
            return;
        }
        std::shared_ptr<const List> snapshot = block->listeners;
        if (!snapshot)
        {
            return;
        }
        for (const Registration& entry : *snapshot)
        {
            entry.listener(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    bool Empty() const { return Count() == 0; }
    std::size_t Count() const { return block && block->listeners ? block->listeners->size() : 0; }
    // Drops every registration; their handles are left with nothing to remove.
    void Clear() { block.reset(); }

private:
    struct Registration
    {
        Listener listener;
        std::uint64_t id;
    };
    using List = std::vector<Registration>;

    // What handles hold (weakly) to find their registration. A raw pointer to the event would dangle
    // once the event moves or goes; the list itself is replaced whenever a delivery holds it, so it
    // cannot be the anchor. This small block is: one allocation per event, made at its first Add.
    struct Block
    {
        std::shared_ptr<List> listeners;
        std::uint64_t lastId = 0;

        // The list changes in place unless a delivery in progress holds it, which then goes on over
        // the list as it was (so adding and removing listeners costs no allocation in steady play).
        bool Editable() const { return listeners && listeners.use_count() == 1; }

        // A copy as roomy as the list it replaces, so that it does not have to grow again.
        std::shared_ptr<List> Copy(std::size_t room) const
        {
            auto next = std::make_shared<List>();
            if (listeners)
            {
                next->reserve(std::max(room, listeners->capacity()));
                next->assign(listeners->begin(), listeners->end());
            }
            else
            {
                next->reserve(room);
            }
            return next;
        }

        template <class Match> void EraseLast(Match match)
        {
            if (!listeners)
            {
                return;
            }
            auto found = std::find_if(listeners->rbegin(), listeners->rend(), match);
            if (found == listeners->rend())
            {
                return;
            }
            const auto index = std::distance(found, listeners->rend()) - 1;
            if (!Editable())
            {
                listeners = Copy(listeners->size());
            }
            listeners->erase(listeners->begin() + index);
        }

        static void RemoveById(void* block, std::uint64_t id)
        {
            static_cast<Block*>(block)->EraseLast([id](const Registration& entry) { return entry.id == id; });
        }
    };

    std::shared_ptr<Block> block;
};

} // namespace engine
