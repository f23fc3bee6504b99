/*
 * Turns a click on its own object's button into a return to the menu, holding the subscription
 * from Awake to OnDestroy; without a button, ExitToMenu still works when called directly.
 */
#include "Scripts/UI/Gameplay/ExitToMenuButton.h"

#include "Scripts/Game/Level_Generation/LevelManager.h"
#include "Scripts/UI/Gameplay/Reward.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace game
{

void ExitToMenuButton::Awake()
{
    if (engine::Button* button = GetGameObject().GetComponent<engine::Button>())
    {
        click = button->onClick.Add<&ExitToMenuButton::ExitToMenu>(this);
    }
}

void ExitToMenuButton::OnDestroy()
{
    click.Reset();
}

void ExitToMenuButton::ExitToMenu()
{
    Reward::PayAllInFlight();
    LevelManager::LoadScene(SceneType::Menu);
}

} // namespace game
