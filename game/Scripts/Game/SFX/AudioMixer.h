#pragma once
// AudioMixer: the authored mixer record as the game's resource tree names it ("type": "AudioMixer",
// "Sounds/Main Mixer"). The resource catalogue declares record types in the game's namespace, so the
// engine's mixer gets its name here; everything it does is engine::AudioMixer's.

#include "engine/audio/AudioMixer.h"

namespace game
{

class AudioMixer final : public engine::AudioMixer
{
};

} // namespace game
