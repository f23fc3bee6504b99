#pragma once
// GravityBomb: a bomb thrown on a ballistic arc. When it first touches a collider tagged "Ground" it
// stops where it came down and lies there 1 s, then stops dead, shows its blast scaled radius / fxRadius,
// pulls every character on a collider tagged "Enemy" within `radius` (the shared 30-slot overlap buffer, so
// at most 30) into its centre over 0.4 s, and then goes off: the bomb is gone, the camera shakes and every
// pulled victim takes `damage`, also one that died during the pull (that damage no longer counts). A bomb
// that never touches the ground never goes off; its template's timed removal takes it away.
//
// The bomb's collider joins the flight only after armDelay, so that a bomb thrown from inside its
// unit's body is not knocked off course by it.

#include "Scripts/Game/SFX/SFX.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <string>

namespace game
{

class Character;

class GravityBomb : public engine::Behaviour
{
public:
    static constexpr float LieTime = 1.0f;
    static constexpr float PullTime = 0.4f;
    static constexpr float ShakePower = 0.7f;
    static constexpr float ShakeTime = 0.3f;

    // Authored on the template.
    engine::ObjectRef<engine::Rigidbody> rb;
    engine::ObjectRef<engine::Collider> bombCollider;
    SFX activationSFX;
    float armDelay = 0.2f; // seconds of flight before the collider takes part

    // Set by the effect.
    float radius = 4.0f;
    float fxRadius = 1.0f;
    float damage = 0.0f;
    std::string explosionFx;

    void Init(std::string effect, float blastRadius, float effectRadius, float amount);

    engine::Rigidbody* Rb() const { return rb.Get(); }
    bool Triggered() const { return triggered; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Routine Arm();
    engine::Routine Explosion();

    bool triggered = false;
};

} // namespace game
