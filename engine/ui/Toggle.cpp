#include "engine/ui/Toggle.h"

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
    if (interactable && IsActiveAndEnabled())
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
