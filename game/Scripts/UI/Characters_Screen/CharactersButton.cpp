/*
 * Shows the linked screen object when the Button on this same object is clicked; the click
 * subscription lasts from waking to destruction, and without a button or a screen nothing happens.
 */
#include "Scripts/UI/Characters_Screen/CharactersButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace game
{

void CharactersButton::Awake()
{
    if (auto* button = GetGameObject().GetComponent<engine::Button>())
    {
        click = button->onClick.Add<&CharactersButton::Open>(this);
    }
}

void CharactersButton::OnDestroy()
{
    click.Reset();
}

void CharactersButton::Open()
{
    if (engine::GameObject* screen = charactersScreen.Get())
    {
        screen->SetActive(true);
    }
}

} // namespace game
