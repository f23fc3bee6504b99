#pragma once
// Tweens: property animations over time (moves, rotations, scales, plain values, punches, shakes,
// delayed calls) with easing, loops and sequences.
//
// Ownership and lifetime:
// - A tween is tied to a target object: it ends by itself when the target is destroyed, and
//   Tween::Kill(target) stops every tween of that target, including every sequence that holds one.
//   Tween::KillAll stops them all (the scene flow does so before every load).
// - A tween reads its start value when it starts, after its delay (or, inside a sequence, when the
//   sequence reaches it), so a move placed after another one starts where the first one ended.
// - Handles are plain ids: using the handle of a tween that has ended does nothing.
//
// Timing: tweens advance in the tweens stage, after behaviours' Update, agents and animators, in game
// time unless made to use real time; a tween placed in a sequence runs on the sequence's clock. A
// tween's start and end count as reached when they are less than a hundredth of the frame step away,
// as for routine waits, so float rounding of summed steps never costs a frame. Tweens are created at
// events; advancing them allocates nothing.

#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <functional>

namespace engine
{

class Random;
class Transform;

enum class Ease : std::uint8_t
{
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased value of progress `t` (clamped to [0, 1]). Every ease gives exactly 0 at 0 and exactly 1
// at 1; Back and Elastic leave [0, 1] in between.
float Evaluate(Ease ease, float t);

// from + (to - from) * t, but exactly `from` at 0 and exactly `to` at 1 (the plain sum need not give
// `to` in float); eases that overshoot extrapolate. What every tween interpolates with.
float BlendExact(float from, float to, float t);

enum class LoopType : std::uint8_t
{
    Restart, // every loop runs from the start value to the end value
    Yoyo,    // odd loops run backwards, so an even loop count ends on the start value
};

enum class RotateMode : std::uint8_t
{
    Fast,          // the shortest way to the target rotation
    FastBeyond360, // the Euler angles are interpolated as given, so (0, 720, 0) turns twice
};

class TweenHandle
{
public:
    TweenHandle() = default;
    explicit TweenHandle(std::uint64_t tweenId) : id(tweenId) {}

    // Default ease: OutQuad for tweens, Linear for sequences, punches and shakes.
    TweenHandle& SetEase(Ease ease);
    // Seconds before the tween starts (it reads its start value then).
    TweenHandle& SetDelay(float seconds);
    // Advance on real time (ignores the time scale). Tweens inside a sequence follow the sequence.
    TweenHandle& SetRealTime(bool realTime = true);
    // `loops` passes of the tween; -1 loops for ever (never completes). Inside a sequence a tween
    // needs a finite count.
    TweenHandle& SetLoops(int loops, LoopType loopType = LoopType::Restart);
    // Called once when the tween has run all its loops (not when it is killed).
    TweenHandle& OnComplete(std::function<void()> call);

    void Kill();
    // Jumps to the end values, calls the completion and ends the tween. An endless tween ends on the
    // end values of a forward pass.
    void Complete();
    bool IsActive() const;
    // Seconds of one loop, and of all loops (a negative value for endless loops); delay excluded.
    float Duration(bool includeLoops = true) const;
    std::uint64_t Id() const { return id; }

private:
    std::uint64_t id = 0;
};

// A timeline of tweens, holds and callbacks that runs as one tween: its loops, ease, delay and
// completion apply to the whole timeline. Tweens are placed by their span (delay plus all loops) as
// configured when they are added, so set a tween's duration, delay and loops before adding it. A
// tween can be added only before it has started, and only to one sequence.
// Callbacks run when the timeline passes their time going forward (every Restart loop, the forward
// passes of Yoyo loops).
class Sequence : public TweenHandle
{
public:
    Sequence() = default;
    explicit Sequence(std::uint64_t sequenceId) : TweenHandle(sequenceId) {}

    // At the current end of the timeline.
    Sequence& Append(TweenHandle tween);
    // At the start of the tween added last (Append, Join or Insert).
    Sequence& Join(TweenHandle tween);
    // At `seconds` from the start of the timeline.
    Sequence& Insert(float seconds, TweenHandle tween);
    // A hold: the timeline's end moves on by `seconds`.
    Sequence& AppendInterval(float seconds);
    // Moves everything already placed `seconds` later.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> call);
    Sequence& InsertCallback(float seconds, std::function<void()> call);
};

class Tween
{
public:
    // Calls `apply` with values from `from` to `to` over `duration` seconds.
    static TweenHandle Value(Object* target, float from, float to, float duration,
                             std::function<void(float)> apply);
    // Animates `value` (owned by `target`, which must outlive the tween or be its owner) to `to`.
    static TweenHandle Fade(Object* target, float& value, float to, float duration);

    // Transforms: the tween's target is the transform's game object.
    static TweenHandle Move(Transform& transform, Vector3 to, float duration);
    static TweenHandle MoveLocal(Transform& transform, Vector3 to, float duration);
    static TweenHandle Rotate(Transform& transform, Quaternion to, float duration);
    static TweenHandle Rotate(Transform& transform, Vector3 eulerDegrees, float duration,
                              RotateMode mode = RotateMode::Fast);
    static TweenHandle RotateLocal(Transform& transform, Quaternion to, float duration);
    static TweenHandle RotateLocal(Transform& transform, Vector3 eulerDegrees, float duration,
                                   RotateMode mode = RotateMode::Fast);
    // Local scale.
    static TweenHandle Scale(Transform& transform, Vector3 to, float duration);
    static TweenHandle Scale(Transform& transform, float uniformScale, float duration);

    // Punches: the local value swings out by `punch` (world units, degrees of Euler angles, scale
    // units), back past the start by `elasticity` (0..1) of the swing, and so on with `vibrato`
    // swings per second, dying away to end exactly on the start value.
    static TweenHandle PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                                     float elasticity = 1.0f);
    static TweenHandle PunchRotation(Transform& transform, Vector3 punchDegrees, float duration,
                                     int vibrato = 10, float elasticity = 1.0f);
    static TweenHandle PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                                  float elasticity = 1.0f);
    // Shakes: the local value jumps between random offsets up to `strength` on each axis, `vibrato`
    // times per second, each new direction within `randomness` degrees of the reverse of the last one;
    // with `fadeOut` the offsets shrink toward the end. Ends exactly on the start value. Directions are
    // drawn from the tweens' own random stream.
    static TweenHandle ShakePosition(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                                     float randomness = 90.0f, bool fadeOut = true);
    static TweenHandle ShakeRotation(Transform& transform, float duration, Vector3 strengthDegrees,
                                     int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);
    static TweenHandle ShakeScale(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                                  float randomness = 90.0f, bool fadeOut = true);

    // Calls `call` after `delay` seconds; tied to `target` when one is given.
    static TweenHandle DelayedCall(float delay, std::function<void()> call, Object* target = nullptr);
    // An empty sequence, tied to `target` when one is given (besides the targets of its tweens).
    static Sequence CreateSequence(Object* target = nullptr);

    // Stops the tweens of `target` and every sequence holding one; with `complete` they first jump to
    // their end values and run their completions. Returns how many top-level tweens stopped.
    static int Kill(const Object* target, bool complete = false);
    static int Kill(const Transform& transform, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object* target);
    // Running top-level tweens (a sequence counts once).
    static int ActiveCount();

    // The world's stream for the random draws of tweens (shakes). Kept apart from the game's shared
    // stream so that adding a shake to a presentation never shifts a battle's draws.
    static Random& RandomStream();
};

} // namespace engine
