#pragma once
// Tweens: property animations over time (moves, fades of a value, delayed calls) with easing.
// A tween is tied to a target object: it ends by itself when the target is destroyed, and
// Tween::Kill(target) stops every tween of that target. Tween::KillAll stops them all (the scene
// flow does so before every load). Tweens advance after the update phase, in game time unless
// made to use real time.

#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <functional>

namespace engine
{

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
    OutBack,
};

float Evaluate(Ease ease, float t);

class TweenHandle
{
public:
    TweenHandle() = default;
    explicit TweenHandle(std::uint64_t tweenId) : id(tweenId) {}

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    // Advance on real time (ignores the time scale).
    TweenHandle& SetRealTime(bool realTime = true);
    TweenHandle& OnComplete(std::function<void()> call);
    void Kill();
    bool IsActive() const;

private:
    std::uint64_t id = 0;
};

class Tween
{
public:
    // Calls `apply` with values from `from` to `to` over `duration` seconds.
    static TweenHandle Value(Object* target, float from, float to, float duration, std::function<void(float)> apply);
    // Moves a transform's world position to `to`.
    static TweenHandle Move(Transform& transform, Vector3 to, float duration);
    // Moves a transform's local position to `to`.
    static TweenHandle MoveLocal(Transform& transform, Vector3 to, float duration);
    // Animates `value` (owned by `target`, which must outlive the tween or be its owner) to `to`.
    static TweenHandle Fade(Object* target, float& value, float to, float duration);
    // Calls `call` after `delay` seconds; tied to `target` when one is given.
    static TweenHandle DelayedCall(float delay, std::function<void()> call, Object* target = nullptr);

    static int Kill(const Object* target);
    static int KillAll();
    static int ActiveCount();
};

} // namespace engine
