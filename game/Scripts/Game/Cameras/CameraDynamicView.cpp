/*
 * Moves the camera holder in one of two ways. Until the view is settled, a routine started in
 * Start tweens the holder from viewpoint to viewpoint; after the first SettleOn, LateUpdate places
 * it instead, easing toward the stored aim. The two must not overlap, so settling kills the
 * holder's tweens and turns later viewpoint changes into no-ops. The upgrade drawer works on a
 * different transform and on the pulled-back value, which is kept per world rather than per
 * component.
 */
#include "Scripts/Game/Cameras/CameraDynamicView.h"

#include "Scripts/UI/Gameplay/UIUpgradePanelToggler.h"
#include "engine/core/Camera.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <cmath>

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
        // The viewpoint tweens run on the holder's transform, not on this component, so they are
        // ended by hand.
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
    if (settled || points.empty() || !holder)
    {
        return;
    }
    // Brings the index back into range should the list have become shorter since the last change.
    pointIndex %= static_cast<int>(points.size());
    // An empty slot moves nothing, but the index still advances, so the camera just rests there
    // for one more wait.
    if (engine::GameObject* point = points[static_cast<std::size_t>(pointIndex)].Get())
    {
        engine::Tween::MoveLocal(holder->transform, point->transform.localPosition, transitionTime)
            .SetEase(engine::Ease::InOutCubic);
        engine::Tween::RotateLocal(holder->transform, point->transform.localRotation, transitionTime)
            .SetEase(engine::Ease::InOutCubic);
    }
    pointIndex = (pointIndex + 1) % static_cast<int>(points.size());
}

void CameraDynamicView::SettleOn(engine::Vector3 point, float distance, float screenHeight)
{
    settlePoint = point;
    settleDistance = distance;
    settleHeight = screenHeight;
    // The aim is stored before this return, which is how repeated calls follow a moving point
    // without restarting the turn.
    if (settled)
    {
        return;
    }
    // The round goes on drawing its waits from the shared stream, only without moving: the battles
    // played after this one in the same world draw what they would have drawn without the ending.
    settled = true;
    if (engine::GameObject* holder = cameraHolder.Get())
    {
        // A viewpoint move still under way would fight LateUpdate over the holder's position.
        engine::Tween::Kill(holder->transform);
        engine::Tween::RotateLocal(holder->transform, engine::Quaternion::Identity(), SettleTurnTime)
            .SetEase(engine::Ease::InOutCubic);
    }
}

void CameraDynamicView::LateUpdate()
{
    engine::GameObject* holder = cameraHolder.Get();
    if (!settled || !holder)
    {
        return;
    }
    const engine::Camera* camera = holder->GetComponentInChildren<engine::Camera>();
    if (!camera)
    {
        return;
    }
    // The camera's own parent holds its offset; the camera itself may be shaking about it.
    const engine::Transform* eye = camera->GetTransform().Parent();
    if (!eye)
    {
        eye = &camera->GetTransform();
    }
    // The ray through the wanted screen height: tilted from the view's axis by the field of view.
    const float tilt =
        (2.0f * settleHeight - 1.0f) * std::tan(camera->fieldOfView * 0.5f * engine::Mathf::Deg2Rad);
    // At height 0.15 and a 60 degree field of view, tilt is -0.7 x 0.577 = -0.40: the ray runs
    // below the view's axis, so the point appears low on the screen.
    const engine::Vector3 ray = (eye->Forward() + eye->Up() * tilt).Normalized();
    const engine::Vector3 wanted = settlePoint - ray * settleDistance;
    // The holder is what moves, so the eye's present offset from it is taken off the wanted eye
    // position.
    const engine::Vector3 offset = eye->Position() - holder->transform.Position();
    const engine::Vector3 target = wanted - offset;
    // The exponential makes the easing independent of the frame rate: two half steps leave the
    // same remainder as one whole step.
    const float blend = 1.0f - std::exp(-engine::Time::DeltaTime() / SettleEaseTime);
    holder->transform.SetPosition(engine::Vector3::Lerp(holder->transform.Position(), target, blend));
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
    // Starting from the present value avoids a jump when the drawer is toggled halfway through.
    isBackTween = engine::Tween::Value(this, State().isBack, isOpen ? 1.0f : 0.0f, ToggleTime,
                                       [](float value) { State().isBack = value; });
}

} // namespace game
