/*
 * Drives a row of buttons, a highlight and a strip of pages from one selected button. Start begins
 * an opening spread over two calls of Update, UpdateCanvases and then FinishCanvases; after that
 * Update keeps the sizes in step with the screen. A press goes through HandleButtonSelected to
 * LayOut, which resizes the row, slides the strip by tween and hands the highlight to
 * MoveSelector, whose glide Update advances by hand. Until laidOut is set, a press is merely
 * remembered. While moving is set or stripTween is active, the per-frame corrections leave that
 * motion alone.
 */
#include "Scripts/UI/Main_Menu/MenuSelectionPanel.h"

#include "Scripts/UI/Main_Menu/SelectionButton.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTween.h"

#include <algorithm>
#include <cmath>

namespace game
{

namespace
{
// Screen pixels divided by this give canvas units; without a canvas the two are taken as equal.
float ScaleOf(const engine::Canvas* canvas)
{
    return canvas ? canvas->ScaleFactor() : 1.0f;
}
} // namespace

void MenuSelectionPanel::Awake()
{
    buttonSelections.clear();
    for (const auto& button : selectionButtons)
    {
        // An empty reference gets no subscription but still counts in the size that ButtonWidth
        // divides by.
        if (SelectionButton* each = button.Get())
        {
            buttonSelections.push_back(each->onSelect.Add<&MenuSelectionPanel::HandleButtonSelected>(this));
        }
    }
}

void MenuSelectionPanel::OnDestroy()
{
    buttonSelections.clear();
}

void MenuSelectionPanel::Start()
{
    // The pages and the bar are measured once the canvases have their first layout: a frame later.
    openingFrames = 0;
}

float MenuSelectionPanel::ButtonWidth() const
{
    // The minimum of 1 avoids dividing by zero for an empty list. A 1080 pixel screen at scale 2
    // with five buttons gives 108 units each.
    const float count = static_cast<float>(std::max<std::size_t>(selectionButtons.size(), 1));
    return static_cast<float>(engine::Screen::Width()) / ScaleOf(selectorCanvas.Get()) / count;
}

float MenuSelectionPanel::UnselectedWidth() const
{
    // With five 108 unit buttons and a difference of 50, four shrink to 95.5 and one grows to 158,
    // which still adds up to 540. A lone button keeps its full width, which also avoids dividing
    // by zero.
    const std::size_t count = selectionButtons.size();
    return count > 1 ? ButtonWidth() - scaleDifference / static_cast<float>(count - 1) : ButtonWidth();
}

float MenuSelectionPanel::SelectedWidth() const
{
    return selectionButtons.size() > 1 ? ButtonWidth() + scaleDifference : ButtonWidth();
}

float MenuSelectionPanel::PageWidth() const
{
    // Pages are measured in menuCanvas units and the bar in selectorCanvas units, so the two kinds
    // of width can't be mixed when the scales differ.
    return static_cast<float>(engine::Screen::Width()) / ScaleOf(menuCanvas.Get());
}

void MenuSelectionPanel::HandleButtonSelected(SelectionButton* chosen)
{
    if (!chosen)
    {
        return;
    }
    if (!laidOut)
    {
        // Pressed before the opening layout (the team screen opening itself): the opening keeps it.
        pressedEarly = true;
        // A later early press replaces this one, so the last button pressed before the opening is
        // the one UpdateCanvases lays out.
        selected = chosen;
        return;
    }
    LayOut(*chosen, true);
}

void MenuSelectionPanel::LayOut(SelectionButton& chosen, bool animate)
{
    selected = &chosen;
    // Storing the width here keeps the next Update from seeing a change and calling FitBar, which
    // would kill the width tweens started below.
    barButtonWidth = ButtonWidth();
    const float duration = animate ? transitionTime : 0.0f;
    for (const auto& reference : selectionButtons)
    {
        SelectionButton* button = reference.Get();
        if (!button)
        {
            continue;
        }
        const bool isChosen = button == &chosen;
        const float width = isChosen ? SelectedWidth() : UnselectedWidth();
        const float iconScale = isChosen ? SelectedIconScale : 1.0f;
        if (engine::RectTransform* icon = button->Icon())
        {
            // A tween left from an earlier press would go on writing the scale towards its old
            // goal.
            engine::Tween::Kill(icon->GetTransform());
            if (animate)
            {
                engine::Tween::Scale(icon->GetTransform(), iconScale, duration);
            }
            else
            {
                icon->GetTransform().localScale = {iconScale, iconScale, iconScale};
            }
        }
        if (engine::RectTransform* rect = button->Button())
        {
            engine::Tween::Kill(rect);
            if (animate)
            {
                engine::UiTween::SizeDelta(*rect, {width, rect->sizeDelta.y}, duration);
            }
            else
            {
                rect->sizeDelta.x = width;
            }
        }
        if (isChosen)
        {
            if (engine::RectTransform* page = button->Screen())
            {
                page->GetGameObject().SetActive(true);
            }
        }
        else
        {
            // Reaches every other button on each layout, the opening one included, so the deselect
            // actions also run for pages that weren't showing and must bear repetition.
            button->HandleDeselected();
        }
    }
    if (engine::RectTransform* highlight = selector.Get())
    {
        // The highlight takes its final width at once; only its position glides.
        highlight->sizeDelta.x = SelectedWidth();
    }
    if (engine::RectTransform* strip = screenPanel.Get())
    {
        // The strip moves left by the page's own offset: with 540 unit pages, index 2 puts it at
        // -1080.
        const float x = -PageWidth() * static_cast<float>(chosen.Index());
        stripTween.Kill();
        if (animate)
        {
            stripTween = engine::UiTween::AnchoredPositionX(*strip, x, duration);
        }
        else
        {
            strip->anchoredPosition.x = x;
        }
    }
    if (animate)
    {
        // Without animation the highlight isn't placed here, because the button positions are only
        // right after the canvas layout; FinishCanvases places it.
        if (engine::RectTransform* rect = chosen.Button())
        {
            MoveSelector(*rect);
        }
    }
}

void MenuSelectionPanel::FitBar(SelectionButton& chosen)
{
    barButtonWidth = ButtonWidth();
    for (const auto& reference : selectionButtons)
    {
        SelectionButton* button = reference.Get();
        engine::RectTransform* rect = button ? button->Button() : nullptr;
        if (!rect)
        {
            continue;
        }
        // A width tween under way aims at a size worked out for the old screen and would overwrite
        // the new one.
        engine::Tween::Kill(rect);
        rect->sizeDelta.x = button == &chosen ? SelectedWidth() : UnselectedWidth();
    }
    engine::RectTransform* highlight = selector.Get();
    if (!highlight)
    {
        return;
    }
    highlight->sizeDelta.x = SelectedWidth();
    // The buttons move with their widths: the selector follows once the bar is laid out again (a
    // glide under way ends on the button by itself).
    if (engine::Canvas* canvas = selectorCanvas.Get())
    {
        canvas->UpdateLayout();
    }
    engine::RectTransform* rect = chosen.Button();
    if (rect && !moving)
    {
        highlight->anchoredPosition.x = rect->anchoredPosition.x;
    }
}

void MenuSelectionPanel::MoveSelector(engine::RectTransform& button)
{
    engine::RectTransform* highlight = selector.Get();
    if (!highlight)
    {
        return;
    }
    moving = true;
    moveTime = 0.0f;
    // Starting from the present position lets a press in mid-glide turn the highlight without a
    // jump.
    moveStart = highlight->anchoredPosition;
    // The button is kept rather than its position, since it shifts while the widths are tweened.
    moveTarget = &button;
}

void MenuSelectionPanel::UpdateCanvases()
{
    // Every page is one screen: the strip holds them side by side.
    const float width = PageWidth();
    const float height = static_cast<float>(engine::Screen::Height()) / ScaleOf(menuCanvas.Get());
    for (const auto& reference : selectionButtons)
    {
        SelectionButton* button = reference.Get();
        engine::RectTransform* page = button ? button->Screen() : nullptr;
        if (!page)
        {
            continue;
        }
        // With anchors and pivot at the left middle, the x position is the distance between the
        // left edges of strip and page, so index times width sets the pages edge to edge.
        page->anchorMin = {0.0f, 0.5f};
        page->anchorMax = {0.0f, 0.5f};
        page->pivot = {0.0f, 0.5f};
        page->sizeDelta = {width, height};
        page->anchoredPosition = {width * static_cast<float>(button->Index()), 0.0f};
    }
    // An early press wins over StartingButton. If neither yields a button, nothing is selected
    // until the first press.
    SelectionButton* opening = pressedEarly ? selected.Get() : nullptr;
    if (!opening && selectionButtons.size() > static_cast<std::size_t>(StartingButton))
    {
        opening = selectionButtons[StartingButton].Get();
    }
    // Set even when there is no opening button, so that later presses go to LayOut instead of
    // being stored.
    laidOut = true;
    if (opening)
    {
        LayOut(*opening, false);
    }
    if (engine::Canvas* canvas = selectorCanvas.Get())
    {
        canvas->UpdateLayout();
    }
}

void MenuSelectionPanel::FinishCanvases()
{
    if (engine::Canvas* canvas = menuCanvas.Get())
    {
        canvas->UpdateLayout();
    }
    SelectionButton* chosen = selected.Get();
    engine::RectTransform* highlight = selector.Get();
    engine::RectTransform* rect = chosen ? chosen->Button() : nullptr;
    // A press between the two opening steps has already started a glide, which then brings the
    // highlight to its button.
    if (highlight && rect && !moving)
    {
        highlight->anchoredPosition.x = rect->anchoredPosition.x;
    }
}

void MenuSelectionPanel::Update()
{
    // The counter goes from 0 to 1 for UpdateCanvases, to 2 for FinishCanvases, and back to -1,
    // which means no opening is running.
    if (openingFrames >= 0)
    {
        ++openingFrames;
        if (openingFrames == 1)
        {
            UpdateCanvases();
        }
        else if (openingFrames == 2)
        {
            FinishCanvases();
            openingFrames = -1;
        }
    }
    else if (laidOut && selected)
    {
        // A resized window or another interface scale: pages, the strip and the bar follow at once.
        if (std::abs(ButtonWidth() - barButtonWidth) > 0.01f)
        {
            // FitBar stores the new width, so it runs once per change; the 0.01 unit tolerance
            // absorbs rounding.
            FitBar(*selected.Get());
        }
        const float width = PageWidth();
        engine::RectTransform* strip = screenPanel.Get();
        // A resize during a slide is corrected here once the tween has ended.
        if (strip && !stripTween.IsActive())
        {
            strip->anchoredPosition.x = -width * static_cast<float>(selected->Index());
        }
        for (const auto& reference : selectionButtons)
        {
            if (SelectionButton* button = reference.Get(); button && button->Screen())
            {
                engine::RectTransform* page = button->Screen();
                page->sizeDelta = engine::Vector2{width, static_cast<float>(engine::Screen::Height()) /
                                                             ScaleOf(menuCanvas.Get())};
                page->anchoredPosition.x = width * static_cast<float>(button->Index());
            }
        }
    }
    if (!moving)
    {
        return;
    }
    engine::RectTransform* highlight = selector.Get();
    engine::RectTransform* target = moveTarget.Get();
    if (!highlight || !target)
    {
        moving = false;
        return;
    }
    // Tested before the time step, so a final pass puts the highlight exactly on the button even
    // if the curve doesn't end at 1. A transitionTime of 0 finishes on the first pass.
    if (moveTime >= transitionTime)
    {
        highlight->anchoredPosition = {target->anchoredPosition.x, moveStart.y};
        moving = false;
        return;
    }
    moveTime += engine::Time::DeltaTime();
    const float t = transitionTime > 0.0f ? std::clamp(moveTime / transitionTime, 0.0f, 1.0f) : 1.0f;
    const float progress = ease.Evaluate(t);
    // The end is read again each frame to follow a button that is still shifting; y stays at its
    // starting value.
    const engine::Vector2 end{target->anchoredPosition.x, moveStart.y};
    highlight->anchoredPosition = moveStart + (end - moveStart) * progress;
}

} // namespace game
