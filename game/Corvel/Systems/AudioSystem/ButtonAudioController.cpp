#include "Corvel/Systems/AudioSystem/ButtonAudioController.h"

#include "Corvel/Systems/AudioSystem/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace game
{

void ButtonAudioController::Awake()
{
    thisButton = GetGameObject().GetComponent<engine::Button>();
    if (engine::Button* button = thisButton.Get())
    {
        button->onClick.Add<&ButtonAudioController::HandleClick>(this);
    }
}

void ButtonAudioController::OnDestroy()
{
    if (engine::Button* button = thisButton.Get())
    {
        button->onClick.Remove<&ButtonAudioController::HandleClick>(this);
    }
}

void ButtonAudioController::HandleClick()
{
    AudioManager::PlaySfx(sfx, 1.0f);
}

} // namespace game
