#pragma once
// Subscription: the handle of one listener registration, returned by Event::Add and by the game's
// event bus. Destroying or resetting the handle removes that registration (and only that one, even
// when the same listener is registered more than once); moving it hands the registration over. Keep
// it as a member of the listener, so that the registration cannot outlive it.
//
// The handle holds its list weakly: once the event, the bus or the whole world is gone, resetting
// the handle does nothing. A registration removed another way (Event::Remove, Event::Clear) leaves
// the handle with nothing to remove either.

#include <cstdint>
#include <memory>
#include <utility>

namespace engine
{

class [[nodiscard]] Subscription
{
public:
    // Removes registration `id` from the list block `list`, which is alive while it runs.
    using Remover = void (*)(void* list, std::uint64_t id);

    Subscription() = default;
    Subscription(std::weak_ptr<void> block, Remover remove, std::uint64_t registration)
        : list(std::move(block)), remover(remove), id(registration)
    {
    }
    Subscription(Subscription&& other) noexcept
        : list(std::move(other.list)), remover(other.remover), id(other.id)
    {
    }
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            list = std::move(other.list);
            remover = other.remover;
            id = other.id;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Removes the registration now; afterwards the handle is empty.
    void Reset()
    {
        // Emptied first, so that a removal that somehow reaches this handle again finds nothing.
        std::weak_ptr<void> held = std::move(list);
        list.reset();
        if (std::shared_ptr<void> alive = held.lock())
        {
            remover(alive.get(), id);
        }
    }

    // Whether the handle still refers to a live list: not reset, not moved from, and the event (or
    // bus) it came from still exists.
    bool IsActive() const { return !list.expired(); }

private:
    std::weak_ptr<void> list;
    Remover remover = nullptr;
    std::uint64_t id = 0;
};

} // namespace engine
