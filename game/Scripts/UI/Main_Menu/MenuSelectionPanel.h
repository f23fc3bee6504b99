#pragma once
// MenuSelectionPanel: the menu's bottom bar and its strip of full-screen pages. A pressed button
// grows (and its icon with it) while the others shrink so the bar keeps its width, the highlight
// (selector) glides under it on the authored ease, and the strip slides to its page. The menu opens
// on the second page.
//
// Widths: with n buttons, w = screen width in bar units / n; unselected buttons are
// w - scaleDifference / (n - 1) wide, the selected one w + scaleDifference.

#include "Scripts/UI/Main_Menu/SelectionButton.h"
#include "engine/assets/Curve.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine
{
class Canvas;
class HorizontalLayoutGroup;
class RectTransform;
} // namespace engine

namespace game
{

class MenuSelectionPanel : public engine::Behaviour
{
public:
    static constexpr float SelectedIconScale = 1.3f;
    // The page the menu opens on.
    static constexpr int StartingButton = 1;

    // Authored.
    // 0..1 time to 0..1 progress of the selector's glide; linear when the curve has no keys.
    engine::Curve ease;
    // Canvas units the selected button gains.
    float scaleDifference = 50.0f;
    // Seconds.
    float transitionTime = 0.3f;
    engine::ObjectRef<engine::HorizontalLayoutGroup> layoutGroup;
    engine::ObjectRef<engine::RectTransform> selector;
    engine::ObjectRef<engine::RectTransform> screenPanel;
    std::vector<engine::ObjectRef<SelectionButton>> selectionButtons;
    engine::ObjectRef<engine::RectTransform> locationScroll;
    engine::ObjectRef<engine::Canvas> menuCanvas;
    engine::ObjectRef<engine::Canvas> selectorCanvas;

    void HandleButtonSelected(SelectionButton* selected);
    // Width of an unselected and of the selected button, in bar units, for the current screen.
    float UnselectedWidth() const;
    float SelectedWidth() const;
    // The button whose page is shown (or being slid to); none before the layout ran.
    SelectionButton* Selected() const { return selected.Get(); }
    // Whether the opening layout has run (two frames after start).
    bool IsLaidOut() const { return laidOut; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

private:
    // The opening: pages sized to the screen, the bar laid out on the starting page at once.
    void UpdateCanvases();
    void FinishCanvases();
    void MoveSelector(engine::RectTransform& button);
    void LayOut(SelectionButton& chosen, bool animate);
    // Resizes the bar's buttons and the selector for a new button width (a resized window, another
    // interface scale), keeping the selected page and running no page actions.
    void FitBar(SelectionButton& chosen);
    float PageWidth() const;
    float ButtonWidth() const;

    std::vector<engine::Subscription> buttonSelections;
    engine::ObjectRef<SelectionButton> selected;
    // The button width (bar units) the bar was last sized for.
    float barButtonWidth = 0.0f;
    // Whether a button was pressed before the opening layout ran (the team screen's automatic
    // opening); that page is kept.
    bool pressedEarly = false;
    bool laidOut = false;
    int openingFrames = -1;
    // The selector's glide.
    bool moving = false;
    float moveTime = 0.0f;
    engine::Vector2 moveStart;
    engine::ObjectRef<engine::RectTransform> moveTarget;
    engine::TweenHandle stripTween;
};

} // namespace game
