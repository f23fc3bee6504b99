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
    reader.Read("minPitch", minPitch, false);
    reader.Read("maxPitch", maxPitch, false);
}

bool SFX::Read(const engine::AssetReader& reader, std::string_view field, SFX& out, bool required)
{
    const nlohmann::json* embedded = reader.Object(field, required);
    if (!embedded)
    {
        return false;
    }
    engine::AssetReader nested(*embedded, fmt::format("{}: {}", reader.Path(), field));
    out.Read(nested);
    return true;
}

} // namespace game
