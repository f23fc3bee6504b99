#pragma once
// SFX: the sound of a sound-making object, embedded in its component or record: a clip and a pitch
// range. Play sets the gameplay effects source to a random pitch in the range and plays the clip
// once on it. The pitch belongs to the source, so an effect also re-pitches the one-shots still
// sounding there.
//
// The pitch is drawn from the world's shared random stream, like every draw of the game, so a seed
// gives the same draws with or without a sound device. Nothing is drawn when there is no source.
//
// In JSON: {"clip": "Zombie Hit", "minPitch": 0.8, "maxPitch": 1.2} (engine/audio/AudioClip.h has
// the clip's forms).

#include "engine/assets/Assets.h"
#include "engine/audio/AudioClip.h"

#include <string_view>

namespace engine
{
class AudioSource;
}

namespace game
{

class SFX
{
public:
    engine::AudioClip clip;
    float minPitch = 0.8f;
    float maxPitch = 1.2f;

    virtual ~SFX() = default;

    // On SoundManager's gameplay effects source.
    virtual void Play() const;

    // Reads the fields above from the reader's object; missing pitches keep their defaults.
    void Read(const engine::AssetReader& reader);
    // Reads the record embedded under `field`; false (logged when `required`) when it is missing or
    // not an object, leaving `out` as it was.
    static bool Read(const engine::AssetReader& reader, std::string_view field, SFX& out,
                     bool required = true);
    // Reads a pitch; one not above 0 or above AudioSource::MaxPitch is an error and leaves `out`
    // as it was (at pitch 0 a source's one-shots would never end).
    static bool ReadPitch(const engine::AssetReader& reader, std::string_view field, float& out,
                          bool required = true);

protected:
    // Draws the pitch, sets it on `source` and plays the clip once there; nothing without a source.
    void PlayClipOnSource(engine::AudioSource* source) const;
};

} // namespace game
