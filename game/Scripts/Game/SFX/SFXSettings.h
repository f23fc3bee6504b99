#pragma once
// SFXSettings ("Sounds/SFX Settings"): the clips of the sound layer and the pitch range of button
// clicks.
//
//   {"type": "SFXSettings",
//    "gameplaySoundtrack": {"name": "Gameplay Soundtrack", "length": 96}, "menuSoundtrack": ...,
//    "buttonClick": ..., "win": ..., "lose": ..., "sfxMinPitch": 0.8, "sfxMaxPitch": 1.3}

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"

namespace game
{

class SFXSettings : public engine::Asset
{
public:
    static constexpr const char* TypeName = "SFXSettings";

    const engine::AudioClip& GameplaySoundtrack() const { return gameplaySoundtrack; }
    const engine::AudioClip& MenuSoundtrack() const { return menuSoundtrack; }
    const engine::AudioClip& ButtonClick() const { return buttonClick; }
    const engine::AudioClip& Win() const { return win; }
    const engine::AudioClip& Lose() const { return lose; }
    float SfxMinPitch() const { return sfxMinPitch; }
    float SfxMaxPitch() const { return sfxMaxPitch; }

    // A new pitch in [sfxMinPitch, sfxMaxPitch] on every call, from the world's shared random stream.
    float SfxPitch() const;

    void Read(engine::AssetReader& reader) override;

private:
    engine::AudioClip gameplaySoundtrack;
    engine::AudioClip menuSoundtrack;
    engine::AudioClip buttonClick;
    engine::AudioClip win;
    engine::AudioClip lose;
    float sfxMinPitch = 0.8f;
    float sfxMaxPitch = 1.3f;
};

} // namespace game
