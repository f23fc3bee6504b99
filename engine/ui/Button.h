#pragma once
// Button: a component that raises onClick when it is clicked while interactable and active.
// The pointer events of the interface (EventSystem) click it: a press and a release over it, without
// a drag taken by a scroll view behind it. Code and tests may call Click too.
//
// Tint: with a targetGraphic, that graphic's colour is set to the colour of the button's state
// whenever the state changes: disabled while not interactable, pressed while a finger that pressed
// it is over it, normal otherwise. The colours are the graphic's own in each state (not a multiplier),
// so normalColor is the graphic's resting colour. Without a targetGraphic no colour is touched.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine
{

class Graphic;

class Button : public Behaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler
{
public:
    // Authored: a button that is not interactable ignores clicks (and shows disabledColor).
    bool interactable = true;
    Event<> onClick;

    // Authored: the graphic tinted by the state; none leaves colours alone.
    ObjectRef<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Raises onClick when interactable and active and enabled; false when the click was ignored.
    bool Click();
    // A finger that pressed the button is down and over it.
    bool IsPressed() const { return pointerDown && pointerInside; }

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerClick(const PointerEventData& event) override;
    void OnPointerEnter(const PointerEventData& event) override;
    void OnPointerExit(const PointerEventData& event) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Catches `interactable` set by code, so the disabled tint follows it within the frame.
    void LateUpdate() override;

private:
    enum class TintState
    {
        None,
        Normal,
        Pressed,
        Disabled,
    };
    TintState CurrentTint() const;
    void ApplyTint(bool force);

    bool pointerDown = false;
    bool pointerInside = false;
    TintState applied = TintState::None;
    ObjectRef<Graphic> tinted;
};

} // namespace engine
