/*
 * Turns JSON sound descriptions into 16-bit mono samples and keeps the results for the whole
 * process. Parse checks a description and flattens its layers and sequences into one list of
 * voices; Synthesize lets Render add them one after another to a float buffer, then scales, clamps
 * and rounds that buffer. A single noise state runs through the voices in list order, so
 * reordering noise voices changes the output. The library at the end maps clip names to parsed
 * recipes and finished samples under one mutex, which it releases while a clip is being
 * synthesised.
 */
#include "engine/audio/SoundRecipe.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <numbers>
#include <sstream>

namespace engine
{

namespace
{
constexpr float MaxLength = 600.0f;      // seconds; a guard against a typo making gigabytes
constexpr std::size_t MaxVoices = 10000; // likewise for a sequence repeated without end

// The match is exact and case-sensitive; on failure `out` keeps its old value.
bool ParseWave(std::string_view text, Wave& out)
{
    static constexpr std::pair<std::string_view, Wave> names[] = {{"sine", Wave::Sine},
                                                                  {"square", Wave::Square},
                                                                  {"saw", Wave::Saw},
                                                                  {"triangle", Wave::Triangle},
                                                                  {"noise", Wave::Noise}};
    for (const auto& [name, wave] : names)
    {
        if (text == name)
        {
            out = wave;
            return true;
        }
    }
    return false;
}

bool ParseFilter(std::string_view text, FilterType& out)
{
    static constexpr std::pair<std::string_view, FilterType> names[] = {{"lowpass", FilterType::LowPass},
                                                                        {"highpass", FilterType::HighPass},
                                                                        {"bandpass", FilterType::BandPass}};
    for (const auto& [name, type] : names)
    {
        if (text == name)
        {
            out = type;
            return true;
        }
    }
    return false;
}

// "C4", "F#3", "Bb2" -> Hz; none for anything else.
std::optional<float> NoteFrequency(std::string_view token)
{
    if (token.size() < 2)
    {
        return std::nullopt;
    }
    // Counted from C, because octave numbers change at C: A4 lies nine semitones above C4.
    static constexpr int semitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(token[0])));
    if (letter < 'A' || letter > 'G')
    {
        return std::nullopt;
    }
    // An accidental may push this to -1 or 12, which the sum below carries into the next octave:
    // Cb4 gives 60 - 1 = 59, the same as B3.
    int note = semitones[letter - 'A'];
    std::size_t at = 1;
    if (token[at] == '#')
    {
        ++note;
        ++at;
    }
    else if (token[at] == 'b')
    {
        --note;
        ++at;
    }
    // Exactly one digit must remain: "C#" runs out of characters and "C10" has one too many. The
    // size test comes first because it guards token[at].
    if (at >= token.size() || at + 1 < token.size() || !std::isdigit(static_cast<unsigned char>(token[at])))
    {
        return std::nullopt;
    }
    int octave = token[at] - '0';
    // C4 becomes (4 + 1) * 12 + 0 = 60 and A4 becomes 69, the 440 Hz reference; C4 is then 440 *
    // 2^(-9/12), about 261.6 Hz.
    int midi = (octave + 1) * 12 + note;
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// `phase` is the position within one cycle, from 0 up to but not including 1. Only the noise wave
// ignores it and advances `noise` instead, which must not be 0.
float Oscillator(Wave wave, float phase, std::uint32_t& noise)
{
    switch (wave)
    {
    case Wave::Sine:
        return std::sin(2.0f * std::numbers::pi_v<float> * phase);
    case Wave::Square:
        return phase < 0.5f ? 1.0f : -1.0f;
    case Wave::Saw:
        return 2.0f * phase - 1.0f;
    case Wave::Triangle:
        // Starts at +1, reaches -1 at phase 0.5 and climbs back.
        return 4.0f * std::fabs(phase - 0.5f) - 1.0f;
    case Wave::Noise:
        // A 32-bit xorshift step: a state other than 0 stays other than 0, and the division by
        // 2^31 maps it to about -1..1.
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return static_cast<float>(noise) / 2147483648.0f - 1.0f;
    }
    return 0.0f;
}

// A state-variable filter (trapezoidal integration): stable while its cutoff moves.
struct Filter
{
    // ic1 and ic2 are the integrator states carried from one sample to the next; the rest are
    // coefficients set by Tune. Until Tune has run, a low or band pass gives 0.
    float ic1 = 0.0f;
    float ic2 = 0.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;
    float k = 1.0f;

    // Replaces the coefficients but leaves ic1 and ic2 alone, so the cutoff can move in mid-voice
    // without restarting the filter.
    void Tune(float cutoff, float resonance, int sampleRate)
    {
        // Staying below half the sample rate keeps the argument of tan below pi/2, where it would
        // run off to infinity. At 22050 Hz the cutoff is capped at 10804.5 Hz.
        float nyquist = 0.49f * static_cast<float>(sampleRate);
        float g = std::tan(std::numbers::pi_v<float> * std::clamp(cutoff, 10.0f, nyquist) /
                           static_cast<float>(sampleRate));
        // Damping is the reciprocal of resonance: 0.707 gives about 1.41, and the floor of 0.1
        // limits it to 10.
        k = 1.0f / std::max(resonance, 0.1f);
        a1 = 1.0f / (1.0f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }

    float Process(FilterType type, float x)
    {
        // v1 is the band-pass and v2 the low-pass output; the high pass is what remains of the
        // input after both are taken away.
        float v3 = x - ic2;
        float v1 = a1 * ic1 + a2 * v3;
        float v2 = ic2 + a2 * ic1 + a3 * v3;
        // The states change only after v1 and v2 are known, since both are computed from the old
        // values.
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        switch (type)
        {
        case FilterType::LowPass:
            return v2;
        case FilterType::HighPass:
            return x - k * v1 - v2;
        case FilterType::BandPass:
            return v1;
        case FilterType::None:
            break;
        }
        return x;
    }
};
} // namespace

float SynthesizedSound::Peak() const
{
    int loudest = 0;
    for (std::int16_t sample : samples)
    {
        loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    }
    // The same factor Synthesize scales by, so a full-scale sample gives exactly 1. A sound
    // without samples gives 0.
    return static_cast<float>(loudest) / 32767.0f;
}

std::string SoundRecipe::PathOf(std::string_view clipName)
{
    return std::string(Folder) + "/" + std::string(clipName);
}

// Reads the fields that layers and sequences share; start and length are left to the caller. An
// unusable wave ends the reading at once, while later faults only clear `ok`, so one pass can
// report several of them. After false the voice may be half filled and must be dropped.
bool SoundRecipe::ReadVoice(const AssetReader& reader, Voice& voice, bool needsFrequency)
{
    std::string waveName;
    if (!reader.Read("wave", waveName))
    {
        return false;
    }
    if (!ParseWave(waveName, voice.wave))
    {
        reader.Error("wave",
                     fmt::format("\"{}\" is no wave; use sine, square, saw, triangle or noise", waveName));
        return false;
    }
    bool ok = true;
    // Noise has no pitch, and the notes of a sequence bring their own, so a missing frequency is
    // accepted in both cases.
    if (needsFrequency && voice.wave != Wave::Noise)
    {
        ok &= reader.Read("frequency", voice.frequency);
    }
    else
    {
        reader.Read("frequency", voice.frequency, false);
    }
    // Set before the optional read, so that a voice without an end value holds its pitch instead
    // of sliding to the 440 Hz default.
    voice.frequencyEnd = voice.frequency;
    reader.Read("frequencyEnd", voice.frequencyEnd, false);
    // Written as a negated comparison so that NaN fails too. Render divides the end by the start
    // and raises the ratio to a power, which needs both above 0.
    if (!(voice.frequency > 0.0f) || !(voice.frequencyEnd > 0.0f))
    {
        reader.Error("frequency", "frequencies must be above 0 Hz");
        ok = false;
    }
    reader.Read("volume", voice.volume, false);
    reader.Read("attack", voice.attack, false);
    reader.Read("decay", voice.decay, false);
    reader.Read("sustain", voice.sustain, false);
    reader.Read("release", voice.release, false);
    if (voice.attack < 0.0f || voice.decay < 0.0f || voice.release < 0.0f || voice.sustain < 0.0f ||
        voice.volume < 0.0f)
    {
        reader.Error("attack", "volume, attack, decay, sustain and release must not be negative");
        ok = false;
    }
    if (const std::optional<AssetReader> filter = reader.Object("filter", false))
    {
        const AssetReader& nested = *filter;
        std::string typeName;
        if (!nested.Read("type", typeName))
        {
            ok = false; // like an unknown type: the layer is not played unfiltered
        }
        else if (!ParseFilter(typeName, voice.filter))
        {
            nested.Error("type",
                         fmt::format("\"{}\" is no filter; use lowpass, highpass or bandpass", typeName));
            ok = false;
        }
        if (nested.Read("cutoff", voice.cutoff))
        {
            // As with the frequency: without an end value the cutoff stays where it is rather than
            // moving to the 1000 Hz default.
            voice.cutoffEnd = voice.cutoff;
        }
        else
        {
            ok = false;
        }
        nested.Read("cutoffEnd", voice.cutoffEnd, false);
        nested.Read("resonance", voice.resonance, false);
        if (!(voice.cutoff > 0.0f) || !(voice.cutoffEnd > 0.0f) || !(voice.resonance > 0.0f))
        {
            nested.Error("cutoff", "cutoffs and resonance must be above 0");
            ok = false;
        }
    }
    return ok;
}

// Faults are contained where they occur: a bad setting falls back to a default, a bad layer or
// sequence is dropped whole, and a bad note becomes a rest. Each dropped part is reported twice,
// in detail at its own reader and as "is left out" under its index in the recipe.
std::optional<SoundRecipe> SoundRecipe::Parse(const AssetReader& reader)
{
    if (reader.Kind() != AssetKind::Object)
    {
        reader.Error("", "is not a JSON object; the clip is silent");
        return std::nullopt;
    }
    SoundRecipe recipe;
    reader.Read("sampleRate", recipe.sampleRate, false);
    if (recipe.sampleRate < 8000 || recipe.sampleRate > 48000)
    {
        // The 22050 in the text is a literal and has to change together with DefaultSampleRate.
        reader.Error("sampleRate", "must be 8000 to 48000; using 22050");
        recipe.sampleRate = DefaultSampleRate;
    }
    int seed = 1;
    if (reader.Read("seed", seed, false))
    {
        // Setting the lowest bit makes some neighbours equal: seeds 6 and 7 both become 7.
        recipe.seed = static_cast<std::uint32_t>(seed) | 1u; // xorshift never leaves 0
    }
    float peak = 0.0f;
    if (reader.Read("peak", peak, false))
    {
        if (peak > 0.0f && peak <= 1.0f)
        {
            // Stored only when valid; an empty `peak` tells Synthesize not to scale.
            recipe.peak = peak;
        }
        else
        {
            reader.Error("peak", "must be above 0 and at most 1; samples are clipped instead");
        }
    }
    reader.Read("loop", recipe.loop, false);

    // The latest end in seconds among the parts that are kept; it becomes the clip's length unless
    // the recipe fixes one.
    float end = 0.0f;
    if (const std::optional<AssetReader> layers = reader.Array("layers", false))
    {
        for (std::size_t i = 0; i < layers->Size(); ++i)
        {
            std::string field = fmt::format("layers[{}]", i);
            const AssetReader layer = layers->Item(i);
            Voice voice;
            bool ok = layer.Read("length", voice.length) && ReadVoice(layer, voice, true);
            layer.Read("start", voice.start, false);
            // The sum is checked as well as the parts: a start of 599 with a length of 2 ends at
            // 601 s and is refused.
            if (!(voice.length > 0.0f) || voice.start < 0.0f || voice.start + voice.length > MaxLength)
            {
                layer.Error(
                    "length",
                    fmt::format("needs a start >= 0 and a length above 0, ending within {} s", MaxLength));
                ok = false;
            }
            if (!ok)
            {
                reader.Error(field, "is left out");
                continue;
            }
            // Reached only by accepted layers, so a dropped one cannot stretch the clip.
            end = std::max(end, voice.start + voice.length);
            recipe.voices.push_back(voice);
        }
    }
    if (const std::optional<AssetReader> sequences = reader.Array("sequences", false))
    {
        for (std::size_t i = 0; i < sequences->Size(); ++i)
        {
            std::string field = fmt::format("sequences[{}]", i);
            const AssetReader sequence = sequences->Item(i);
            Voice base;
            // The pitch of an "x" step when the sequence names no frequency of its own.
            base.frequency = 440.0f;
            float tempo = 0.0f;
            int stepsPerBeat = 4;
            int repeat = 1;
            float start = 0.0f;
            float sweep = 1.0f;
            float gate = 1.0f;
            std::string notes;
            bool ok = sequence.Read("tempo", tempo) && sequence.Read("notes", notes) &&
                      ReadVoice(sequence, base, false);
            sequence.Read("stepsPerBeat", stepsPerBeat, false);
            sequence.Read("repeat", repeat, false);
            sequence.Read("start", start, false);
            sequence.Read("sweep", sweep, false);
            sequence.Read("gate", gate, false);
            if (!(tempo > 0.0f) || stepsPerBeat < 1 || repeat < 1 || start < 0.0f || !(sweep > 0.0f) ||
                !(gate > 0.0f) || gate > 1.0f)
            {
                sequence.Error("tempo", "needs a tempo above 0, stepsPerBeat and repeat from 1, start >= 0, "
                                        "sweep above 0 and gate in (0, 1]");
                ok = false;
            }
            if (!ok)
            {
                reader.Error(field, "is left out");
                continue;
            }
            // Seconds per step: a tempo of 120 with 4 steps per beat gives 60 / 120 / 4 = 0.125.
            float step = 60.0f / tempo / static_cast<float>(stepsPerBeat);
            // One note per token; a hold token lengthens the note before it.
            struct Note
            {
                int firstStep;
                int steps;
                float frequency;
            };
            std::vector<Note> pattern;
            int steps = 0;
            // True while the last step was a note or a hold of one, which also guarantees that
            // pattern.back() exists. A "-" at the start or after a rest therefore just counts as a
            // silent step.
            bool holding = false;
            std::istringstream tokens(notes);
            for (std::string token; tokens >> token;)
            {
                if (token == "|")
                {
                    // Takes no step and leaves `holding` as it is, so a note can be held across a
                    // bar line.
                    continue;
                }
                if (token == "-")
                {
                    if (holding)
                    {
                        ++pattern.back().steps;
                    }
                    ++steps;
                    continue;
                }
                holding = false;
                if (token == ".")
                {
                    ++steps;
                    continue;
                }
                std::optional<float> frequency =
                    token == "x" ? std::optional<float>(base.frequency) : NoteFrequency(token);
                if (!frequency)
                {
                    sequence.Error("notes",
                                   fmt::format("\"{}\" at step {} is no note (C4, F#3, Bb2, x, . or -); "
                                               "it rests",
                                               token, steps));
                    // The bad token still takes its step, so the notes after it keep their place
                    // on the grid.
                    ++steps;
                    continue;
                }
                // "C4 - E4 ." yields a note at step 0 lasting 2 steps and one at step 2 lasting 1,
                // with `steps` at 4.
                pattern.push_back(Note{steps, 1, *frequency});
                holding = true;
                ++steps;
            }
            // In double: steps times repeat may pass the range of int.
            double sequenceLength = static_cast<double>(steps) * repeat * step;
            if (steps == 0 || start + sequenceLength > MaxLength)
            {
                sequence.Error("notes",
                               fmt::format("needs at least one step and must end within {} s", MaxLength));
                reader.Error(field, "is left out");
                continue;
            }
            // Counts the voices already collected as well, and is tested before any is added, so a
            // sequence goes in whole or not at all.
            if (static_cast<double>(recipe.voices.size()) + static_cast<double>(pattern.size()) * repeat >
                static_cast<double>(MaxVoices))
            {
                sequence.Error("repeat", fmt::format("makes more than {} notes in the recipe", MaxVoices));
                reader.Error(field, "is left out");
                continue;
            }
            for (int round = 0; round < repeat; ++round)
            {
                for (const Note& note : pattern)
                {
                    // The copy brings along the wave, envelope, volume and filter; only timing and
                    // pitch differ between notes.
                    Voice voice = base;
                    // Computed from the step index rather than by adding up steps, so rounding
                    // errors do not pile up over many rounds. In round 1 of a 16-step pattern, the
                    // note at step 4 starts 20 * 0.125 = 2.5 s after `start`.
                    voice.start = start + static_cast<float>(
                                              (static_cast<double>(round) * steps + note.firstStep) * step);
                    // With a gate of 0.8, a note of 2 steps of 0.125 s sounds for 0.2 s; the rest
                    // of its time is silent.
                    voice.length = static_cast<float>(note.steps) * step * gate;
                    voice.frequency = note.frequency;
                    // Replaces whatever frequencyEnd ReadVoice stored: a sweep of 0.25 takes 440
                    // Hz down to 110 Hz.
                    voice.frequencyEnd = note.frequency * sweep;
                    recipe.voices.push_back(voice);
                }
            }
            // Measured on the whole grid, so rests at the end and the silence left by `gate` count
            // towards the clip's length.
            end = std::max(end, start + static_cast<float>(sequenceLength));
        }
    }
    if (recipe.voices.empty())
    {
        reader.Error("layers", "the recipe has no usable layer or sequence; the clip is silent");
        return std::nullopt;
    }
    recipe.length = end;
    // Asking Has first separates an absent length, which is fine, from a faulty one, which is
    // reported. A fixed length may cut voices short or leave silence after them.
    if (reader.Has("length"))
    {
        float fixed = 0.0f;
        if (reader.Read("length", fixed) && fixed > 0.0f && fixed <= MaxLength)
        {
            recipe.length = fixed;
        }
        else
        {
            reader.Error("length",
                         fmt::format("must be above 0 and at most {} s; the voices' end is used", MaxLength));
        }
    }
    // Whole samples: the length the clip reports is the length that plays.
    auto frames = static_cast<long>(std::lround(recipe.length * static_cast<float>(recipe.sampleRate)));
    // Synthesize gets the same frame count back from this value. The minimum of one frame keeps
    // the buffer from being empty, which Render relies on when it takes a remainder by its size.
    recipe.length = static_cast<float>(std::max(frames, 1L)) / static_cast<float>(recipe.sampleRate);
    return recipe;
}

// Adds one voice to what is already in `mix`. `noise` is the caller's state and is left advanced,
// so a later noise voice continues the sequence instead of repeating it.
void SoundRecipe::Render(const Voice& voice, std::vector<float>& mix, std::uint32_t& noise) const
{
    const auto rate = static_cast<float>(sampleRate);
    const auto total = static_cast<long>(mix.size());
    const long first = std::lround(voice.start * rate);
    const long count = std::max(1L, std::lround(voice.length * rate));
    // When looping, even a voice that starts past the end is rendered, because it wraps round to
    // the beginning.
    if (!loop && first >= total)
    {
        return;
    }
    // Exponential slides: one multiplication per sample.
    const float frequencyStep =
        std::pow(voice.frequencyEnd / voice.frequency, 1.0f / static_cast<float>(count));
    // From 6000 to 300 Hz over 6615 samples the factor is 0.05^(1/6615), about 0.99955; halfway
    // the cutoff is near 1342 Hz.
    const float cutoffStep = std::pow(voice.cutoffEnd / voice.cutoff, 1.0f / static_cast<float>(count));
    // Tune needs a tangent, so the filter follows the sliding cutoff in steps of 32 samples.
    // Sample 0 is one of them, which sets the coefficients before the first Process.
    constexpr long FilterTuneInterval = 32;
    float frequency = voice.frequency;
    float cutoff = voice.cutoff;
    float phase = 0.0f;
    Filter filter;
    const float attack = voice.attack * rate;
    const float decay = voice.decay * rate;
    // Capped at the voice's length: a longer release becomes a fade over the whole voice instead
    // of starting part-way down.
    const float release = std::min(voice.release * rate, static_cast<float>(count));
    for (long i = 0; i < count; ++i)
    {
        long at = first + i;
        if (at >= total)
        {
            if (!loop)
            {
                break;
            }
            // With 1000 frames, position 1050 lands on 50. A voice longer than the clip goes round
            // more than once and adds to itself.
            at %= total;
        }
        const auto n = static_cast<float>(i);
        float envelope = voice.sustain;
        // A time of zero skips its branch, so neither division below can be by zero.
        if (n < attack)
        {
            envelope = n / attack;
        }
        else if (n < attack + decay)
        {
            // Falls in a straight line from 1 to the sustain level: with a sustain of 0.2 the
            // middle of the decay is at 0.6.
            envelope = 1.0f + (voice.sustain - 1.0f) * (n - attack) / decay;
        }
        float left = static_cast<float>(count - i);
        if (left < release)
        {
            // Multiplies instead of replacing, so a voice still in its attack or decay fades from
            // the level it has reached. `left` is 1 at the last sample, so the fade ends just
            // above 0.
            envelope *= left / release;
        }
        float sample = Oscillator(voice.wave, phase, noise);
        if (voice.filter != FilterType::None)
        {
            if (i % FilterTuneInterval == 0)
            {
                filter.Tune(cutoff, voice.resonance, sampleRate);
            }
            sample = filter.Process(voice.filter, sample);
        }
        mix[static_cast<std::size_t>(at)] += sample * envelope * voice.volume;
        phase += frequency / rate;
        // Keeps the phase in the range Oscillator expects and stops a long voice from losing float
        // precision. Using floor also covers a step of more than one cycle.
        phase -= std::floor(phase);
        frequency *= frequencyStep;
        cutoff *= cutoffStep;
    }
}

SynthesizedSound SoundRecipe::Synthesize() const
{
    SynthesizedSound sound;
    sound.sampleRate = sampleRate;
    auto frames = static_cast<std::size_t>(std::lround(length * static_cast<float>(sampleRate)));
    std::vector<float> mix(frames, 0.0f);
    // Works on a copy, so the recipe stays unchanged and a second call gives the same samples.
    std::uint32_t noise = seed;
    for (const Voice& voice : voices)
    {
        Render(voice, mix, noise);
    }
    float scale = 1.0f;
    if (peak)
    {
        float loudest = 0.0f;
        for (float sample : mix)
        {
            loudest = std::max(loudest, std::fabs(sample));
        }
        // Quiet mixes are raised as well as loud ones lowered: a loudest sample of 1.8 with a peak
        // of 0.9 gives 0.5. A silent mix keeps scale 1 to avoid dividing by zero.
        scale = loudest > 0.0f ? *peak / loudest : 1.0f;
    }
    sound.samples.resize(frames);
    for (std::size_t i = 0; i < frames; ++i)
    {
        // Clamping first keeps the result within -32767..32767; without it the cast to 16 bits
        // could not hold louder samples.
        float sample = std::clamp(mix[i] * scale, -1.0f, 1.0f);
        sound.samples[i] = static_cast<std::int16_t>(std::lround(sample * 32767.0f));
    }
    return sound;
}

// --- Library ---------------------------------------------------------------------------------------------

namespace
{
struct LibraryEntry
{
    // Empty when the recipe is absent or unusable. Such entries are stored too, so the source is
    // not asked again until Clear.
    std::optional<SoundRecipe> recipe;
    // Null until synthesised. Shared ownership lets callers go on using the samples after Clear.
    std::shared_ptr<const SynthesizedSound> samples;
    bool missingReported = false;
    // Being synthesised by some thread; others wait for it instead of doing the work twice.
    bool making = false;
};

struct Library
{
    // Guards `entries` and everything in them. `made` is one signal for all clips, so a woken
    // thread has to check whether its own clip is ready.
    std::mutex mutex;
    std::condition_variable made;
    // The transparent comparison lets EntryOf search with a string_view without building a string.
    std::map<std::string, LibraryEntry, std::less<>> entries;
};

Library& TheLibrary()
{
    // Created on first use; the language guarantees that this happens once even when several
    // threads arrive together.
    static Library library;
    return library;
}

// The entry of a clip, its recipe read from `source` on first use. Called with the library's lock held.
LibraryEntry& EntryOf(Library& library, const AssetSource& source, std::string_view clipName)
{
    auto found = library.entries.find(clipName);
    if (found != library.entries.end())
    {
        return found->second;
    }
    LibraryEntry entry;
    std::string path = SoundRecipe::PathOf(clipName);
    // A missing recipe is reported by whoever needs the clip: the asset that names it, or the device.
    if (Assets::Exists(source, path))
    {
        if (std::optional<AssetData> data = Assets::LoadData(source, path))
        {
            entry.recipe = SoundRecipe::Parse(data->Reader(path));
        }
    }
    return library.entries.emplace(std::string(clipName), std::move(entry)).first->second;
}
} // namespace

std::optional<float> SoundLibrary::Length(std::string_view clipName)
{
    const std::shared_ptr<const AssetSource> source = Assets::Source();
    Library& library = TheLibrary();
    std::lock_guard lock(library.mutex);
    // Reads and parses the recipe on first use but does not synthesise it, so asking for a length
    // stays cheap.
    LibraryEntry& entry = EntryOf(library, *source, clipName);
    if (!entry.recipe)
    {
        return std::nullopt;
    }
    return entry.recipe->Length();
}

std::shared_ptr<const SynthesizedSound> SoundLibrary::Samples(std::string_view clipName)
{
    return Samples(*Assets::Source(), clipName);
}

// The first thread to need a clip marks it as being made and synthesises it without the lock;
// others asking for the same clip wait, then share the result. Returns null when there is no
// usable recipe.
std::shared_ptr<const SynthesizedSound> SoundLibrary::Samples(const AssetSource& source,
                                                              std::string_view clipName)
{
    Library& library = TheLibrary();
    std::unique_lock lock(library.mutex);
    LibraryEntry* entry = &EntryOf(library, source, clipName);
    // The flag limits the message to once per clip until Clear, however often the clip is
    // requested.
    if (!entry->recipe && !entry->missingReported)
    {
        entry->missingReported = true;
        Log::Error("audio", "the clip \"{}\" has no usable recipe \"{}\"; it is silent", clipName,
                   SoundRecipe::PathOf(clipName));
    }
    while (entry->recipe && !entry->samples && entry->making)
    {
        library.made.wait(lock);
        // Clear may have removed the entry during the wait, which would leave the old pointer
        // dangling, so it is looked up afresh.
        entry = &EntryOf(library, source, clipName);
    }
    if (!entry->recipe || entry->samples)
    {
        return entry->samples;
    }
    entry->making = true;
    // Copied because Clear may destroy the entry once the lock is released.
    SoundRecipe recipe = *entry->recipe;
    lock.unlock(); // synthesis can take a while; other clips stay reachable meanwhile
    auto samples = std::make_shared<const SynthesizedSound>(recipe.Synthesize());
    lock.lock();
    LibraryEntry& again = EntryOf(library, source, clipName);
    again.making = false;
    // After a Clear, another thread may have filled a new entry in the meantime; its samples are
    // kept so that later callers share one buffer.
    if (!again.samples)
    {
        again.samples = std::move(samples);
    }
    // Wakes all waiters, since a single wake-up might go to a thread waiting for a different clip.
    library.made.notify_all();
    return again.samples;
}

std::vector<std::string> SoundLibrary::ClipNames()
{
    return ClipNames(*Assets::Source());
}

std::vector<std::string> SoundLibrary::ClipNames(const AssetSource& source)
{
    std::vector<std::string> names;
    std::string prefix = std::string(SoundRecipe::Folder) + "/";
    for (const std::string& path : Assets::List(source, SoundRecipe::Folder, false))
    {
        // Cuts the 13 characters of "Sounds/Clips/", the reverse of PathOf.
        names.push_back(path.substr(prefix.size()));
    }
    return names;
}

// Also forgets failed lookups and reported misses. A synthesis under way is not stopped; it stores
// its result in a new entry.
void SoundLibrary::Clear()
{
    Library& library = TheLibrary();
    std::lock_guard lock(library.mutex);
    library.entries.clear();
}

} // namespace engine
