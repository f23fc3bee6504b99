#pragma once
// SelfAimingBullet: the sniper rifle's bullet, steered towards its target at every physics step. The
// correction grows with how far the target now is from the launch point compared with launch time,
// squared: a target that stayed put is flown at straight, one that came closer is chased less hard.
// A bullet whose target is dead or missing deactivates itself at its next step. The target stays from
// flight to flight (pooled bullets) until the rifle hands over a new one.
#include "Scripts/Game/Characters/IEnemy.h"
#include "Scripts/Game/Weapons/Projectiles/Bullet.h"

namespace game
{

class SelfAimingBullet : public Bullet
{
public:
    void SetTarget(IEnemy* newTarget);
    IEnemy* Target() const { return target.Get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void HandlePhysicsStep();
    static void StepAll();

private:
    EnemyHandle target;
    engine::Vector3 startPos;
    float totalDistance = 0.0f;
    engine::Vector3 newForward;
};

} // namespace game
