#pragma once
// SoldierRig: the body of a squad soldier, on the root of the unit's model (its skin), posed from the
// soldier's animator: "Idle" (ready at the cover), "Lobby" (at ease in the menus), "Run", "Shoot",
// "Reload", "Melee" and "Death". The gun stays where the weapon hangs (its barrel ends at the muzzle
// the shots leave from) and the hands are placed on it; only a visual copy of it moves a little,
// kicking back on shots, tilting in a reload, lowered while running, falling with its soldier. The
// legs walk whenever the soldier moves, whatever the upper body does. The look comes from the
// skin's name (the Rifleman's olive, the Sniper's ghillie green...).
//
// Every soldier wears the squad's colour (shoulder pads, armbands, headwear) and stands in a soft ring
// of it on the ground, which fades when he falls; a star of flame shows at the muzzle for a moment
// after each shot.
//
// Without an animator controller (a unit built in a test) the state is taken from the unit itself:
// dead, moving or standing.

#include "Scripts/Game/Visuals/HumanoidBody.h"
#include "engine/animation/ProceduralRig.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"

#include <string>
#include <string_view>
#include <vector>

namespace game
{

enum class SoldierHeadwear
{
    Helmet,
    Cap,
    Beret,
    Bandana,
    Hood,
};

// The colours and kit of one skin; portraits draw from it too.
struct SoldierLook
{
    std::string_view skin;
    engine::Color uniform;
    engine::Color trousers;
    engine::Color vest;
    engine::Color headwear;
    engine::Color skinTone;
    SoldierHeadwear hat;
    bool backpack;
    float bulk; // widths multiplied by it
};

class Unit;
class Weapon;

class SoldierRig : public engine::ProceduralRig
{
public:
    // Index of the gun's visual copy among the rig's parts, after the body's.
    static constexpr int WeaponPart = HumanoidPartCount;
    // Pose slots that are not parts: how firmly the hands hold the gun (offset.x, 0..1) and where the
    // supporting hand is moved to from its grip (offset, in the gun's space).
    static constexpr int HandsSlot = WeaponPart + 1;
    static constexpr int LeftHandSlot = WeaponPart + 2;
    // Blend of the gun's kick on a shot (0..1).
    static constexpr int RecoilSignal = 0;
    // A fresh hit (1, fading to 0 over a quarter of a second).
    static constexpr int HitSignal = 1;
    // Where the legs are in their stride (0..1), counted from the distance walked, so that steps go
    // on smoothly while the upper body changes state (shooting on the move).
    static constexpr int StrideSignal = 2;

    // The squad's colour, worn by every soldier and by nothing else in a battle.
    static constexpr engine::Color TeamColor{0.08f, 0.62f, 1.0f, 1.0f};
    // Radii of the ring on the ground (world units) and its opacity while the soldier stands.
    static constexpr float RingInnerRadius = 0.4f;
    static constexpr float RingOuterRadius = 0.62f;
    static constexpr float RingOpacity = 0.85f;

    // The skin's name ("Rifleman"): picks the look.
    std::string look;

    // The look of a skin's name ("Rifleman"); the Rifleman's for a name that has none.
    static const SoldierLook& LookOf(std::string_view skin);

    // The gun's visual copy; none without a weapon or before the build.
    engine::GameObject* WeaponVisual() const { return weaponVisual.Get(); }
    // The ring on the ground and the flame at the muzzle (shown while its tint is opaque); none
    // before the build, and no flame without a weapon.
    engine::MeshRenderer* TeamRing() const { return ring.Get(); }
    engine::MeshRenderer* MuzzleFlash() const { return flash.Get(); }

protected:
    bool Build() override;
    void ReadInput(engine::RigInput& frame) override;
    void ApplyPose(const engine::RigPose& pose) override;

private:
    game::Weapon* FindWeapon() const;

    void ShowRingAndFlash();

    engine::ObjectRef<engine::GameObject> weaponVisual;
    engine::ObjectRef<engine::MeshRenderer> ring;
    engine::ObjectRef<engine::MeshRenderer> flash;
    float ringShown = RingOpacity;
    std::vector<engine::ObjectRef<engine::MeshRenderer>> renderers;
    engine::ObjectRef<game::Unit> unit;
    engine::ObjectRef<game::Weapon> weapon;
    engine::Vector3 rightGrip;
    engine::Vector3 leftGrip;
    HumanoidShape shape;
    int lastShotCount = 0;
    float lastHealth = -1.0f;
    float recoil = 0.0f;
    float hit = 0.0f;
    bool flashing = false;
    float stride = 0.0f;
};

} // namespace game
