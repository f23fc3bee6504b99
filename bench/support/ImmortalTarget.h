#pragma once
// A target that never dies, so that a benchmarked battle stays the same from frame to frame.

#include "Game.h"
#include "Generated/LayerIds.h"
#include "Generated/TagIds.h"
#include "Scripts/Game/Characters/IEnemy.h"
#include "engine/assets/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

#include <string>

namespace bench_support
{

class ImmortalTarget : public engine::Behaviour, public game::IEnemy
{
public:
    void Damage(float /*amount*/) override {}
    engine::Event<>& onDie() override { return died; }
    bool IsAlive() const override { return true; }
    engine::Vector3 Position() const override { return GetTransform().Position(); }
    engine::Object& Owner() override { return *this; }

private:
    engine::Event<> died;
};

// A fresh world with the game's content, and an immortal zombie-sized target at `position`, tagged
// and layered as the horde is so that bullets and sensors take it for one.
inline ImmortalTarget* FreshWorldWithTarget(engine::Vector3 position)
{
    engine::World::Reset();
    engine::Assets::SetRoot(ROADSQUAD_ASSETS_DIR);
    game::Game::RegisterContent();
    engine::GameObject* target = engine::GameObject::Create("Dummy");
    target->tag = std::string(game::TagIds::Enemy);
    target->layer = game::LayerIds::EnemyIndex;
    target->transform.SetPosition(position);
    target->AddComponent<engine::SphereCollider>()->radius = 0.6f;
    return target->AddComponent<ImmortalTarget>();
}

} // namespace bench_support
