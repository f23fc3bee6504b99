// The sound-recipe reader and the synthesiser behind it: any text is read without a crash, and a
// recipe it accepts makes exactly the samples its length promises.

#include "engine/assets/Assets.h"
#include "engine/audio/SoundRecipe.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace
{
// Voice-samples synthesised per input at most: a recipe may ask for ten minutes of thousands of
// voices, which is allowed, and would only slow the fuzzer down.
constexpr double SynthesisBudget = 4.0e6;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::optional<engine::AssetData> document =
        engine::AssetData::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!document)
    {
        return 0;
    }
    std::optional<engine::SoundRecipe> recipe =
        engine::SoundRecipe::Parse(document->Reader("Sounds/Clips/Fuzz"));
    if (!recipe)
    {
        return 0;
    }
    const int rate = recipe->SampleRate();
    if (rate < 8000 || rate > 48000 || !(recipe->Length() > 0.0f) || recipe->VoiceCount() == 0)
    {
        std::abort();
    }
    const double frames = std::round(static_cast<double>(recipe->Length()) * rate);
    if (frames * static_cast<double>(recipe->VoiceCount()) > SynthesisBudget)
    {
        return 0;
    }
    engine::SynthesizedSound sound = recipe->Synthesize();
    if (static_cast<double>(sound.samples.size()) != frames || sound.sampleRate != rate)
    {
        std::abort();
    }
    return 0;
}
