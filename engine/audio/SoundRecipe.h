#pragma once
// SoundRecipe: a sound made from a small JSON description instead of a recording. The game's
// clips are recipes under "Sounds/Clips", one per clip name ("Sounds/Clips/Rifle Shot").
//
//   {"type": "SoundRecipe", "sampleRate": 22050, "peak": 0.9, "seed": 7,
//    "layers": [{"wave": "noise", "length": 0.3, "volume": 1, "attack": 0.001, "decay": 0.08,
//                "sustain": 0.2, "release": 0.2,
//                "filter": {"type": "lowpass", "cutoff": 6000, "cutoffEnd": 300, "resonance": 1}},
//               {"wave": "sine", "start": 0.0, "length": 0.2, "frequency": 180, "frequencyEnd": 50}],
//    "sequences": [{"tempo": 120, "stepsPerBeat": 4, "repeat": 2, "wave": "square", "gate": 0.8,
//                   "notes": "C4 - E4 . G4 - - . | x . x .", "volume": 0.4, "release": 0.05}],
//    "length": 8.0, "loop": true}
//
// A layer is one voice: a wave ("sine", "square", "saw", "triangle", "noise") from `start` for
// `length` seconds, its frequency sliding exponentially from `frequency` to `frequencyEnd` (Hz), shaped
// by an envelope (attack and decay seconds from the start, the sustain level, release seconds at the
// end) and an optional filter ("lowpass", "highpass", "bandpass") whose cutoff slides likewise.
// A sequence plays its own voice on a step grid: `notes` lists one token per step, a note name
// ("C4", "F#3", "Bb2"), "x" (a hit at the voice's own frequency, for noise drums), "." (rest) or
// "-" (the note before lasts one more step); "|" only groups steps for reading. `sweep` multiplies a
// note's frequency by its end (0.25: a kick drum's drop), `gate` is the part of its steps that sounds.
//
// The sound lasts until its last voice ends, or exactly `length` seconds when given; with `loop`
// the tails that run past the end come in again at the start, so the clip loops without a seam.
// With `peak` the result is scaled so that its loudest sample is that level (0..1]; without it,
// samples beyond full scale are clipped. Noise comes from `seed`, so a recipe always makes the same
// samples.

#include "engine/assets/Assets.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

struct SynthesizedSound
{
    std::vector<std::int16_t> samples; // mono
    int sampleRate = 22050;

    float Length() const { return static_cast<float>(samples.size()) / static_cast<float>(sampleRate); }
    // Loudest sample, 0..1 of full scale.
    float Peak() const;
};

enum class Wave
{
    Sine,
    Square,
    Saw,
    Triangle,
    Noise,
};

enum class FilterType
{
    None,
    LowPass,
    HighPass,
    BandPass,
};

class SoundRecipe
{
public:
    static constexpr std::string_view Folder = "Sounds/Clips";
    static constexpr int DefaultSampleRate = 22050;

    // The recipe of a clip name: "Rifle Shot" -> "Sounds/Clips/Rifle Shot".
    static std::string PathOf(std::string_view clipName);

    // Reads a recipe; every problem is logged with the reader's path and the field. Parts that cannot
    // be used are left out; none when nothing usable remains (no voice at all, or not an object).
    static std::optional<SoundRecipe> Parse(const AssetReader& reader);

    // Seconds, known without synthesising.
    float Length() const { return length; }
    int SampleRate() const { return sampleRate; }
    std::size_t VoiceCount() const { return voices.size(); }

    SynthesizedSound Synthesize() const;

private:
    struct Voice
    {
        Wave wave = Wave::Sine;
        float start = 0.0f;
        float length = 0.0f;
        float frequency = 440.0f;
        float frequencyEnd = 440.0f;
        float volume = 1.0f;
        float attack = 0.005f;
        float decay = 0.0f;
        float sustain = 1.0f;
        float release = 0.02f;
        FilterType filter = FilterType::None;
        float cutoff = 1000.0f;
        float cutoffEnd = 1000.0f;
        float resonance = 0.707f;
    };

    static bool ReadVoice(const AssetReader& reader, Voice& voice, bool needsFrequency);
    void Render(const Voice& voice, std::vector<float>& mix, std::uint32_t& noise) const;

    std::vector<Voice> voices;
    int sampleRate = DefaultSampleRate;
    float length = 0.0f;
    bool loop = false;
    std::optional<float> peak;
    std::uint32_t seed = 1;
};

// A recipe as a record of the resource tree, so that the tree knows its type. The sound device does
// not go through records (they belong to one world): it reads recipes with SoundLibrary.
class SoundRecipeRecord : public Asset
{
public:
    static constexpr const char* TypeName = "SoundRecipe";

    // None when the recipe is unusable.
    std::optional<SoundRecipe> recipe;

    void Read(AssetReader& reader) override { recipe = SoundRecipe::Parse(reader); }
};

// The clips of the process: recipes read once and synthesised on first need, shared by every world
// and thread. A clip's recipe is read from the asset source of whoever needs the clip first: the
// calling world's, or the one given (threads without a world, like the device's clip maker).
class SoundLibrary
{
public:
    // Seconds of the clip's recipe; none when it has no usable recipe.
    static std::optional<float> Length(std::string_view clipName);
    // The clip's samples, made on the first call; none when it has no usable recipe.
    static std::shared_ptr<const SynthesizedSound> Samples(std::string_view clipName);
    static std::shared_ptr<const SynthesizedSound> Samples(const AssetSource& source,
                                                           std::string_view clipName);
    // Every clip with a recipe under SoundRecipe::Folder, in path order.
    static std::vector<std::string> ClipNames();
    static std::vector<std::string> ClipNames(const AssetSource& source);
    // Forgets everything (tests that change the resource root).
    static void Clear();
};

} // namespace engine
