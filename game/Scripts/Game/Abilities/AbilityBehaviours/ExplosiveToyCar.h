#pragma once
// ExplosiveToyCar: a toy car that drives to its target over the navigation surface and blows up when
// it gets there (squared distance below 1.5) or when its 5 s fuse ends, whichever comes first; it
// explodes once. The blast hurts every zombie of the enemy list nearer than explosionRadius, never
// the squad: the target only steers the car. Without a target (none given, or its object gone) it
// drives along world forward. A target object that still exists is followed even after it died.

#include "Scripts/Helpers/Timer.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/navigation/NavMeshAgent.h"

#include <string>

namespace game
{

class ExplosiveToyCar : public engine::Behaviour
{
public:
    static constexpr float FuseTime = 5.0f;
    static constexpr float ReachedSquaredDistance = 1.5f;
    static constexpr float LampInterval = 0.3f;
    static constexpr float GrowTime = 0.6f;

    // Authored.
    float rotationSpeed = 10.0f; // degrees per second: spin of the lamp
    float explosionRadius = 5.0f;
    engine::ObjectRef<engine::GameObject> lamp;         // the lamp that spins
    engine::ObjectRef<engine::GameObject> lightsHolder; // the lamp's lights, on in the lit phase
    engine::ObjectRef<engine::NavMeshAgent> navMeshAgent;

    void Init(std::string explosionEffect, engine::ObjectRef<engine::GameObject> target, float damage);

    // The target's position while its object exists; otherwise 10 units ahead of the car.
    engine::Vector3 TargetPosition() const;
    bool HadExploded() const { return hadExploded; }
    bool IsLampOn() const { return isOn; }
    float Damage() const { return damage; }
    engine::GameObject* Target() const { return target.Get(); }

protected:
    void OnEnable() override;
    void Update() override;

private:
    engine::Routine LightAnimation();
    void Explode();

    float damage = 0.0f;
    engine::ObjectRef<engine::GameObject> target;
    std::string explosionEffect;
    Timer explosionTimer{FuseTime};
    engine::Subscription fuse;
    bool armed = false;
    bool isOn = false;
    bool hadExploded = false;
};

} // namespace game
