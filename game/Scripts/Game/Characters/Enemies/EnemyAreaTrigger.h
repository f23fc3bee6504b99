#pragma once
// EnemyAreaTrigger: the volume of the battle area, on an object with a trigger collider. A collider
// entering it whose object carries an IEnemy becomes a target (EnemyManager::AddEnemy); leaving, it is
// removed. No tag is tested: being an enemy is what counts.

#include "engine/core/Component.h"

namespace game
{

class EnemyAreaTrigger : public engine::Behaviour
{
protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

} // namespace game
