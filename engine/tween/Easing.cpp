/*
 * Turns a tween's progress into an eased value, then blends two numbers by it. Evaluate pins
 * progress at or beyond the ends and otherwise picks one closed formula per ease, with OutBounce
 * shared by the three bounce eases. BlendExact takes the eased value, which may lie outside 0 to
 * 1. Nothing here keeps state, so calls may come in any order.
 */
#include "engine/tween/Tween.h"

#include <cmath>

// The eases of Ease.

namespace engine
{

namespace
{

// Four parabolas of the same steepness meet at height 1. Because n1 is d1 squared, the first arc
// reaches 1 at t = 1 / d1, and the second starts there at 0.25 + 0.75 = 1. Change n1, d1 or an
// offset alone and the curve jumps at the joins.
float OutBounce(float t)
{
    const float n1 = 7.5625f;
    const float d1 = 2.75f;
    if (t < 1.0f / d1)
    {
        return n1 * t * t;
    }
    if (t < 2.0f / d1)
    {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1)
    {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

} // namespace

float Evaluate(Ease ease, float t)
{
    // The ends are returned as literals because some formulas miss them: InExpo at 0 would give
    // 2^-10, about 0.001.
    if (t <= 0.0f)
    {
        return 0.0f;
    }
    if (t >= 1.0f)
    {
        return 1.0f;
    }
    const float back = 1.70158f;
    switch (ease)
    {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad:
        return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic:
        return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
    case Ease::InSine:
        return 1.0f - std::cos(t * Mathf::PI / 2.0f);
    case Ease::OutSine:
        return std::sin(t * Mathf::PI / 2.0f);
    case Ease::InOutSine:
        return -(std::cos(Mathf::PI * t) - 1.0f) / 2.0f;
    case Ease::InExpo:
        return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
        return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
    case Ease::InElastic:
    {
        const float period = 2.0f * Mathf::PI / 3.0f;
        return -std::exp2(10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * period);
    }
    case Ease::OutElastic:
    {
        const float period = 2.0f * Mathf::PI / 3.0f;
        return std::exp2(-10.0f * t) * std::sin((t * 10.0f - 0.75f) * period) + 1.0f;
    }
    case Ease::InOutElastic:
    {
        const float period = 2.0f * Mathf::PI / 4.5f;
        float wave = std::sin((20.0f * t - 11.125f) * period);
        return t < 0.5f ? -(std::exp2(20.0f * t - 10.0f) * wave) / 2.0f
                        : std::exp2(-20.0f * t + 10.0f) * wave / 2.0f + 1.0f;
    }
    case Ease::InBack:
        return (back + 1.0f) * t * t * t - back * t * t;
    case Ease::OutBack:
        return 1.0f + (back + 1.0f) * std::pow(t - 1.0f, 3.0f) + back * std::pow(t - 1.0f, 2.0f);
    // Both halves meet at 0.5: there the two bracketed terms each come to 1 before the halving.
    case Ease::InOutBack:
    {
        const float c2 = back * 1.525f;
        return t < 0.5f
                   ? (std::pow(2.0f * t, 2.0f) * ((c2 + 1.0f) * 2.0f * t - c2)) / 2.0f
                   : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c2 + 1.0f) * (t * 2.0f - 2.0f) + c2) + 2.0f) / 2.0f;
    }
    case Ease::InBounce:
        return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce:
        return OutBounce(t);
    // Each half runs the bounce at double speed and half height. At t = 0.25 OutBounce(0.5) is
    // 0.765625, so the result is about 0.117.
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f
                        : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    return t;
}

float BlendExact(float from, float to, float t)
{
    if (t == 0.0f)
    {
        return from;
    }
    if (t == 1.0f)
    {
        return to;
    }
    // Progress is not clamped here: from 10 to 20 with t = 1.1 gives 21.
    return from + (to - from) * t;
}

} // namespace engine
