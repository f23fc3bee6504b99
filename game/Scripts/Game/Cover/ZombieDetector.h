#pragma once
// ZombieDetector: a trigger volume on a unit that keeps the living zombies inside it, in order of
// entry, and tells the unit whenever that set changes. Every unit has two: one for melee reach, one
// for the distance at which it stops to shoot.
//
// Entry: a collider tagged "Enemy" whose object carries an IEnemy that is alive, not yet listed.
// Exit: a listed collider leaves. A listed zombie that dies is purged, and with it every other
// listed zombie no longer alive. Each of these raises onEnemyListChanged (a purge also when it found
// nothing to remove). Zombies are held as handles; the detector listens to the onDie of each listed
// zombie and stops listening when the entry goes, or when the detector is switched off or destroyed.

#include "Scripts/Game/Characters/IEnemy.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"

#include <vector>

namespace engine
{
class Collider;
}

namespace game
{

class ZombieDetector : public engine::Behaviour
{
public:
    // One zombie inside the volume: the collider that entered, the zombie it belongs to, and the
    // detector's registration with that zombie's onDie.
    struct Entry
    {
        engine::ObjectRef<engine::Collider> collider;
        EnemyHandle enemy;
        engine::Subscription death{};
    };

    // Raised after every change of Enemies().
    engine::Event<> onEnemyListChanged;

    // The zombies inside, in order of entry; only ones alive when they entered.
    const std::vector<Entry>& Enemies() const { return enemies; }
    bool Contains(const engine::Collider& collider) const;
    // The first zombie in order of entry (the melee state's target); none when the volume is empty.
    // Valid for the current frame; keep it as an EnemyHandle.
    IEnemy* FirstEnemy() const;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    // A detector that is off senses nothing: it forgets its zombies (without raising, its unit is
    // going too) and the physics tells it about the ones inside afresh when it is back on.
    void OnDisable() override;

private:
    // A listed zombie died: drops every entry whose zombie is no longer alive.
    void HandleEnemyDied();

    std::vector<Entry> enemies;
};

} // namespace game
