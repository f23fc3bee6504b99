#pragma once
// TestZombie: a stand-in zombie for tests that drive the battle registries without the real one. A
// Character that is an IEnemy, on an object tagged "Enemy" (layer "Enemy") with a small sphere body;
// like a zombie it leaves the horde registry when it dies or is destroyed, and it is alive while its
// health is above 0. It takes its health straight from the test or, like a zombie, from a settings
// record with UpdateStats(level).

#include "Generated/LayerIds.h"
#include "Generated/TagIds.h"
#include "Scripts/Game/Characters/Character.h"
#include "Scripts/Game/Characters/Enemies/EnemyManager.h"
#include "Scripts/Game/Characters/IEnemy.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

#include <string>

namespace testing_support
{

class TestZombie : public game::Character, public game::IEnemy
{
public:
    TestZombie() { characterType = game::CharacterType::Enemy; }

    // Height of the aim point above the object's position (world units).
    float aimHeight = 0.0f;

    // Both views (Character and IEnemy) reach the same health and notification.
    void Damage(float amount) override { Character::Damage(amount); }
    engine::Event<>& onDie() override { return Character::onDie(); }
    bool IsAlive() const override { return Health() > 0.0f; }
    engine::Vector3 Position() const override
    {
        return GetTransform().Position() + engine::Vector3::Up() * aimHeight;
    }
    engine::Object& Owner() override { return *this; }

    // Full health of `value` points without a settings record.
    void SetHealth(float value)
    {
        health = value;
        stats.MaxHealth = value;
    }

protected:
    void InitStateDictionary() override {}
    void Die() override
    {
        Character::Die();
        game::EnemyManager::RemoveEnemy(this);
    }
    void OnDestroy() override
    {
        Character::OnDestroy();
        game::EnemyManager::RemoveEnemy(this);
    }
};

// A stand-in zombie at `position` with `health` points, its creation steps already run.
inline TestZombie* MakeTestZombie(std::string name, engine::Vector3 position, float health = 10.0f)
{
    engine::ConstructionScope scope;
    engine::GameObject* object = engine::GameObject::Create(std::move(name));
    object->tag = std::string(game::TagIds::Enemy);
    object->layer = game::LayerIds::EnemyIndex;
    object->transform.SetPosition(position);
    object->AddComponent<engine::SphereCollider>()->radius = 0.5f;
    auto* zombie = object->AddComponent<TestZombie>();
    zombie->SetHealth(health);
    return zombie;
}

} // namespace testing_support
