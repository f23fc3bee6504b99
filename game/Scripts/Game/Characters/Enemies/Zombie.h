#pragma once
// Zombie: one enemy of the horde, taken from its pool by the enemy spawner. It wanders down the track
// toward the squad, picks the nearest living unit as its target, chases it when it is close along the
// track and strikes it when its attack animation reaches the hit frame (the controller's "Attack"
// event). Three states: SearchingForTargetState, AttackState and DieState.
//
// A dead zombie plays its death animation, leaves a pooled death effect where it fell and deactivates
// itself 2 s of real time later, which returns it to its pool. The spawner revives it with
// UpdateStats(level) followed by ReInit().
//
// Zombie inherits IDamageable twice (through Character and IEnemy); Damage and onDie are overridden
// here once and forward to Character, so both views reach the same health and notification.

#include "Scripts/Game/Characters/Character.h"
#include "Scripts/Game/Characters/IEnemy.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <string>

namespace engine
{
class Collider;
class Rigidbody;
} // namespace engine

namespace game
{

class Zombie : public Character, public IEnemy
{
public:
    Zombie() { characterType = game::CharacterType::Enemy; }

    // Authored: the model's animator (becomes the character's Animator when the object is created).
    engine::ObjectRef<engine::Animator> anim;
    // Authored: added to the ground position to give the aim point Position().
    engine::Vector3 heightOffset = engine::Vector3::Zero();
    // Authored: template path of the death effect taken from the pool; empty for none.
    std::string deathEffectPrefab;

    // The unit the zombie is after, or none.
    Character* Target() const { return target.Get(); }
    void SetTarget(Character* value) { target = value; }

    // Clears the target, then takes the living unit nearest in a straight line (the earlier one in the
    // squad list on a tie); none with an empty squad.
    void SwitchTarget();
    // One melee blow, from the hit frame of the attack animation.
    void Attack();

    // Revives a pooled zombie: the base revival, collider on, back to searching (when the state
    // table exists) and its own walking pace: the agent's speed times a factor in [0.8, 1.2].
    void ReInit() override;

    // Both views reach the same health and notification.
    void Damage(float amount) override { Character::Damage(amount); }
    engine::Event<>& onDie() override { return Character::onDie(); }
    bool IsAlive() const override { return Health() > 0.0f; }
    engine::Vector3 Position() const override;
    engine::Object& Owner() override { return *this; }

    // Shared animation parameters of every zombie controller.
    static int ForwardSpeedParameter();
    static int DeathIndexParameter();
    static int AttackIndexParameter();
    static int IsAttackingParameter();

    // Seconds of real time from death until the object is handed back to its pool.
    static constexpr float ReturnToPoolDelay = 2.0f;

    // Raised whenever a zombie of this world dies, as its death begins: before it leaves the enemy
    // lists and before its own onDie.
    static engine::Event<>& onAnyDie();

protected:
    void InitStateDictionary() override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;
    void Die() override;

private:
    engine::Routine ReturnToPool();

    engine::ObjectRef<Character> target;
    engine::ObjectRef<engine::Collider> myCollider;
    engine::ObjectRef<engine::Rigidbody> rigidbody;
};

} // namespace game
