/*
 * Runs the life of a step: Awake skips a saved one or calls Init, the start subscribes to the
 * shared indicator, and a claimed tap reaches the derived HandleButtonPress. That method must call
 * OnTutorialComplete itself, or the step stays active and waits for another tap. LateUpdate keeps
 * the hand on the target while the step is active, but only the indicator's owner may move it.
 */
#include "Scripts/UI/Tutorial/System/TutorialController.h"

#include "Corvel/Systems/SaveSystem/SaveManager.h"
#include "Scripts/Game/SFX/SoundManager.h"
#include "Scripts/UI/Tutorial/System/PressIndicator.h"
#include "Scripts/UI/Widgets/UIScreenPoint.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace game
{

bool TutorialController::IsComplete() const
{
    // A key that was never saved reads as 0, so the step counts as incomplete.
    return SaveManager::Load<int>(saveKey, 0) == 1;
}

void TutorialController::Awake()
{
    if (IsComplete())
    {
        return;
    }
    // Covers only what runs inside Init; OnTutorialComplete copies the flag to tell a completion
    // during creation from a later one.
    initialising = true;
    Init();
    initialising = false;
}

void TutorialController::OnDestroy()
{
    trigger.Reset();
}

void TutorialController::OnTutorialStart()
{
    PressIndicator* indicator = pressIndicator.Get();
    if (!indicator || active)
    {
        return;
    }
    active = true;
    startTap = indicator->Taps();
    trigger = indicator->onTrigger.Add<&TutorialController::HandleTrigger>(this);
    if (!TargetIsUI)
    {
        mainCamera = engine::Camera::Main();
    }
    indicator->Show(this);
    // Placed right after Show, because the indicator still holds the visibility that the last
    // owner's target gave it.
    UpdateButtonPosition();
}

void TutorialController::HandleTrigger()
{
    PressIndicator* indicator = pressIndicator.Get();
    // ClaimTap stays last because it spends the tap: asked earlier, a step that does not own the
    // indicator could use it up and leave the owner without one.
    if (!active || !indicator || indicator->Owner() != this || !indicator->ClaimTap(startTap))
    {
        return;
    }
    HandleButtonPress();
}

void TutorialController::OnTutorialComplete()
{
    SoundManager::ButtonClick();
    // This also works for a step that never started: there is no subscription to drop, and Hide
    // ignores anyone but the owner.
    trigger.Reset();
    active = false;
    if (PressIndicator* indicator = pressIndicator.Get())
    {
        indicator->Hide(this);
    }
    SaveManager::Save<int>(saveKey, 1);
    // Set before onComplete, since chained steps read it inside their handler to decide whether to
    // start.
    completedAtCreation = initialising;
    onComplete.Invoke();
}

void TutorialController::LateUpdate()
{
    if (active)
    {
        UpdateButtonPosition();
    }
}

void TutorialController::UpdateButtonPosition()
{
    PressIndicator* indicator = pressIndicator.Get();
    if (!indicator || indicator->Owner() != this)
    {
        return;
    }
    engine::GameObject* target = buttonTarget.Get();
    bool visible = target && target->ActiveInHierarchy();
    engine::Vector2 point{};
    if (visible && TargetIsUI)
    {
        point = UIScreenPoint::Get(*target);
    }
    else if (visible)
    {
        engine::Camera* camera = mainCamera.Get();
        const engine::Vector3 projected =
            camera ? camera->WorldToScreenPoint(target->transform.Position()) : engine::Vector3{};
        // A point behind the camera can still project to x and y within the screen, so depth must
        // be positive. Without a camera the target counts as hidden.
        visible = camera && projected.z > 0.0f;
        point = {projected.x, projected.y};
    }
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    // The edges count as visible: on a screen 1920 wide, x = 1920 shows the hand and 1921 hides
    // it.
    visible = visible && point.x >= 0.0f && point.x <= width && point.y >= 0.0f && point.y <= height;
    if (visible)
    {
        indicator->SetPoint(point);
    }
    indicator->SetTargetVisible(visible);
}

} // namespace game
