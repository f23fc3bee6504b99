/*
 * Builds one scale sequence per listed child on enable and keeps the handles in popIns, so that a
 * disable or a repeated enable can stop those still running.
 */
#include "Scripts/UI/Widgets/UIPanelAnimation.h"

#include "engine/core/GameObject.h"

namespace game
{

void UIPanelAnimation::OnEnable()
{
    StopPopIns();
    popIns.reserve(animateTransforms.size());
    for (std::size_t i = 0; i < animateTransforms.size(); ++i)
    {
        engine::GameObject* child = animateTransforms[i].Get();
        if (!child)
        {
            // The index still advances, so an empty slot leaves a 0.1 s gap in the rhythm.
            continue;
        }
        engine::Transform& transform = child->transform;
        // Hidden at once, because the sequence may wait first: index 3 starts only after 0.3 s.
        transform.localScale = engine::Vector3::Zero();
        engine::Sequence popIn = engine::Tween::CreateSequence(&GetGameObject());
        popIn.AppendInterval(Stagger * static_cast<float>(i))
            .Append(engine::Tween::Scale(transform, SwellScale, SwellTime))
            .Append(engine::Tween::Scale(transform, 1.0f, SettleTime));
        popIns.push_back(popIn);
    }
}

void UIPanelAnimation::OnDisable()
{
    StopPopIns();
}

void UIPanelAnimation::StopPopIns()
{
    for (engine::Sequence& popIn : popIns)
    {
        popIn.Kill();
    }
    popIns.clear();
}

} // namespace game
