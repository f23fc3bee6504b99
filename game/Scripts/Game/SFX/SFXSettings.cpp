/*
 * Reads the sound layer's clips and click pitch range, and draws a pitch from that range on
 * request.
 */
#include "Scripts/Game/SFX/SFXSettings.h"

#include "Scripts/Game/SFX/SFX.h"
#include "engine/core/Random.h"

namespace game
{

float SFXSettings::SfxPitch() const
{
    return engine::Random::Shared().Range(sfxMinPitch, sfxMaxPitch);
}

void SFXSettings::Read(engine::AssetReader& reader)
{
    engine::AudioClip::Read(reader, "gameplaySoundtrack", gameplaySoundtrack);
    engine::AudioClip::Read(reader, "menuSoundtrack", menuSoundtrack);
    engine::AudioClip::Read(reader, "buttonClick", buttonClick);
    engine::AudioClip::Read(reader, "win", win);
    engine::AudioClip::Read(reader, "lose", lose);
    // ReadPitch's last argument defaults to true, so both pitches are required here, unlike in
    // SFX::Read.
    SFX::ReadPitch(reader, "sfxMinPitch", sfxMinPitch);
    SFX::ReadPitch(reader, "sfxMaxPitch", sfxMaxPitch);
}

} // namespace game
