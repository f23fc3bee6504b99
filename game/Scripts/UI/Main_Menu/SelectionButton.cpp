/*
 * Subscribes to the click of the button component on its own object and passes it on as a
 * selection with itself as the argument; code calling HandleButtonPress directly takes the same
 * path without needing that component.
 */
#include "Scripts/UI/Main_Menu/SelectionButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace game
{

void SelectionButton::Awake()
{
    if (auto* pressable = GetGameObject().GetComponent<engine::Button>())
    {
        click = pressable->onClick.Add<&SelectionButton::HandleButtonPress>(this);
    }
}

void SelectionButton::HandleButtonPress()
{
    onSelect.Invoke(this);
    engine::UiActions::InvokeAll(onScreenSelected);
}

void SelectionButton::HandleDeselected()
{
    engine::UiActions::InvokeAll(onScreenDeselected);
}

engine::RectTransform* SelectionButton::Button() const
{
    if (engine::RectTransform* own = button.Get())
    {
        return own;
    }
    return GetGameObject().GetComponent<engine::RectTransform>();
}

} // namespace game
