/*
 * Plays a clip once at a random pitch and reads the clip and pitch range from an asset. Play only
 * chooses the shared source; PlayClipOnSource does the work for any source, and the pitches read
 * from assets pass through ReadPitch.
 */
#include "Scripts/Game/SFX/SFX.h"

#include "Scripts/Game/SFX/SoundManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"

#include <string>

namespace game
{

void SFX::Play() const
{
    PlayClipOnSource(SoundManager::GameplaySfxSource());
}

void SFX::PlayClipOnSource(engine::AudioSource* source) const
{
    if (!source)
    {
        return;
    }
    source->SetPitch(engine::Random::Shared().Range(minPitch, maxPitch));
    source->PlayOneShot(clip);
}

void SFX::Read(const engine::AssetReader& reader)
{
    engine::AudioClip::Read(reader, "clip", clip);
    ReadPitch(reader, "minPitch", minPitch, false);
    ReadPitch(reader, "maxPitch", maxPitch, false);
}

bool SFX::ReadPitch(const engine::AssetReader& reader, std::string_view field, float& out, bool required)
{
    // Works on a copy, so `out` changes only after the range check has passed.
    float pitch = out;
    if (!reader.Read(field, pitch, required))
    {
        return false;
    }
    // The negated comparison also rejects NaN, for which `pitch > 0` is false.
    if (!(pitch > 0.0f) || pitch > engine::AudioSource::MaxPitch)
    {
        reader.Error(field, fmt::format("must be above 0 and at most {}; pitch left at {}",
                                        engine::AudioSource::MaxPitch, out));
        return false;
    }
    out = pitch;
    return true;
}

bool SFX::Read(const engine::AssetReader& reader, std::string_view field, SFX& out, bool required)
{
    const std::optional<engine::AssetReader> embedded = reader.Object(field, required);
    if (!embedded)
    {
        return false;
    }
    // This Read returns nothing, so true means only that the object was found; a rejected pitch
    // inside it is reported separately.
    out.Read(*embedded);
    return true;
}

} // namespace game
