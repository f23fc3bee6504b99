#pragma once
// Private to engine/tween: the record of every tween and sequence of a world, and what the tween
// files share. Not part of the public face. Easing.cpp holds the eases, TweenTimeline.cpp runs the
// tweens (sampling, loops, sequences, the frame's advance), Tween.cpp builds and stops them.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine::detail::tweening
{

enum class Kind : std::uint8_t
{
    Call, // nothing to animate: delayed calls
    FloatCallback,
    FloatReference,
    Position,
    LocalPosition,
    Rotation,
    LocalRotation,
    EulerRotation,      // FastBeyond360, world
    EulerLocalRotation, // FastBeyond360, local
    LocalScale,
    PunchPosition,
    PunchRotation,
    PunchScale,
    ShakePosition,
    ShakeRotation,
    ShakeScale,
    Sequence,
};

// User code stored in a tween is kept behind a shared pointer and called through a copy of it: the
// call may add tweens, which moves the entries, and a functor held inline would move under its own
// feet. Copying the pointer allocates nothing.
using ValueCall = std::shared_ptr<const std::function<void(float)>>;
using PlainCall = std::shared_ptr<const std::function<void()>>;

struct SequenceItem
{
    float start = 0.0f;
    float span = 0.0f;
    std::uint64_t tween = 0; // 0: a callback
    PlainCall callback;
};

struct TweenEntry
{
    std::uint64_t id = 0;
    std::uint64_t sequence = 0; // the sequence that drives this tween; 0 when it runs on its own
    ObjectRef<Object> target;
    bool hasTarget = false;
    Kind kind = Kind::Call;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    bool realTime = false;
    bool killed = false;
    bool started = false;   // start values read
    bool completed = false; // inside a sequence: completion already run in this pass
    int loops = 1;
    float duration = 0.0f;
    float delay = 0.0f;
    double clock = 0.0; // seconds since creation (tweens that run on their own)

    Vector3 fromVector;
    Vector3 toVector;
    Quaternion fromRotation;
    Quaternion toRotation;
    float fromValue = 0.0f;
    float toValue = 0.0f;
    float* reference = nullptr;
    int vibrato = 10;
    float shape = 1.0f; // elasticity of punches, randomness (degrees) of shakes
    bool fadeOut = true;
    std::uint32_t seed = 0;
    ValueCall apply;
    PlainCall onComplete;

    // Sequences.
    std::vector<SequenceItem> items; // ordered by start, then by insertion
    float lastStart = 0.0f;          // where Join places
    std::int64_t passLoop = -1;      // loop of the last render; -1 before the first
    double passTime = -1.0;          // timeline time of the last render in that loop; < 0 at a pass start
};

struct TweenState
{
    std::vector<TweenEntry> tweens; // ordered by id
    std::uint64_t nextId = 1;
    bool hooked = false;
    Random random{0x7ee4a11u};
};

// The current world's tweens; the first use adds the tweens stage's hook.
TweenState& State();
// The record of tween `id`, or null; good until tweens are added (the records move then).
TweenEntry* Find(std::uint64_t id);

// Seconds of all loops; negative for endless loops.
inline double TotalDuration(const TweenEntry& entry)
{
    return entry.loops < 0 ? -1.0 : static_cast<double>(entry.duration) * entry.loops;
}

// Ends tween `id` and everything it holds, without completion.
void KillTree(std::uint64_t id);
// Jumps tween `id` to its end values, ends it and runs its completion.
void CompleteTree(std::uint64_t id);
// Stops the top-level tweens `roots`, collected beforehand; returns how many were still running.
int StopRoots(const std::vector<std::uint64_t>& roots, bool complete);
// The top-level tween that drives `entry` (itself when it runs on its own).
std::uint64_t RootOf(const TweenEntry& entry);

} // namespace engine::detail::tweening
