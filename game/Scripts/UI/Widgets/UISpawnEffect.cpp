#include "Scripts/UI/Widgets/UISpawnEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace game
{

void UISpawnEffect::Update()
{
    timer += engine::Time::DeltaTime();
    // A life of 0 (or less) is over in its first frame, drawn at the curve's end.
    const float life = lifeTime > 0.0f ? lifeTime : 0.0f;
    if (timer > life)
    {
        timer = life;
        if (!GetGameObject().IsDestroyRequested())
        {
            engine::World::Destroy(&GetGameObject());
        }
    }
    const float fraction = life > 0.0f ? timer / life : 1.0f;
    GetTransform().localScale = engine::Vector3::One() * sizePerLifetime.Evaluate(fraction);
}

} // namespace game
