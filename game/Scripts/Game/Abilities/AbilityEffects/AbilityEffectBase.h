#pragma once
// AbilityEffectBase: the authored asset that does an ability's work on the characters its filter
// picked. Effects are shared records: their fields are settings, and an effect may keep a reference
// to the object it created last; nothing else lives on between uses.
//
// ApplyAbilityEffect returns true when the ability was used and its cooldown must start; false only
// when the effect cannot act at all (the button then stays ready). An aim that misses the ground is
// still a use.
//
// Entries of the ability's upgrade record have fixed roles: 0 the damage (or strength), 1 the
// cooldown in seconds (read by the button), 2 the blast radius in world units or the car count.
//
// Aiming effects aim at fixed points of the player's view ("view points": x from 0 at the left edge
// to 1 at the right, y from 0 at the bottom to 1 at the top, above 1 beyond the top) and raise them by
// Offset(), half a view height when the camera is fully pulled back for the upgrade drawer.

#include "Scripts/Game/Abilities/AbilityFilters/AbilityFilterBase.h"
#include "engine/assets/Assets.h"
#include "engine/core/Math.h"

namespace engine
{
class Camera;
class Transform;
} // namespace engine

namespace game
{

class Unit;
class UpgradeSettings;

class AbilityEffectBase : public engine::Asset
{
public:
    static constexpr const char* TypeName = "AbilityEffectBase";

    static constexpr std::size_t DamageEntry = 0;
    static constexpr std::size_t CooldownEntry = 1;
    static constexpr std::size_t RadiusEntry = 2;

    virtual bool ApplyAbilityEffect(const CharacterList& characters, const UpgradeSettings& upgradeSettings,
                                    Unit& unit) = 0;

    // CameraDynamicView::IsBack x 0.5: the upward shift of every aim point.
    static float Offset();

    // Where the ray of `camera` through `viewPoint` meets the ground plane (y = 0) in front of the
    // camera; false when it runs parallel to it or meets it behind.
    static bool GroundAim(const engine::Camera& camera, engine::Vector2 viewPoint, engine::Vector3& aimPoint);
    // The same through the main camera; false without one.
    static bool GroundAim(engine::Vector2 viewPoint, engine::Vector3& aimPoint);

    // The persistent parent of spawned visuals; none before the FX holder exists.
    static engine::Transform* FXHolder();

    void Read(engine::AssetReader& /*reader*/) override {}
};

} // namespace game
