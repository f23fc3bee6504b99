#pragma once
// StateMachineController: a component that owns one instance of each of its states and forwards the
// current state's enter, update and exit. Switching looks states up by class, so it never allocates.
//
// SetState runs the old state's exit and the new state's enter even when the state does not change;
// an enter may switch again (the nested switch runs to completion first).

#include "Scripts/Helpers/State.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/TypeId.h"

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace game
{

class StateMachineController : public engine::Behaviour
{
public:
    // Raised after every state switch.
    engine::Event<> onStateChange;

    virtual void SetState(State* state);
    State* CurrentStateInfo() const { return currentState; }

    // The controller's instance of a state class; none when it has none.
    template <class T> T* GetState() const
    {
        for (const auto& [type, instance] : stateDictionary)
        {
            if (type == engine::TypeId::Of<T>())
            {
                return static_cast<T*>(instance.get());
            }
        }
        return nullptr;
    }
    template <class T> void SetState() { SetState(GetState<T>()); }

protected:
    virtual void InitStateDictionary() = 0;
    // Adds the controller's one instance of T (constructed with `args`).
    template <class T, class... Args> T* AddState(Args&&... args)
    {
        static_assert(std::is_base_of_v<State, T>);
        auto instance = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = instance.get();
        stateDictionary.emplace_back(engine::TypeId::Of<T>(), std::move(instance));
        return raw;
    }

    void Awake() override;
    void OnDestroy() override;

    State* currentState = nullptr;

private:
    // Few states per controller: a small vector beats a map and keeps insertion order.
    std::vector<std::pair<engine::TypeId, std::unique_ptr<State>>> stateDictionary;
};

} // namespace game
