#pragma once
// UIUpgradePanelToggler: the upgrade drawer at the bottom of the battle screen. Closed, only its strip
// of unit buttons shows; the player drags the strip up (or taps it, or taps a unit) to open it. Its
// open/closed state and notification are class-wide (per world) so that the battle camera and the
// tutorials can listen without a reference to the drawer.
//
// The drag is polled every frame from engine::EventSystem::PrimaryPointer(): a press on an object of
// the layer "UIScrollToggler" grabs the panel, which then follows the finger between downPosition and
// upPosition; more than HysteresisMargin above the closed position counts as open at once. On the
// release the panel snaps open after an upward (or no) step and closed after a downward one, unless
// it was let go within the margin of the end it was heading away from.
//
// Pointer maths: pointer y grows upward (engine::Input's pixels), and CanvasY turns pixels into the
// canvas units of the panel's anchored position; nothing else converts.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine
{
class Button;
class Canvas;
class RectTransform;
} // namespace engine

namespace game
{

class UIUpgradePanelToggler : public engine::Behaviour
{
public:
    // Canvas units of play around the closed and open positions, and seconds of the snap animation.
    static constexpr float HysteresisMargin = 5.0f;
    static constexpr float AnimationTime = 0.2f;

    // Raised with true when the drawer opens (at the start of its animation or once a drag lifts it)
    // and with false when it has closed (at the end of its animation or once a drag lowers it).
    static engine::Event<bool>& onToggle();
    // Open from the start of an opening until a closing has ended.
    static bool IsOpen();

    // --- Authored ---------------------------------------------------------------------------------------
    // The panel's anchored y when open and when closed, canvas units (upPosition > downPosition).
    float upPosition = 600.0f;
    float downPosition = 0.0f;
    // The moving rectangle.
    engine::ObjectRef<engine::RectTransform> panel;
    // The root canvas: its scale factor turns pointer pixels into canvas units.
    engine::ObjectRef<engine::Canvas> mainCanvas;
    // Shown only while open, respectively only while closed.
    std::vector<engine::ObjectRef<engine::GameObject>> panelOpenObjects;
    std::vector<engine::ObjectRef<engine::GameObject>> panelClosedObjects;
    // The button on the closed strip whose click runs OpenPanelFromUpgradePanelBg (optional).
    engine::ObjectRef<engine::Button> upgradePanelBgButton;

    void OpenPanel();
    void ClosePanel();
    // A tap on the closed strip: selects the current unit (the first when none) and opens.
    void OpenPanelFromUpgradePanelBg();
    void UpdatePanelObjects(bool isOpen);
    // On the first lift of a drag: selects the unit button under the finger, unless a tutorial object
    // is hit first; without one the current unit's button, or the first.
    void CheckForUnitButton();

    float PanelY() const;
    bool IsAnimating() const { return panelOpenTween.IsActive(); }
    bool IsDragging() const { return dragging; }
    // The panel's last vertical step of a drag, canvas units.
    float LastStep() const { return mouseDelta.y; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void HandleStripClick();
    engine::Routine HandleDrag();
    void StopDrag();
    void SetPanelY(float y);
    void AnimatePanelTo(float y);
    // Pointer pixels (y up) as canvas units.
    float CanvasY(float pointerPixelsY) const;

    float offset = 0.0f;
    engine::Vector3 lastMousePos;
    engine::Vector3 mouseDelta;
    engine::Vector2 pointerPosition;
    // Where the finger went down last, so a swipe ending on the strip is not taken for its tap.
    engine::Vector2 pressPosition;
    engine::TweenHandle panelOpenTween;
    engine::RoutineHandle dragRoutine;
    bool dragging = false;
    engine::Subscription bgClick;
};

} // namespace game
