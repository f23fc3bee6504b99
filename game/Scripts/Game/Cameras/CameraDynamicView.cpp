#include "Scripts/Game/Cameras/CameraDynamicView.h"

#include "Scripts/UI/Gameplay/UIUpgradePanelToggler.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace game
{

namespace
{
struct DynamicViewState
{
    float isBack = 0.0f;
};

DynamicViewState& State()
{
    return engine::WorldState<DynamicViewState>::Get();
}
} // namespace

float CameraDynamicView::IsBack()
{
    return State().isBack;
}

void CameraDynamicView::OnEnable()
{
    panelToggle = UIUpgradePanelToggler::onToggle().Add<&CameraDynamicView::HandlePanelToggle>(this);
}

void CameraDynamicView::OnDisable()
{
    panelToggle.Reset();
}

void CameraDynamicView::Start()
{
    StartRoutine(ViewpointsRoutine());
}

void CameraDynamicView::OnDestroy()
{
    if (engine::GameObject* holder = cameraHolder.Get())
    {
        engine::Tween::Kill(holder->transform);
    }
}

engine::Routine CameraDynamicView::ViewpointsRoutine()
{
    while (true)
    {
        ChangeViewpoint();
        co_await engine::WaitForSeconds{engine::Random::Shared().Range(minWait, maxWait)};
    }
}

void CameraDynamicView::ChangeViewpoint()
{
    engine::GameObject* holder = cameraHolder.Get();
    if (points.empty() || !holder)
    {
        return;
    }
    pointIndex %= static_cast<int>(points.size());
    if (engine::GameObject* point = points[static_cast<std::size_t>(pointIndex)].Get())
    {
        engine::Tween::MoveLocal(holder->transform, point->transform.localPosition, transitionTime)
            .SetEase(engine::Ease::InOutCubic);
        engine::Tween::RotateLocal(holder->transform, point->transform.localRotation, transitionTime)
            .SetEase(engine::Ease::InOutCubic);
    }
    pointIndex = (pointIndex + 1) % static_cast<int>(points.size());
}

void CameraDynamicView::HandlePanelToggle(bool isOpen)
{
    if (engine::GameObject* forward = cameraForwardPositionOperator.Get())
    {
        engine::Tween::Kill(forward->transform);
        engine::Vector3 target = forward->transform.localPosition;
        target.z = isOpen ? OpenForwardZ : ClosedForwardZ;
        engine::Tween::MoveLocal(forward->transform, target, ToggleTime);
    }
    isBackTween.Kill();
    isBackTween = engine::Tween::Value(this, State().isBack, isOpen ? 1.0f : 0.0f, ToggleTime,
                                       [](float value) { State().isBack = value; });
}

} // namespace game
