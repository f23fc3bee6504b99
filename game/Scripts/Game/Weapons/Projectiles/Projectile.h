#pragma once
// Projectile: a rigid body launched by a weapon or an ability that flies on its own once activated.
// It notices hits three ways: its trigger volume (bullets), a ray swept each frame from where it was
// to where it is (fast flights that a step would skip), and physical collisions. Each hit places a
// pooled impact effect; after cleaveCount hits the projectile deactivates itself, which hands a pooled
// one back to its pool. This base deals no damage: Bullet and Rocket do.
//
// Leaving the "Enemy Area" volume switches damage off (disableOutOfScreen): shots that fly past the
// fight still show their impacts but cannot kill what the player cannot see.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

namespace engine
{
class Rigidbody;
class GameObject;
} // namespace engine

namespace game
{

class IDamageable;

class Projectile : public engine::Behaviour
{
public:
    // Authored.
    // Impacts after which the projectile deactivates itself; 0 and 1 both end the flight at the first,
    // a negative value never.
    int cleaveCount = 0;
    // The impact effect's axis that is turned along the surface normal.
    engine::Vector3 impactUp = engine::Vector3::Forward();
    // The rigid body on this object; found in Awake when not set.
    engine::Rigidbody* myRigidbody = nullptr;
    // Layers the swept ray test can hit.
    int enemyLayer = 0;
    // Template path of the impact effect, taken from the object pool; none spawns no effect.
    std::string impactPrefab;
    bool disableOutOfScreen = true;

    // Damage per hit; every launcher sets it before the projectile flies.
    float Damage = 0.0f;
    bool CanDealDamage = false;

    void InitProjectile(float damage) { Damage = damage; }
    int TargetsHit() const { return targetsHit; }

    // What carries damage on an object: its Character, or else its IEnemy; none otherwise.
    static IDamageable* FindDamageable(engine::GameObject& object);

protected:
    void Awake() override;
    // Activation: the flight starts afresh.
    void OnEnable() override;
    // Per frame: the swept test.
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerExit(engine::Collider& other) override;

    // A hit on `target` at `point` with the surface `normal` (world).
    virtual void SpawnImpact(engine::GameObject& target, engine::Vector3 point, engine::Vector3 normal);

    void CheckForCollisions();

    int targetsHit = 0;
    engine::Vector3 previousPosition;
};

} // namespace game
