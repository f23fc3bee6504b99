#pragma once
// Sane ranges of the numbers that weapon and ability templates author for their particle effects and
// shots (seconds, counts, per second, degrees, world units). Templates are built per copy, so particle
// counts bound memory.

#include "engine/assets/Assets.h"

namespace game::EffectRanges
{

inline constexpr engine::FloatRange EffectSecondsRange{0.0f, 60.0f};
inline constexpr engine::IntRange ParticleCountRange{0, 1000};
inline constexpr engine::FloatRange EmissionRateRange{0.0f, 1000.0f};
inline constexpr engine::FloatRange AngleRange{0.0f, 360.0f};
inline constexpr engine::FloatRange EffectSizeRange{0.0f, 100.0f};
inline constexpr engine::FloatRange EffectSpeedRange{0.0f, 1000.0f};
inline constexpr engine::FloatRange GravityModifierRange{-100.0f, 100.0f};
inline constexpr engine::FloatRange ColorRange{0.0f, 1.0f};
inline constexpr engine::FloatRange LifeTimeRange{0.0f, 3600.0f};
inline constexpr engine::FloatRange BulletSpeedRange = engine::FloatRange::Above(0.0f, 10000.0f);

} // namespace game::EffectRanges
