#pragma once
// RocketLauncher: a weapon that throws rockets on a ballistic arc, created fresh under the FX holder
// (rockets destroy themselves when they explode, so pooling them gains nothing). The arc's height
// grows linearly with the distance to the aim point: minHeight at zero distance, maxHeight at range,
// not clamped beyond it. When the aim point lies above that apex (a target on a roof, or a very close
// one standing higher than minHeight), the apex is raised to clear it, so every rocket flies a finite
// arc instead of a velocity made of square roots of negative numbers. Rockets get no spread.
#include "Scripts/Game/Weapons/LaunchData.h"
#include "Scripts/Game/Weapons/Weapon.h"

namespace game
{

class RocketLauncher : public Weapon
{
public:
    float maxHeight = 5.0f; // authored, world units: the arc's height for a target at range
    float minHeight = 1.0f; // authored, world units: the arc's height at zero distance
    // How far the apex is kept above an aim point that the planned arc would not clear (world units).
    static constexpr float ApexClearance = 0.5f;

    // The planned arc height for a launch from `muzzlePosition` at `target` (before any raise).
    float ArcHeight(engine::Vector3 muzzlePosition, engine::Vector3 target) const;
    const LaunchData& LastLaunchData() const { return launchData; }

protected:
    void InstantiateBullet() override;

private:
    engine::Vector3 aimPoint;
    LaunchData launchData;
};

} // namespace game
