/*
 * Holds a boolean and activates one of two objects to match it. A press reaches Toggle through the
 * subscription made in Awake, while SetState sets a given value; both store the state, invoke
 * onToggle, then call Refresh.
 */
#include "Scripts/UI/Main_Menu/Toggler.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace game
{

void Toggler::Awake()
{
    if (auto* pressable = GetGameObject().GetComponent<engine::Button>())
    {
        click = pressable->onClick.Add<&Toggler::Toggle>(this);
    }
    // Applies the authored isOn to the two objects without invoking onToggle.
    Refresh();
}

void Toggler::Toggle()
{
    isOn = !isOn;
    onToggle.Invoke(isOn);
    Refresh();
}

void Toggler::SetState(bool value)
{
    isOn = value;
    onToggle.Invoke(isOn);
    Refresh();
}

void Toggler::Refresh()
{
    if (engine::GameObject* shown = on.Get())
    {
        shown->SetActive(isOn);
    }
    if (engine::GameObject* hidden = off.Get())
    {
        hidden->SetActive(!isOn);
    }
}

} // namespace game
