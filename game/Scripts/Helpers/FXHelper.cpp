/*
 * Init creates the holder and stores a reference to it in per-world state; FXHolder resolves that
 * reference on each call and returns null when it yields no object, so callers must check.
 */
#include "Scripts/Helpers/FXHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <string>

namespace game
{

namespace
{
struct FXState
{
    engine::ObjectRef<engine::GameObject> fxHolder;
};
} // namespace

void FXHelper::Init()
{
    engine::GameObject* holder = engine::GameObject::Create(std::string(FXHolderName));
    holder->DontDestroyOnLoad();
    engine::WorldState<FXState>::Get().fxHolder = holder;
}

engine::Transform* FXHelper::FXHolder()
{
    engine::GameObject* holder = engine::WorldState<FXState>::Get().fxHolder.Get();
    return holder ? &holder->transform : nullptr;
}

} // namespace game
