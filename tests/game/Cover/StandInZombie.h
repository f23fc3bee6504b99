#pragma once
// StandInZombie: the smallest zombie the detectors and gates can tell from anything else: an IEnemy
// on an object tagged "Enemy" with a sphere body, alive while its health is above 0, raising onDie
// once with its health already at 0 (as a real zombie does).

#include "Generated/TagIds.h"
#include "Scripts/Game/Characters/IEnemy.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

#include <string>

namespace cover_testing
{

class StandInZombie : public engine::Behaviour, public game::IEnemy
{
public:
    float health = 10.0f;

    void Damage(float amount) override
    {
        if (health <= 0.0f)
        {
            return;
        }
        health = amount >= health ? 0.0f : health - amount;
        if (health <= 0.0f)
        {
            died.Invoke();
        }
    }
    engine::Event<>& onDie() override { return died; }
    bool IsAlive() const override { return health > 0.0f; }
    engine::Vector3 Position() const override { return GetTransform().Position(); }
    engine::Object& Owner() override { return *this; }

    void Kill() { Damage(health); }
    void MoveTo(engine::Vector3 position) { GetTransform().SetPosition(position); }

private:
    engine::Event<> died;
};

inline StandInZombie* MakeZombie(std::string name, engine::Vector3 position, float health = 10.0f)
{
    engine::ConstructionScope scope;
    engine::GameObject* object = engine::GameObject::Create(std::move(name));
    object->tag = std::string(game::TagIds::Enemy);
    object->transform.SetPosition(position);
    object->AddComponent<engine::SphereCollider>()->radius = 0.5f;
    auto* zombie = object->AddComponent<StandInZombie>();
    zombie->health = health;
    return zombie;
}

} // namespace cover_testing
