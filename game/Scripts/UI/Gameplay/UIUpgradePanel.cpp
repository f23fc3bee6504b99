/*
 * Builds a button for each unit that joins and keeps the selection, the darkeners, the highlight
 * and the upgrade rows in step. Awake subscribes to unit arrivals and to the toggler's open state.
 * A button's onSelect leads to HandleUnitSelected, which may open the drawer through the toggler,
 * and the toggler reports back through HandlePanelToggle. Selection and button list sit in
 * per-world state behind the static accessors, while ownButtons remembers which entries this
 * instance added.
 */
#include "Scripts/UI/Gameplay/UIUpgradePanel.h"

#include "Scripts/Game/Characters/Units/Unit.h"
#include "Scripts/Game/Characters/Units/UnitManager.h"
#include "Scripts/Game/SFX/SoundManager.h"
#include "Scripts/UI/Gameplay/UIUnitButton.h"
#include "Scripts/UI/Gameplay/UIUnitSettings.h"
#include "Scripts/UI/Gameplay/UIUpgradePanelToggler.h"
#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>

namespace game
{

namespace
{
// Both members hold object references, not raw pointers, so readers call Get() and skip entries
// whose object is gone.
struct PanelState
{
    engine::ObjectRef<Unit> currentSelectedUnit;
    std::vector<engine::ObjectRef<UIUnitButton>> unitButtons;
};

PanelState& Shared()
{
    return engine::WorldState<PanelState>::Get();
}
} // namespace

Unit* UIUpgradePanel::currentSelectedUnit()
{
    return Shared().currentSelectedUnit.Get();
}

const std::vector<engine::ObjectRef<UIUnitButton>>& UIUpgradePanel::unitButtons()
{
    return Shared().unitButtons;
}

UIUnitButton* UIUpgradePanel::ButtonOf(const Unit* unit)
{
    if (!unit)
    {
        return nullptr;
    }
    for (const auto& button : Shared().unitButtons)
    {
        if (UIUnitButton* live = button.Get(); live && live->GetUnit() == unit)
        {
            return live;
        }
    }
    return nullptr;
}

void UIUpgradePanel::UpdateUpgradeMarks()
{
    for (const auto& button : Shared().unitButtons)
    {
        if (UIUnitButton* live = button.Get())
        {
            // The arguments do not matter: HandleCurrencyUpdate ignores both and reads the current
            // balance itself.
            live->HandleCurrencyUpdate(0.0f, 0.0f);
        }
    }
}

void UIUpgradePanel::Awake()
{
    unitAdded = UnitManager::onUnitAdded().Add<&UIUpgradePanel::HandleUnitAdded>(this);
    panelToggle = UIUpgradePanelToggler::onToggle().Add<&UIUpgradePanel::HandlePanelToggle>(this);
}

void UIUpgradePanel::OnDestroy()
{
    // Dropping the subscriptions first keeps buttons, units and the toggler from calling into a
    // panel that is going away.
    buttonSelections.clear();
    unitAdded.Reset();
    panelToggle.Reset();
    // Only this drawer's buttons (and any that are gone) leave the list: a drawer made for the next
    // battle before this one went keeps its own.
    std::vector<engine::ObjectRef<UIUnitButton>>& buttons = Shared().unitButtons;
    std::erase_if(
        buttons, [this](const engine::ObjectRef<UIUnitButton>& button)
        { return !button || std::find(ownButtons.begin(), ownButtons.end(), button) != ownButtons.end(); });
    ownButtons.clear();
}

void UIUpgradePanel::HandleUnitAdded(Unit* unit)
{
    engine::GameObject* holder = unitButtonHolder.Get();
    engine::GameObject* object =
        engine::Templates::Instantiate(unitButtonPrefab, holder ? &holder->transform : nullptr);
    UIUnitButton* button = object ? object->GetComponent<UIUnitButton>() : nullptr;
    // A template that yields an object without the component is logged and the stray object
    // destroyed, so nothing half-made stays on the strip. When nothing was instantiated there is
    // no object to clean up.
    if (!button)
    {
        if (object)
        {
            engine::Log::Error("ui", "unit button template \"{}\" has no UIUnitButton", unitButtonPrefab);
            engine::World::Destroy(object);
        }
        return;
    }
    // Init gives the button its unit before it enters the lists, so ButtonOf can match it as soon
    // as it is listed.
    button->Init(unit);
    buttonSelections.push_back(button->onSelect.Add<&UIUpgradePanel::HandleUnitSelected>(this));
    ownButtons.emplace_back(button);
    Shared().unitButtons.emplace_back(button);
}

void UIUpgradePanel::HandleUnitSelected(Unit* selectedUnit, engine::Transform* unitUI, bool open)
{
    UIUpgradePanelToggler* toggler = upgradePanelToggler.Get();
    // Opening comes first because the darkeners below depend on IsOpen(), which OpenPanel sets at
    // once. OpenPanel also calls HandlePanelToggle before it returns; if nothing was selected yet,
    // that picks the first unit, and the rest of this method then replaces it with the tapped one.
    if (open && toggler && !UIUpgradePanelToggler::IsOpen())
    {
        toggler->OpenPanel();
    }
    // Darkeners belong to the open drawer: a selection while closed leaves the strip as it is.
    const bool darken = UIUpgradePanelToggler::IsOpen();
    for (const auto& button : Shared().unitButtons)
    {
        if (UIUnitButton* live = button.Get())
        {
            live->UpdateDarkener(darken && live->GetUnit() != selectedUnit);
        }
    }
    PanelState& state = Shared();
    // Checked after the darkeners, which must be refreshed even when the same unit is tapped to
    // open the drawer. The rows, highlight and scroll position are left alone in that case.
    if (selectedUnit == state.currentSelectedUnit.Get())
    {
        return;
    }
    state.currentSelectedUnit = selectedUnit;
    if (UIUnitSettings* settings = unitSettingsPanel.Get())
    {
        settings->UpdatePanels(selectedUnit);
    }
    MoveSelectedBackground(unitUI);
    if (engine::ScrollRect* scroll = scrollRect.Get())
    {
        // Scrolling is stopped before the content is put back to its origin, so leftover movement
        // does not carry the new unit's rows away.
        scroll->StopMovement();
    }
    if (engine::RectTransform* content = panelContent.Get())
    {
        content->anchoredPosition = {0.0f, 0.0f};
    }
}

void UIUpgradePanel::MoveSelectedBackground(engine::Transform* unitUI)
{
    engine::RectTransform* background = selectedUnitBg.Get();
    engine::RectTransform* target =
        unitUI ? unitUI->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!background || !target)
    {
        return;
    }
    // Screen pixels to the background's canvas units; its own y stays.
    const engine::Canvas* canvas = background->GetCanvas();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // Comparing screen centres makes the result independent of the two rectangles' parents and
    // anchors. With centres at 500 and 300 pixels and a scale of 2, the shift of 200 pixels moves
    // the background by 100 units.
    const float shift = target->ScreenRect().Center().x - background->ScreenRect().Center().x;
    background->anchoredPosition.x += shift / scale;
}

void UIUpgradePanel::HandlePanelToggle(bool open)
{
    if (!open)
    {
        DisableDarkenersOnAllUnitButtons();
    }
    PanelState& state = Shared();
    // The first toggle report, closed or open, selects the first live button, so the rows have a
    // unit to show. Passing false for open keeps this from calling OpenPanel again from inside its
    // own notification.
    if (!state.currentSelectedUnit)
    {
        for (const auto& button : state.unitButtons)
        {
            if (UIUnitButton* first = button.Get())
            {
                HandleUnitSelected(first->GetUnit(), &first->GetTransform(), false);
                break;
            }
        }
    }
    // The toggler may report the same state several times, for example from a drag and then from
    // the release that finishes it; only a change clicks.
    if (open != isOpen)
    {
        SoundManager::ButtonClick();
        isOpen = open;
    }
}

void UIUpgradePanel::DisableDarkenersOnAllUnitButtons()
{
    for (const auto& button : Shared().unitButtons)
    {
        if (UIUnitButton* live = button.Get())
        {
            live->UpdateDarkener(false);
        }
    }
}

} // namespace game
