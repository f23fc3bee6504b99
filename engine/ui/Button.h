#pragma once
// Button: a component that raises onClick when it is clicked while interactable and active.
// The pointer events of the interface canvas call Click; code and tests may call it too.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine
{

class Button : public Behaviour
{
public:
    // Authored: a button that is not interactable ignores clicks.
    bool interactable = true;
    Event<> onClick;

    // Raises onClick when interactable and active and enabled; false when the click was ignored.
    bool Click();
};

} // namespace engine
