#pragma once
// IEnemy: a target as weapons, projectiles and abilities see it (zombies implement it).
//
// Registries keep enemies as EnemyHandle, never as raw pointers: a handle reads as none once the
// object behind it is destroyed (pooled zombies are only deactivated, so their handles stay valid).

#include "Scripts/Game/Characters/IDamageable.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game
{

class IEnemy : public IDamageable
{
public:
    virtual bool IsAlive() const = 0;
    // Where shooters aim (world).
    virtual engine::Vector3 Position() const = 0;
    // The scene object behind this enemy (its lifetime decides whether handles still resolve).
    virtual engine::Object& Owner() = 0;
};

class EnemyHandle
{
public:
    EnemyHandle() = default;
    explicit EnemyHandle(IEnemy* target) : owner(target ? &target->Owner() : nullptr), enemy(target) {}

    IEnemy* Get() const { return owner ? enemy : nullptr; }
    IEnemy* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const EnemyHandle& other) const { return enemy == other.enemy && owner == other.owner; }
    bool Refers(const IEnemy* other) const { return enemy == other; }

private:
    engine::ObjectRef<engine::Object> owner;
    IEnemy* enemy = nullptr;
};

} // namespace game
