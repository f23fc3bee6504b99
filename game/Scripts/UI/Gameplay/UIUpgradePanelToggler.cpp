/*
 * Moves the upgrade drawer between downPosition and upPosition and announces its state through
 * onToggle. Update watches the primary pointer: a press on a grab area starts the HandleDrag
 * routine, which makes the panel follow the finger, and the release hands over to OpenPanel or
 * ClosePanel for the rest of the way. A click on the strip opens it without a drag.
 * UpdatePanelObjects writes the shared open state and must run before onToggle is invoked, because
 * listeners such as UIUpgradePanel read IsOpen().
 */
#include "Scripts/UI/Gameplay/UIUpgradePanelToggler.h"

#include "Generated/LayerIds.h"
#include "Generated/TagIds.h"
#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/UI/Gameplay/UIUnitButton.h"
#include "Scripts/UI/Gameplay/UIUpgradePanel.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace game
{

namespace
{
// Kept per world, not per instance, so listeners can subscribe to onToggle without a reference to
// a toggler.
struct TogglerState
{
    engine::Event<bool> onToggle;
    bool isOpen = false;
};

TogglerState& Shared()
{
    return engine::WorldState<TogglerState>::Get();
}

// The first unit button (with its unit) in the list; none when there is none.
UIUnitButton* FirstButton()
{
    for (const auto& button : UIUpgradePanel::unitButtons())
    {
        if (UIUnitButton* live = button.Get())
        {
            return live;
        }
    }
    return nullptr;
}

// The button of the selected unit, or the first one when nothing is selected.
UIUnitButton* SelectedOrFirstButton()
{
    if (Unit* selected = UIUpgradePanel::currentSelectedUnit())
    {
        // A selected unit may have no live button any more; the first live button then stands in.
        if (UIUnitButton* button = UIUpgradePanel::ButtonOf(selected))
        {
            return button;
        }
    }
    return FirstButton();
}
} // namespace

engine::Event<bool>& UIUpgradePanelToggler::onToggle()
{
    return Shared().onToggle;
}

bool UIUpgradePanelToggler::IsOpen()
{
    return Shared().isOpen;
}

void UIUpgradePanelToggler::Awake()
{
    // Resets the shared flag at once; the ClosePanel call in Start reports closed only when its
    // animation has finished.
    Shared().isOpen = false;
}

void UIUpgradePanelToggler::OnEnable()
{
    if (engine::Button* button = upgradePanelBgButton.Get())
    {
        bgClick = button->onClick.Add<&UIUpgradePanelToggler::HandleStripClick>(this);
    }
}

void UIUpgradePanelToggler::Start()
{
    // Every battle starts with the drawer closed.
    ClosePanel();
}

void UIUpgradePanelToggler::OnDisable()
{
    bgClick.Reset();
    // Ends a drag in progress, so the routine does not go on moving the panel while this component
    // is disabled.
    StopDrag();
}

void UIUpgradePanelToggler::OnDestroy()
{
    // ClosePanel's completion callback captures this, so the tween must not outlive the component.
    panelOpenTween.Kill();
}

float UIUpgradePanelToggler::CanvasY(float pointerPixelsY) const
{
    const engine::Canvas* canvas = mainCanvas.Get();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // Pointer positions are in screen pixels and the panel's in canvas units: with a scale of 2,
    // pixel 300 is 150 units.
    return pointerPixelsY / scale;
}

float UIUpgradePanelToggler::PanelY() const
{
    const engine::RectTransform* rect = panel.Get();
    // Without a panel the drawer counts as fully down, which keeps the threshold tests meaningful.
    return rect ? rect->anchoredPosition.y : downPosition;
}

void UIUpgradePanelToggler::SetPanelY(float y)
{
    if (engine::RectTransform* rect = panel.Get())
    {
        rect->anchoredPosition = {0.0f, y};
    }
}

void UIUpgradePanelToggler::AnimatePanelTo(float y)
{
    panelOpenTween.Kill();
    engine::RectTransform* rect = panel.Get();
    if (!rect)
    {
        return;
    }
    // The callback holds an object reference instead of the raw pointer, so a step after the panel
    // is gone does nothing. The tween starts from the current height, so a half-dragged panel goes
    // on from where it was released.
    engine::ObjectRef<engine::RectTransform> target = rect;
    panelOpenTween = engine::Tween::Value(&rect->GetGameObject(), rect->anchoredPosition.y, y, AnimationTime,
                                          [target](float value)
                                          {
                                              if (engine::RectTransform* moving = target.Get())
                                              {
                                                  moving->anchoredPosition = {0.0f, value};
                                              }
                                          })
                         .SetEase(engine::Ease::Linear);
}

void UIUpgradePanelToggler::OpenPanel()
{
    AnimatePanelTo(upPosition);
    // Opening is announced at the start of the movement, so the drawer's contents are visible
    // while it rises.
    UpdatePanelObjects(true);
    onToggle().Invoke(true);
}

void UIUpgradePanelToggler::ClosePanel()
{
    AnimatePanelTo(downPosition);
    // Closing is announced only once the panel is down, so the open objects stay visible on the
    // way. IsOpen() therefore stays true during the closing animation.
    auto closed = [this]
    {
        UpdatePanelObjects(false);
        onToggle().Invoke(false);
    };
    if (panelOpenTween.IsActive())
    {
        panelOpenTween.OnComplete(closed);
    }
    else
    {
        // Without a panel there is nothing to wait for.
        closed();
    }
}

void UIUpgradePanelToggler::HandleStripClick()
{
    // A swipe that closed the drawer and ended on its strip is no tap on the strip.
    const std::optional<engine::PointerState> pointer = engine::EventSystem::PrimaryPointer();
    const float threshold = engine::EventSystem::DragThreshold();
    // Compares squared lengths, which saves a square root. With a threshold of 10, a movement of
    // (6, 9) gives 117 against 100 and is ignored, while (6, 7) gives 85 and opens the drawer.
    // Without a pointer the movement is zero and the click counts. On the press frame itself the
    // test is skipped, as pressPosition may still be that of the previous press.
    const engine::Vector2 moved = pointer ? pointer->position - pressPosition : engine::Vector2{};
    if (pointer && !pointer->pressedThisFrame &&
        moved.x * moved.x + moved.y * moved.y > threshold * threshold)
    {
        return;
    }
    OpenPanelFromUpgradePanelBg();
}

void UIUpgradePanelToggler::OpenPanelFromUpgradePanelBg()
{
    // The height is tested as well as the flag, so a panel already raised past the margin is not
    // opened a second time by a click.
    if (IsOpen() || PanelY() >= downPosition + HysteresisMargin)
    {
        return;
    }
    if (UIUnitButton* button = SelectedOrFirstButton())
    {
        // Select usually opens the drawer by itself through HandleUnitSelected. The OpenPanel call
        // below covers the cases where no button exists or no toggler is set there; a repeated
        // open report makes no second click sound.
        button->Select();
    }
    OpenPanel();
}

void UIUpgradePanelToggler::UpdatePanelObjects(bool isOpen)
{
    Shared().isOpen = isOpen;
    for (const auto& object : panelOpenObjects)
    {
        if (engine::GameObject* shown = object.Get())
        {
            shown->SetActive(isOpen);
        }
    }
    for (const auto& object : panelClosedObjects)
    {
        if (engine::GameObject* shown = object.Get())
        {
            shown->SetActive(!isOpen);
        }
    }
}

void UIUpgradePanelToggler::CheckForUnitButton()
{
    // The hits are walked in the order given, and the first tutorial element or unit button
    // decides. A tutorial hit leaves the selection unchanged; with neither, the current selection
    // is confirmed or the first unit chosen.
    for (const engine::UiRaycastHit& hit : engine::EventSystem::RaycastAll(pointerPosition))
    {
        if (hit.tag == TagIds::Tutorial)
        {
            return;
        }
        // The strip's grab areas are direct children of the unit button.
        const engine::Transform* parent = hit.gameObject->transform.Parent();
        if (UIUnitButton* button = parent ? parent->GetGameObject().GetComponent<UIUnitButton>() : nullptr)
        {
            button->Select();
            return;
        }
    }
    if (UIUnitButton* button = SelectedOrFirstButton())
    {
        button->Select();
    }
}

void UIUpgradePanelToggler::Update()
{
    const std::optional<engine::PointerState> pointer = engine::EventSystem::PrimaryPointer();
    if (!pointer)
    {
        return;
    }
    pointerPosition = pointer->position;
    if (pointer->pressedThisFrame)
    {
        pressPosition = pointer->position;
        for (const engine::UiRaycastHit& hit : engine::EventSystem::RaycastAll(pointerPosition))
        {
            // A press on a tutorial's overlay is the tutorial's, not a grab of the strip under it.
            if (hit.tag == TagIds::Tutorial)
            {
                break;
            }
            if (hit.layer == LayerIds::UIScrollTogglerIndex)
            {
                // Remembers where on the panel the finger took hold, so the panel does not jump to
                // it. With the finger at 150 units and the panel at 100, the offset is 50; moving
                // the finger to 200 puts the panel at 150.
                offset = CanvasY(pointerPosition.y) - PanelY();
                // A drag still running is stopped first, so two routines never move the panel
                // together.
                StopDrag();
                dragging = true;
                dragRoutine = StartRoutine(HandleDrag());
                break;
            }
        }
    }
    if (!pointer->releasedThisFrame)
    {
        return;
    }
    // Stopping the routine leaves mouseDelta at its last step, and the direction test below relies
    // on that.
    StopDrag();
    if (IsAnimating())
    {
        return;
    }
    const float y = PanelY();
    // The last direction of movement decides, not the nearer end: a panel moving up or resting
    // opens, one moving down closes. The margin leaves out a panel already practically at the end
    // it would start from.
    if (mouseDelta.y >= 0.0f && y > downPosition + HysteresisMargin)
    {
        OpenPanel();
    }
    else if (mouseDelta.y < 0.0f && y < upPosition - HysteresisMargin)
    {
        ClosePanel();
    }
}

void UIUpgradePanelToggler::StopDrag()
{
    if (dragging)
    {
        StopRoutine(dragRoutine);
        dragRoutine = {};
        dragging = false;
    }
}

engine::Routine UIUpgradePanelToggler::HandleDrag()
{
    // Starts false even when an open drawer is grabbed, so the first step reports open again;
    // UIUpgradePanel filters the repeat for its click sound.
    bool lifted = false;
    while (true)
    {
        if (std::optional<engine::PointerState> pointer = engine::EventSystem::PrimaryPointer())
        {
            pointerPosition = pointer->position;
        }
        // This is the height set by the previous step, so crossing the margin is noticed one step
        // after the panel moved there.
        const float y = PanelY();
        if (y > downPosition + HysteresisMargin && !lifted)
        {
            // The shared state must be open before CheckForUnitButton selects a unit. Otherwise
            // HandleUnitSelected would call OpenPanel, and its animation would fight the finger
            // for the panel.
            UpdatePanelObjects(true);
            lifted = true;
            onToggle().Invoke(true);
            CheckForUnitButton();
        }
        else if (y <= downPosition + HysteresisMargin && lifted)
        {
            UpdatePanelObjects(false);
            lifted = false;
            onToggle().Invoke(false);
        }
        // The clamp keeps the panel between its two ends however far the finger goes. mouseDelta
        // is taken from the clamped height, so it is zero while the panel rests against an end.
        const float next = std::clamp(CanvasY(pointerPosition.y) - offset, downPosition, upPosition);
        const engine::Vector3 position{0.0f, next, 0.0f};
        mouseDelta = position - lastMousePos;
        lastMousePos = position;
        SetPanelY(next);
        co_await engine::NextFrame{};
    }
}

} // namespace game
