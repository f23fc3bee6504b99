#pragma once
// LayerIds: the physics and rendering layers by name, with their indices (GameObject::layer holds
// the index). Indices 3, 6 and 7 are unused. Names follow the catalogue's naming rule:
// "Ignore Raycast" -> Ignore_Raycast. Masks of layers are in LayerMaskIds.

#include <string_view>

namespace game
{

struct LayerIds
{
    static constexpr std::string_view Default = "Default";
    static constexpr int DefaultIndex = 0;
    static constexpr std::string_view TransparentFX = "TransparentFX";
    static constexpr int TransparentFXIndex = 1;
    static constexpr std::string_view Ignore_Raycast = "Ignore Raycast";
    static constexpr int Ignore_RaycastIndex = 2;
    static constexpr std::string_view Water = "Water";
    static constexpr int WaterIndex = 4;
    static constexpr std::string_view UI = "UI";
    static constexpr int UIIndex = 5;
    static constexpr std::string_view LevelArea = "LevelArea";
    static constexpr int LevelAreaIndex = 8;
    static constexpr std::string_view Cover = "Cover";
    static constexpr int CoverIndex = 9;
    static constexpr std::string_view Unit = "Unit";
    static constexpr int UnitIndex = 10;
    static constexpr std::string_view Solid = "Solid";
    static constexpr int SolidIndex = 11;
    static constexpr std::string_view Enemy = "Enemy";
    static constexpr int EnemyIndex = 12;
    static constexpr std::string_view Projectile = "Projectile";
    static constexpr int ProjectileIndex = 13;
    static constexpr std::string_view UIScrollToggler = "UIScrollToggler";
    static constexpr int UIScrollTogglerIndex = 14;
    static constexpr std::string_view EnemyTrigger = "EnemyTrigger";
    static constexpr int EnemyTriggerIndex = 15;
};

} // namespace game
