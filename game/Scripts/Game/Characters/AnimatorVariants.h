#pragma once
// AnimatorVariants: gives a model one of several animation controllers, chosen uniformly at random
// when its object is created, so that copies of one model do not move in step.
//
// The draw comes from the animators' own random stream (engine::Animator::RandomStream), never the
// game's shared one: authoring variants on a model must not shift the draws of a battle.

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace game
{

class AnimatorVariants : public engine::Behaviour
{
public:
    // Authored: the model's animator and the controllers to choose from (loaded assets, owned by the
    // asset cache). With no animator or no variants nothing changes.
    engine::ObjectRef<engine::Animator> animator;
    std::vector<const engine::AnimatorController*> variants;

protected:
    void Awake() override;
};

} // namespace game
