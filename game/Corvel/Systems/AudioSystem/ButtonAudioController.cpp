/*
 * Subscribes to the button's click on waking, passes the clip to AudioManager at full volume, and
 * drops the subscription on destruction so no click reaches a dead component.
 */
#include "Corvel/Systems/AudioSystem/ButtonAudioController.h"

#include "Corvel/Systems/AudioSystem/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace game
{

void ButtonAudioController::Awake()
{
    if (engine::Button* button = GetGameObject().GetComponent<engine::Button>())
    {
        click = button->onClick.Add<&ButtonAudioController::HandleClick>(this);
    }
}

void ButtonAudioController::OnDestroy()
{
    click.Reset();
}

void ButtonAudioController::HandleClick()
{
    AudioManager::PlaySfx(sfx, 1.0f);
}

} // namespace game
