#pragma once
// AudioClip: a sound as records and components name it. A clip is its name and its length, which
// is all a source needs to know when a sound has ended; the sound device, when there is one, turns
// the name into samples from the clip's recipe ("Sounds/Clips/<name>", engine/audio/SoundRecipe.h).
// Without a device nothing is synthesised.
//
// In JSON a clip is written as its name, "Zombie Hit", and takes its length from its recipe; or, for
// a clip of no recipe (tests, placeholders), with its length, {"name": "Zombie Hit", "length": 0.4}.

#include "engine/assets/Assets.h"

#include <string>
#include <string_view>

namespace engine
{

// A one-shot keeps a copy of its clip. Names of up to 15 characters fit the string's own buffer,
// so shots of such clips allocate nothing; the game's effect clips are named that short.
struct AudioClip
{
    std::string name;
    // Seconds at pitch 1; 0 when unknown (a one-shot of such a clip ends at once). [Limit: >= 0]
    float length = 0.0f;

    // False for "no clip" (an empty name): sources play nothing then.
    bool IsSet() const { return !name.empty(); }
    bool operator==(const AudioClip&) const = default;

    // Reads `field` of the reader's object into `out`. Missing: `out` stays (an error only when
    // `required`); a value of the wrong shape or a negative or non-finite length is an error and
    // leaves `out` as it was. A name without a usable recipe is a warning; the clip keeps its name
    // and a length of 0.
    static bool Read(const AssetReader& reader, std::string_view field, AudioClip& out, bool required = true);
};

} // namespace engine
