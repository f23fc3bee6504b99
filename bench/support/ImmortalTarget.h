#pragma once
// A target that never dies, so that a benchmarked battle stays the same from frame to frame.

#include "Scripts/Game/Characters/IEnemy.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"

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

} // namespace bench_support
