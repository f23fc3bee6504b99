/*
 * Draws one controller in Awake and swaps it into the model's animator, then rebinds so that the
 * animator works from the new controller.
 */
#include "Scripts/Game/Characters/AnimatorVariants.h"

#include "engine/core/Random.h"

namespace game
{

void AnimatorVariants::Awake()
{
    engine::Animator* model = animator.Get();
    if (!model || variants.empty())
    {
        return;
    }
    const int choice = engine::Animator::RandomStream().Range(0, static_cast<int>(variants.size()));
    model->SetController(variants[static_cast<std::size_t>(choice)]);
    model->Rebind();
}

} // namespace game
