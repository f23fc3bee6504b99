#pragma once
// ButtonAudioController: plays its click sound through AudioManager (silent when muted) whenever the
// button on the same object is clicked. Without a button it does nothing.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Subscription.h"

namespace engine
{
class Button;
}

namespace game
{

class ButtonAudioController : public engine::Behaviour
{
public:
    // Authored.
    engine::AudioClip sfx;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void HandleClick();

    engine::Subscription click;
};

} // namespace game
