#include "engine/ui/Toggle.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine
{

void Toggle::SetIsOn(bool value)
{
    const bool changed = value != on;
    SetIsOnWithoutNotify(value);
    if (changed)
    {
        onValueChanged.Invoke(on);
    }
}

void Toggle::SetIsOnWithoutNotify(bool value)
{
    on = value;
    ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&)
{
    // Like a button, it holds the finger back under a group that takes no input.
    if (interactable && IsActiveAndEnabled() && CanvasGroup::IsInteractable(GetGameObject()))
    {
        SetIsOn(!on);
    }
}

void Toggle::OnEnable()
{
    ShowGraphic();
}

void Toggle::ShowGraphic() const
{
    if (Graphic* shown = graphic.Get())
    {
        shown->SetEnabled(on);
    }
}

} // namespace engine
