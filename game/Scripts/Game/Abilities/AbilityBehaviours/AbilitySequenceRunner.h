#pragma once
// AbilitySequenceRunner: the battle object that runs the abilities' timed sequences (the carpet
// bombing's drops, the toy cars' arrivals). It lives in the scene that was active when the first
// sequence started, so the sequences are routines of that scene: when the battle ends and its scene
// goes, they stop with it instead of reaching for its camera or its ground afterwards. Sequences are
// tied to neither the button nor the unit: a unit that dies mid-sequence does not stop its cars.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game
{

class AbilitySequenceRunner : public engine::Behaviour
{
public:
    static constexpr const char* ObjectName = "Ability Sequences";

    // Starts `routine` on the runner of the active scene (made at first use).
    static engine::RoutineHandle Run(engine::Routine routine);
    // The current runner; none before the first sequence or once its scene is gone.
    static AbilitySequenceRunner* Current();
};

} // namespace game
