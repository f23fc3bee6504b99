#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine
{

bool Button::Click()
{
    if (!interactable || !IsActiveAndEnabled())
    {
        return false;
    }
    onClick.Invoke();
    return true;
}

void Button::OnPointerDown(const PointerEventData&)
{
    pointerDown = true;
    pointerInside = true;
    ApplyTint(false);
}

void Button::OnPointerUp(const PointerEventData&)
{
    pointerDown = false;
    ApplyTint(false);
}

void Button::OnPointerClick(const PointerEventData&)
{
    // A group above that takes no input (a screen fading out) holds the finger's clicks back.
    if (CanvasGroup::IsInteractable(GetGameObject()))
    {
        Click();
    }
}

void Button::OnPointerEnter(const PointerEventData&)
{
    pointerInside = true;
    ApplyTint(false);
}

void Button::OnPointerExit(const PointerEventData&)
{
    pointerInside = false;
    ApplyTint(false);
}

void Button::OnEnable()
{
    ApplyTint(true);
}

void Button::OnDisable()
{
    // A press does not survive being switched off: no release will come to a disabled button.
    pointerDown = false;
    pointerInside = false;
    ApplyTint(true);
}

void Button::LateUpdate()
{
    ApplyTint(false);
}

Button::TintState Button::CurrentTint() const
{
    if (!interactable || !CanvasGroup::IsInteractable(GetGameObject()))
    {
        return TintState::Disabled;
    }
    return IsPressed() ? TintState::Pressed : TintState::Normal;
}

void Button::ApplyTint(bool force)
{
    const TintState state = CurrentTint();
    // A graphic assigned after the button woke gets its colour too.
    if (state == applied && tinted == targetGraphic && !force)
    {
        return;
    }
    applied = state;
    tinted = targetGraphic;
    Graphic* graphic = targetGraphic.Get();
    if (!graphic)
    {
        return;
    }
    switch (state)
    {
    case TintState::Disabled:
        graphic->color = disabledColor;
        break;
    case TintState::Pressed:
        graphic->color = pressedColor;
        break;
    default:
        graphic->color = normalColor;
        break;
    }
}

} // namespace engine
