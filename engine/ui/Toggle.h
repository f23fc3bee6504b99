#pragma once
// Toggle: an on/off switch of the interface. A click (EventSystem) flips it while interactable and
// active; `graphic` (a check mark, a lit knob) is shown, enabled, only while it is on.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine
{

class Graphic;

class Toggle : public Behaviour, public IPointerClickHandler
{
public:
    // Authored: a toggle that is not interactable ignores clicks (SetIsOn still works).
    bool interactable = true;
    // Authored: shown while on, hidden while off; none shows nothing.
    ObjectRef<Graphic> graphic;
    // The new state, after every change made by a click or SetIsOn.
    Event<bool> onValueChanged;

    bool IsOn() const { return on; }
    // Sets the state and raises onValueChanged when it changed.
    void SetIsOn(bool value);
    // Sets the state without onValueChanged (loading saved settings).
    void SetIsOnWithoutNotify(bool value);

    void OnPointerClick(const PointerEventData& event) override;

protected:
    void OnEnable() override;

private:
    void ShowGraphic() const;

    bool on = true;
};

} // namespace engine
