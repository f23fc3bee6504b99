#pragma once
// Gates: the end of a finite level, a trigger volume on the level's finish tile. The first zombie
// to reach it means the horde is complete (GatesReachedByEnemyEvent, once); the first squad member
// ("Player") to pass it ends the level (EndOfLevelReachedEvent), and the volume is switched off so
// that the end is reported once.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine
{
class Collider;
}

namespace game
{

class Gates : public engine::Behaviour
{
public:
    // Authored: the gates' trigger volume, switched off once a unit is through.
    engine::ObjectRef<engine::Collider> collider;

    // True once a zombie has reached the gates.
    bool Triggered() const { return triggered; }

protected:
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool triggered = false;
};

} // namespace game
