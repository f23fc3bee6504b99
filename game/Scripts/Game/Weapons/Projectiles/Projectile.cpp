/*
 * Carries the state of one flight: activation resets it, each frame sweeps a ray over the path
 * just covered, and collisions report on their own. Both kinds of hit go through the virtual
 * SpawnImpact, so a derived class adds its damage there. The base version places the effect and
 * counts the hit towards the end of the flight.
 */
#include "Scripts/Game/Weapons/Projectiles/Projectile.h"

#include "Corvel/Systems/PoolingSystem/PoolingManager.h"
#include "Generated/TagIds.h"
#include "Scripts/Game/Characters/Character.h"
#include "Scripts/Game/Characters/IEnemy.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace game
{

namespace
{
// The shortest rotation that turns unit vector `from` into unit vector `to`.
engine::Quaternion FromToRotation(engine::Vector3 from, engine::Vector3 to)
{
    from = from.Normalized();
    to = to.Normalized();
    const float cosine = engine::Vector3::Dot(from, to);
    // For opposite vectors the cross product vanishes and 1 + cosine nears 0, leaving nothing to
    // normalise, so a half turn about a perpendicular axis is used instead.
    if (cosine < -0.9999f)
    {
        engine::Vector3 axis = engine::Vector3::Cross(engine::Vector3::Right(), from);
        // `from` lies along the right axis itself, so another axis is needed to get a
        // perpendicular.
        if (axis.SqrMagnitude() < 1e-6f)
        {
            axis = engine::Vector3::Cross(engine::Vector3::Up(), from);
        }
        return engine::Quaternion::AngleAxis(180.0f, axis.Normalized());
    }
    const engine::Vector3 axis = engine::Vector3::Cross(from, to);
    // Cross product and 1 + cosine are in the ratio of the half angle's sine and cosine, so
    // normalising is enough: at 90 degrees both are 1 and become 0.707.
    return engine::Quaternion{axis.x, axis.y, axis.z, 1.0f + cosine}.Normalized();
}
} // namespace

IDamageable* Projectile::FindDamageable(engine::GameObject& object)
{
    if (auto* character = object.GetComponent<Character>())
    {
        return character;
    }
    if (auto* enemy = object.GetComponent<IEnemy>())
    {
        return enemy;
    }
    return nullptr;
}

void Projectile::Awake()
{
    if (!myRigidbody)
    {
        myRigidbody = GetGameObject().GetComponent<engine::Rigidbody>();
    }
}

void Projectile::OnEnable()
{
    // A reused projectile still holds the end of its last flight; without this the first sweep
    // would run from there to the new muzzle.
    previousPosition = GetTransform().Position();
    CanDealDamage = true;
    targetsHit = 0;
}

void Projectile::Update()
{
    CheckForCollisions();
    // Must follow the sweep, which would otherwise measure a distance of zero.
    previousPosition = GetTransform().Position();
}

void Projectile::CheckForCollisions()
{
    const engine::Vector3 position = GetTransform().Position();
    const engine::Vector3 travel = position - previousPosition;
    const float distance = travel.Magnitude();
    if (distance <= 0.0f)
    {
        return;
    }
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(previousPosition, travel, distance, enemyLayer, hit) && hit.collider)
    {
        SpawnImpact(hit.collider->GetGameObject(), hit.point, hit.normal);
    }
}

void Projectile::OnCollisionEnter(const engine::Collision& collision)
{
    if (collision.collider)
    {
        SpawnImpact(collision.OtherGameObject(), collision.point, collision.normal);
    }
}

void Projectile::OnTriggerExit(engine::Collider& other)
{
    if (disableOutOfScreen && other.GetGameObject().CompareTag(TagIds::Enemy_Area))
    {
        // Stays off until the next activation, even if the projectile enters the area again.
        CanDealDamage = false;
    }
}

void Projectile::SpawnImpact(engine::GameObject& /*target*/, engine::Vector3 point, engine::Vector3 normal)
{
    if (!impactPrefab.empty())
    {
        if (engine::GameObject* impact = PoolingManager::GetPooledObject(impactPrefab))
        {
            impact->transform.SetPosition(point);
            impact->transform.SetRotation(FromToRotation(impactUp, normal));
            impact->SetActive(true);
        }
    }
    if (cleaveCount < 0)
    {
        // Endless projectiles leave before the count, so TargetsHit stays 0 for them.
        return;
    }
    targetsHit += 1;
    // With cleaveCount 3 the first two impacts let it fly on and the third ends it. Impacts are
    // counted, not distinct targets.
    if (targetsHit >= cleaveCount)
    {
        GetGameObject().SetActive(false);
    }
}

} // namespace game
