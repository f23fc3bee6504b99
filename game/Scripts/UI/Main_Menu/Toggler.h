#pragma once
// Toggler: an on/off switch of the settings page. Its press flips it; the two looks are objects
// shown one at a time.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

namespace game
{

class Toggler : public engine::Behaviour
{
public:
    // The new state, after every Toggle and SetState.
    engine::Event<bool> onToggle;

    // Authored.
    engine::ObjectRef<engine::GameObject> on;
    engine::ObjectRef<engine::GameObject> off;
    bool isOn = true;

    // The switch's press.
    void Toggle();
    void SetState(bool value);
    void Refresh();

protected:
    void Awake() override;

private:
    engine::Subscription click;
};

} // namespace game
