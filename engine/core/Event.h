#pragma once
// Action and Event: the game's multicast notifications.
//
// An Action is a listener: a target object and a routine. Two Actions made separately for the same
// target and routine compare equal, so code can unsubscribe with a freshly made Action.
//
// An Event holds listeners in the order they were added. Its list is immutable once built: adding
// or removing builds a new list, and Invoke walks the list as it was when the call began. A listener
// added or removed during a delivery therefore takes effect from the next delivery on, and a
// delivery itself allocates nothing.

#include <algorithm>
#include <memory>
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
        return Action(const_cast<void*>(static_cast<const void*>(target)), &Tag<Method>::key,
                      [](void* t, Args... args) { (static_cast<T*>(t)->*Method)(args...); });
    }
    // A free or static routine.
    template <auto Function> static Action Bind()
    {
        return Action(nullptr, &Tag<Function>::key, [](void*, Args... args) { Function(args...); });
    }

    void operator()(Args... args) const
    {
        if (invoke)
        {
            invoke(target, args...);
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
    using Invoker = void (*)(void*, Args...);
    Action(void* t, const void* k, Invoker i) : target(t), key(k), invoke(i) {}

    void* target = nullptr;
    const void* key = nullptr;
    Invoker invoke = nullptr;
};

template <class... Args> class Event
{
public:
    using Listener = Action<Args...>;
    using List = std::vector<Listener>;

    void Add(const Listener& listener)
    {
        if (!Editable())
        {
            listeners = Copy(listeners ? listeners->size() + 1 : 1);
        }
        listeners->push_back(listener);
    }
    template <auto Method, class T> void Add(T* target) { Add(Listener::template Bind<Method>(target)); }

    // Removes the last registration equal to `listener`; does nothing when there is none.
    void Remove(const Listener& listener)
    {
        if (!listeners)
        {
            return;
        }
        auto found = std::find(listeners->rbegin(), listeners->rend(), listener);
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
    template <auto Method, class T> void Remove(T* target) { Remove(Listener::template Bind<Method>(target)); }

    void Invoke(Args... args) const
    {
        std::shared_ptr<const List> snapshot = listeners;
        if (!snapshot)
        {
            return;
        }
        for (const Listener& listener : *snapshot)
        {
            listener(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    bool Empty() const { return !listeners || listeners->empty(); }
    std::size_t Count() const { return listeners ? listeners->size() : 0; }
    void Clear() { listeners.reset(); }

private:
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

    std::shared_ptr<List> listeners;
};

} // namespace engine
