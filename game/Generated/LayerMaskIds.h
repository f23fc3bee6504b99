#pragma once
// LayerMaskIds: one bit per layer (2 to the power of its index in LayerIds), for queries that take
// a set of layers: LayerMaskIds::Unit | LayerMaskIds::Enemy. All is every layer bit but the sign
// bit (2147483647), None is no layer.

#include "Generated/LayerIds.h"

namespace game
{

struct LayerMaskIds
{
    static constexpr int Default = 1 << LayerIds::DefaultIndex;
    static constexpr int TransparentFX = 1 << LayerIds::TransparentFXIndex;
    static constexpr int Ignore_Raycast = 1 << LayerIds::Ignore_RaycastIndex;
    static constexpr int Water = 1 << LayerIds::WaterIndex;
    static constexpr int UI = 1 << LayerIds::UIIndex;
    static constexpr int LevelArea = 1 << LayerIds::LevelAreaIndex;
    static constexpr int Cover = 1 << LayerIds::CoverIndex;
    static constexpr int Unit = 1 << LayerIds::UnitIndex;
    static constexpr int Solid = 1 << LayerIds::SolidIndex;
    static constexpr int Enemy = 1 << LayerIds::EnemyIndex;
    static constexpr int Projectile = 1 << LayerIds::ProjectileIndex;
    static constexpr int UIScrollToggler = 1 << LayerIds::UIScrollTogglerIndex;
    static constexpr int EnemyTrigger = 1 << LayerIds::EnemyTriggerIndex;

    static constexpr int All = 2147483647;
    static constexpr int None = 0;
};

} // namespace game
